// The fonts the content build bakes, read by the font engine and drawn on the surface
// engine. They live in the build's content folder, so this runs only when ZV_UI_FONTS names
// that folder (for example build/<dir>/content/content); otherwise it is skipped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/labels/kel_label.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

// Each baked font is loaded from <folder>/<name>.xml and its sheet from the picture name it
// declares. Every glyph must lie inside the sheet. Then one label per font is drawn on the title
// form.
TEST(BakedFonts, LoadMeasureAndDraw) {
  const char* folder = std::getenv("ZV_UI_FONTS");
  if (folder == nullptr || *folder == 0) GTEST_SKIP() << "ZV_UI_FONTS is not set";
  TUiWorld world;
  for (const char* name : {"KelUnicode", "Artistik", "ArtistikDigits"}) {
    std::string text;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(std::string(folder) + "/" + name + ".xml", text, &error)) << error;
    TMemoryStream stream(text);
    TKelFont* font = world.Fonts.LoadFontFromStream(stream);
    ASSERT_NE(font, nullptr) << name;
    // The first glyph must be code 32, the space character.
    EXPECT_EQ(font->Descs.front().Code, 32) << name;
    EXPECT_GT(font->Height, 0) << name;
    // The sheet is registered under the font's Picture name, which is also the key GetSurfaceSize
    // looks it up by.
    ASSERT_TRUE(world.Surfaces.LoadPNGFromFile(font->Picture, std::string(folder) + "/" + font->Picture))
        << font->Picture;
    const TSurfaceSize sheet = world.Surfaces.GetSurfaceSize(font->Picture);
    for (const TCharDesc& d : font->Descs) {
      // Every glyph is checked with the font's one Height, since the glyph records give only X, Y
      // and Width.
      EXPECT_LE(d.X + d.Width, sheet.Width) << name << " " << d.Code;
      EXPECT_LE(d.Y + font->Height, sheet.Height) << name << " " << d.Code;
    }
  }
  // FindFont works by name after loading, so the engine must register each font under its name.
  TKelFont* kel = world.Fonts.FindFont("KelUnicode");
  ASSERT_NE(kel, nullptr);
  EXPECT_TRUE(kel->HasChar(u'\u0416'));  // Cyrillic is covered
  EXPECT_GT(kel->TextWidth(u"Zorvane"), 0);

  world.LoadInterface();
  world.Ui.ShowModal("WTitle");
  const char* samples[][2] = {{"KelUnicode", "Zorvane: fit every fishka! Жёлтый, Ærø, 100%"},
                              {"Artistik", "Level complete — Score 12 345"},
                              {"ArtistikDigits", "0123456789"}};
  int top = 100;
  for (const auto& [font, caption] : samples) {
    // Label names carry the "WTitle_" prefix and the font name, one label per sample.
    const std::string name = std::string("WTitle_LBaked") + font;
    ASSERT_GE(world.Ui.AddObject(name, "WTitle", "TKelLabel"), 0);
    // SetParents runs after each AddObject, so the new label is linked to WTitle before its
    // properties are set.
    world.Ui.SetParents();
    for (const auto& [prop, value] :
         {std::pair<std::string, std::string>{"FontName", font}, {"Left", "40"}, {"Top", std::to_string(top)},
          {"Width", "720"}, {"Height", "60"}, {"Color", "13824250"}, {"Visible", "True"}, {"Caption", caption}})
      world.Ui.SetObjectProperty(name, prop, value);
    // Labels stack 70 pixels apart from 100: at 100, 170 and 240, each 60 pixels high.
    top += 70;
  }
  // The form's child list is rebuilt so the labels added after loading are drawn with it.
  world.Ui.GetObjectAs<TKelForm>("WTitle")->CollectChildren();
  world.Frame();
  world.SaveShot("baked_fonts");
}

}  // namespace
}  // namespace zv::test
