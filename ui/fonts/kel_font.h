// TKelFont: a bitmap font. One picture holds every glyph; the character descriptions say
// where each glyph lies and how far it advances; a map from character code to description
// makes every lookup one array access. Fonts measure 16-bit text and place it as a batch
// of glyphs that the host draws in one call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/kel_object.h"

namespace zv {

// One character description: the glyph's top-left in the font picture, the pixels added to
// the pen before it, its width and the pixels added after it. Its height is the font's.
struct TCharDesc {
  int32_t Code = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Before = 0;
  int32_t Width = 0;
  int32_t After = 0;
};
using TCharDescs = std::vector<TCharDesc>;

// The descriptions a Metrics text gives: "Code:X:Y:Before:Width:After" pieces separated by
// ","; missing trailing numbers are 0, numbers beyond the sixth are ignored. Throws
// TPropertyError for an empty piece, a field that is no decimal integer, a code outside
// 0..65535 or more descriptions than the character map can index.
TCharDescs ParseFontMetrics(std::string_view text);

class TKelFont : public TKelObject {
public:
  ZV_KEL_CLASS_INFO
  TKelFont();

  int32_t Height = 0;   // every glyph's height in pixels
  std::string Picture;  // the surface holding the glyphs

  // Write-only property: parses the descriptions and enters them in the character map. The
  // map is not cleared first, so a second Metrics text merges with the first; a failing
  // text changes nothing.
  void SetMetrics(const std::string& text);

  // Sum of Before + Width + After over the characters; characters without a description
  // use the first one. 0 for an empty text or a font without descriptions.
  int32_t TextWidth(std::u16string_view text) const;
  int32_t CharWidth(char16_t c) const;
  // True for the blank and for every character the descriptions name (the first
  // description counts as missing unless it is the blank's).
  bool HasChar(char16_t c) const;
  // The description drawn for a character.
  const TCharDesc& Desc(char16_t c) const { return Descs[CharMap[c]]; }

  // Places the text as one line at (x, y) in the font engine's glyph list and has the host
  // draw it in one call. With maxWidth > 0 the text stops before the first character that
  // would take it beyond maxWidth. A text of blanks and control characters, or a single
  // character the font lacks, draws nothing. At most the glyph list's length is drawn.
  void DrawText(int32_t x, int32_t y, int32_t maxWidth, std::u16string_view text, uint8_t alpha,
                uint32_t color) const;

  TCharDescs Descs;
  std::vector<uint16_t> CharMap;  // 65536 entries: description index per character code
};

}  // namespace zv
