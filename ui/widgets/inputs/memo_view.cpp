// TKelMemo and the mouse: a click places the caret, a drag selects.
#include <algorithm>

#include "ui/drawing/ui_math.h"
#include "ui/fonts/kel_font.h"
#include "ui/widgets/inputs/kel_memo.h"

namespace zv {

// Rows are bands of one font height from y = 0. Within a row the caret goes to the nearer boundary
// of the character under x, and a tie goes to the later boundary. With an 8-pixel first character,
// x = 3 gives column 0 and x = 4 gives column 1. An x beyond the line leaves the column at the
// line's length.
void TKelMemo::PlaceCursorAt(int32_t x, int32_t y) {
  const TKelFont* font = Font();
  if (font == nullptr || font->Height <= 0 || Lines.empty() || y < 0) return;
  const size_t row = static_cast<size_t>(y / font->Height);
  if (row >= Lines.size()) {
    // Below the last line: the end of the text.
    SetCursor(static_cast<int32_t>(Lines.size()) - 1, Lines.back().Length);
    return;
  }
  const std::u16string_view text = LineText(row);
  int32_t column = static_cast<int32_t>(text.size());
  int64_t left = 0;
  for (size_t j = 0; j < text.size(); ++j) {
    const int64_t right = left + font->CharWidth(text[j]);
    if (right > x) {
      // The nearer of the boundaries before and after the character.
      column = x - left < right - x ? static_cast<int32_t>(j) : static_cast<int32_t>(j) + 1;
      break;
    }
    left = right;
  }
  SetCursor(static_cast<int32_t>(row), column);
}

void TKelMemo::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (!PressPlacesCaret(button, shift, x, y)) return;
  const TKelFont* font = Font();
  // The rows scrolled off the top are added back, so y counts from the text's first line and not
  // the first line shown; the sum is taken in 64 bits.
  const int64_t scrolled = font != nullptr ? int64_t{TopLine} * font->Height : 0;
  PlaceCursorAt(Clamp32(int64_t{x} - ScreenX - TextShiftLeft), Clamp32(int64_t{y} - ScreenY - TextShiftTop + scrolled));
  // Without Shift a press collapses the selection onto the caret; with Shift the anchor stays.
  // Both ends are the caret index plus one.
  if ((shift & kShiftKey) == 0) SelStart = cursorPosition_ + 1;
  SelEnd = cursorPosition_ + 1;
}

void TKelMemo::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (!DragsSelection(shift)) return;
  const TKelFont* font = Font();
  const int64_t scrolled = font != nullptr ? int64_t{TopLine} * font->Height : 0;
  // A drag above the text is held at y = 0, so it reaches the first row; a press there is ignored
  // by PlaceCursorAt.
  PlaceCursorAt(Clamp32(int64_t{x} - ScreenX - TextShiftLeft),
                Clamp32(std::max<int64_t>(int64_t{y} - ScreenY - TextShiftTop + scrolled, 0)));
  SelEnd = cursorPosition_ + 1;
  Invalidate();
}

}  // namespace zv
