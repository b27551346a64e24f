// What the edit and the memo share: the clipboard text made fit for one line of input, the
// blink of the text cursor, and the characters a typed text admits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

class IKelGraphic;
class TKelFont;

// The cursor shows for this long, then hides for as long.
inline constexpr uint32_t kCursorBlinkMs = 500;

// Clipboard text as 16-bit characters: each CR LF pair, lone CR or LF and each TAB becomes
// one blank; other control characters are dropped. Bytes that are no UTF-8 become U+FFFD,
// which no font draws, so they are refused later like any character the font lacks. At most
// maxChars characters are decoded (a megabyte on the clipboard costs no more than what fits).
std::u16string ClipboardLine(std::string_view utf8, size_t maxChars);

// The caret's picture at this time: shown for the first half of every second, and all the
// time while the mouse button is held on the widget. True when `shown` changed.
inline bool BlinkCursorPicture(std::string& shown, const std::string& cursor, uint32_t time, bool pressed) {
  const bool visible = pressed || (time / kCursorBlinkMs) % 2 == 0;
  const std::string& next = visible ? cursor : std::string();
  if (next == shown) return false;
  shown = next;
  return true;
}

// A line of input text at (x, y): the characters from selFrom up to before selTo (indexes
// into text) in selectColor on a selectBackColor rectangle one font height tall, the others
// in color. Each run of either kind is one text call.
void DrawSelectedLine(const TKelFont& font, IKelGraphic& graphic, std::u16string_view text, int64_t x,
                      int64_t y, int64_t selFrom, int64_t selTo, uint8_t alpha, uint32_t color,
                      uint32_t selectColor, uint32_t selectBackColor);

// Whether a typed or pasted character may enter the text: a printable character the font
// draws, a digit when only numbers are admitted, and none of the forbidden characters.
bool AdmitsChar(const TKelFont& font, char16_t c, bool numbersOnly, std::u16string_view forbidden);

}  // namespace zv
