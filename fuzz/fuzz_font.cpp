// Fuzz target: the bitmap font descriptions ("KelUnicode.xml" and the other fonts of the
// archive). A font that loads measures and draws any text, including characters it lacks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/kel_exception.h"
#include "fuzz/ui_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::TUiWorld world;
  zv::TMemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  zv::TKelFont* font = nullptr;
  try {
    font = world.Fonts.LoadFontFromStream(stream);
  } catch (const zv::TKelException&) {
    return 0;
  }
  if (font == nullptr) return 0;
  std::u16string text;
  for (size_t i = 0; i + 1 < size && text.size() < 200; i += 2) text.push_back(char16_t(data[i] | data[i + 1] << 8));
  text += u"Zorvane 0123456789 \u00e9\u0416\u4e2d\uffff";
  (void)font->TextWidth(text);
  for (char16_t c : text) {
    (void)font->CharWidth(c);
    (void)font->HasChar(c);
  }
  (void)world.Fonts.GetFontPictures();
  return 0;
}
