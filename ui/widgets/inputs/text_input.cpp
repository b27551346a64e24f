// Clipboard text for one line of input and the admission of typed characters.
#include "ui/widgets/inputs/text_input.h"

#include "core/text_helpers.h"
#include "ui/drawing/kel_graphic.h"
#include "ui/drawing/ui_math.h"
#include "ui/fonts/kel_font.h"

namespace zv {

std::u16string ClipboardLine(std::string_view utf8, size_t maxChars) {
  // A UTF-8 character takes at most 4 bytes; decoding more than that could only be cut.
  const size_t maxBytes = maxChars > (SIZE_MAX / 4) ? utf8.size() : maxChars * 4;
  const std::u16string wide = Utf8ToWide(utf8.substr(0, std::min(utf8.size(), maxBytes)));
  std::u16string line;
  line.reserve(std::min(wide.size(), maxChars));
  // The loop stops once maxChars characters are kept, so dropped control characters don't count
  // toward the limit. Example: "a\r\nb\tc" becomes "a b c".
  for (size_t i = 0; i < wide.size() && line.size() < maxChars; ++i) {
    const char16_t c = wide[i];
    // The LF of a CR LF pair is skipped here, so the pair yields one blank and not two.
    if (c == u'\r' && i + 1 < wide.size() && wide[i + 1] == u'\n') {
      line += u' ';
      ++i;
    } else if (c == u'\r' || c == u'\n' || c == u'\t') {
      line += u' ';
    } else if (c >= 32) {
      line += c;
    }
  }
  return line;
}

bool AdmitsChar(const TKelFont& font, char16_t c, bool numbersOnly, std::u16string_view forbidden) {
  // Control characters are refused before the font is asked.
  if (c < 32 || !font.HasChar(c)) return false;
  if (numbersOnly && (c < u'0' || c > u'9')) return false;
  return forbidden.find(c) == std::u16string_view::npos;
}

void DrawSelectedLine(const TKelFont& font, IKelGraphic& graphic, std::u16string_view text, int64_t x,
                      int64_t y, int64_t selFrom, int64_t selTo, uint8_t alpha, uint32_t color,
                      uint32_t selectColor, uint32_t selectBackColor) {
  // The range is half-open, so selFrom >= selTo selects nothing.
  const auto selected = [&](size_t k) {
    const int64_t index = static_cast<int64_t>(k);
    return index >= selFrom && index < selTo;
  };
  int64_t pen = x;
  size_t i = 0;
  // Splits the text into maximal runs of equal selection state. For "hello" with selFrom 1 and
  // selTo 3 the runs are "h", "el" (selected) and "lo", each drawn where the previous run's width
  // ended.
  while (i < text.size()) {
    const bool inSelection = selected(i);
    size_t j = i;
    while (j < text.size() && selected(j) == inSelection) ++j;
    const std::u16string_view run = text.substr(i, j - i);
    const int32_t width = font.TextWidth(run);
    // The background goes first so that the run's text is drawn over it.
    if (inSelection)
      graphic.DrawRect("", TRect{Clamp32(pen), Clamp32(y), Clamp32(pen + width), Clamp32(y + font.Height)},
                       selectBackColor, alpha, true);
    font.DrawText(Clamp32(pen), Clamp32(y), 0, run, alpha, inSelection ? selectColor : color);
    pen += width;
    i = j;
  }
}

}  // namespace zv
