// TKelFontEngine: loading fonts from their description files and listing their pictures.
#include "ui/fonts/kel_font_engine.h"

#include "core/kel_exception.h"

namespace zv {

// Glyphs is sized once so DrawText can fill its entries in place; registering TKelFont lets
// SetPropText set a font's Height, Picture and Metrics by name.
TKelFontEngine::TKelFontEngine() : Glyphs(kMaxGlyphs) {
  KelClassReg().RegisterClass(TKelFont::ClassInfo());
}

TKelFont* TKelFontEngine::LoadFontFromStream(TMemoryStream& stream) {
  return KelGuard("TKelFontEngine.LoadFontFromStream", [&] {
    TKelParser document;
    document.LoadFromStream(stream);
    const TKelXMLTag* element = document.GetTag(0);
    // Only the document's first tag is read as the font.
    if (element == nullptr) throw TKelException("[TKelFontEngine.LoadFontFromStream] The font file has no element!");
    return AddFontFromTag(*element);
  });
}

TKelFont* TKelFontEngine::AddFontFromTag(const TKelXMLTag& element) {
  return KelGuard("TKelFontEngine.AddFontFromTag", [&] {
    // The font joins the engine before its attributes are applied, so a failure must remove it
    // again by index.
    const int index = AddObject(std::make_unique<TKelFont>());
    TKelFont* font = static_cast<TKelFont*>(Object(index));
    try {
      // Attributes are applied in file order, so two Metrics attributes merge as SetMetrics
      // describes.
      for (const auto& attribute : element.Attributes)
        SetPropText(*font, attribute->Name, attribute->Value);
    } catch (const std::exception& e) {
      // A font that failed half-way is not kept: its name may be missing or its table empty.
      RemoveObjectAt(index);
      throw TKelException("[TKelFontEngine.AddFontFromTag] " + std::string(e.what()));
    }
    return font;
  });
}

std::string TKelFontEngine::GetFontPictures() const {
  std::string list;
  for (const auto& object : Objects()) {
    const auto* font = dynamic_cast<const TKelFont*>(object.get());
    if (font == nullptr || font->Picture.empty()) continue;
    // Fonts without a picture are skipped and CR LF goes only between names, so the list has no
    // empty entries and no trailing separator.
    if (!list.empty()) list += "\r\n";
    list += font->Picture;
  }
  return list;
}

}  // namespace zv
