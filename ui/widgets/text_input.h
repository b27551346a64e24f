// What the edit and the memo share: the clipboard text made fit for one line of input, the
// blink of the text cursor, and the characters a typed text admits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

class TKelFont;

// The cursor shows for this long, then hides for as long.
inline constexpr uint32_t kCursorBlinkMs = 500;

// Clipboard text as 16-bit characters: each CR LF pair, lone CR or LF and each TAB becomes
// one blank; other control characters are dropped. Bytes that are no UTF-8 become U+FFFD,
// which no font draws, so they are refused later like any character the font lacks. At most
// maxChars characters are decoded (a megabyte on the clipboard costs no more than what fits).
std::u16string ClipboardLine(std::string_view utf8, size_t maxChars);

// Whether the cursor picture shows at this time: the first half of every second, and all the
// time while the mouse button is held on the widget.
inline bool CursorShown(uint32_t time, bool pressed) {
  return pressed || (time / kCursorBlinkMs) % 2 == 0;
}

// Whether a typed or pasted character may enter the text: a printable character the font
// draws, a digit when only numbers are admitted, and none of the forbidden characters.
bool AdmitsChar(const TKelFont& font, char16_t c, bool numbersOnly, std::u16string_view forbidden);

}  // namespace zv
