// TKelMemo on screen: placing the caret with the mouse, drag selection, drawing the lines in
// view with the selection behind them, and the blinking caret.
#include <algorithm>

#include "ui/drawing/ui_math.h"
#include "ui/fonts/kel_font.h"
#include "ui/widgets/kel_memo.h"
#include "ui/widgets/text_input.h"

namespace zv {

// Maps mouse positions to caret positions and draws the lines in view with the selection. Both
// mouse handlers convert screen points to text coordinates, adding the rows scrolled past, and
// hand them to PlaceCursorAt, which sets the caret. The selection ends are kept as caret position
// plus one, and Draw turns them back into offsets within each line.
void TKelMemo::PlaceCursorAt(int32_t x, int32_t y) {
  const TKelFont* font = Font();
  if (font == nullptr || font->Height <= 0 || Lines.empty() || y < 0) return;
  // x and y are relative to the text's top left, and y includes the scrolled rows.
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
  TKelTextInput::MouseDown(button, shift, x, y);
  // Selection ends are caret position + 1, so 1 and 1 is an empty selection at the start.
  SelStart = SelEnd = 1;
  if (!Contains(x, y)) return;
  const bool left = button == TMouseButton::mbLeft;
  if (left && (shift & kShiftDoubleClick) != 0) {
    // DoubleClicked blocks drag selection in MouseMove after a select-all.
    DoubleClicked = true;
    SelectAll();
  } else if (left) {
    const TKelFont* font = Font();
    const int64_t scrolled = font != nullptr ? int64_t{TopLine} * font->Height : 0;
    PlaceCursorAt(Clamp32(int64_t{x} - ScreenX - TextShiftLeft),
                  Clamp32(int64_t{y} - ScreenY - TextShiftTop + scrolled));
    // With Shift held the anchor stays and only the end moves to the click.
    if ((shift & kShiftKey) == 0) SelStart = cursorPosition_ + 1;
    SelEnd = cursorPosition_ + 1;
  }
  Invalidate();
}

void TKelMemo::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (!focused_ || !Pressed || (shift & kShiftLeftButton) == 0 || DoubleClicked) return;
  const TKelFont* font = Font();
  const int64_t scrolled = font != nullptr ? int64_t{TopLine} * font->Height : 0;
  PlaceCursorAt(Clamp32(int64_t{x} - ScreenX - TextShiftLeft),
                Clamp32(std::max<int64_t>(int64_t{y} - ScreenY - TextShiftTop + scrolled, 0)));
  SelEnd = cursorPosition_ + 1;
  Invalidate();
}

void TKelMemo::Draw() {
  DrawPictureAt(picture_, ScreenX, ScreenY);
  const TKelFont* font = Font();
  IKelGraphic* graphic = Graphic();
  if (font == nullptr || graphic == nullptr) return;
  ClampSelection();
  const int32_t from = std::min(SelStart, SelEnd);
  const int32_t to = std::max(SelStart, SelEnd);
  const int64_t textX = int64_t{ScreenX} + TextShiftLeft;
  const int64_t textY = int64_t{ScreenY} + TextShiftTop;
  const size_t first = static_cast<size_t>(std::max(TopLine, 0));
  const size_t last = std::min(Lines.size(), first + static_cast<size_t>(RowsInView()));
  for (size_t row = first; row < last; ++row) {
    const std::u16string_view text = LineText(row);
    const int32_t start = Lines[row].Start;
    const int64_t y = textY + static_cast<int64_t>(row - first) * font->Height;
    // Selection ends become offsets within this line: SelStart 5 on a line starting at 3 gives 1.
    // Offsets outside the line are passed on as they are.
    DrawSelectedLine(*font, *graphic, text, textX, y, int64_t{from} - 1 - start, int64_t{to} - 1 - start, Alpha,
                     static_cast<uint32_t>(Color), static_cast<uint32_t>(SelectColor),
                     static_cast<uint32_t>(SelectBackColor));
  }
  // The caret is drawn 2 pixels left of its x, only while focused and on a row in view.
  if (focused_ && !ShownCursorPicture.empty() && CursorRow >= TopLine && CursorRow < TopLine + RowsInView())
    graphic->Draw(ShownCursorPicture, bumpMapPicture_, BlendingMode, Clamp32(textX + CursorX - 2),
                  Clamp32(textY + int64_t{CursorRow - TopLine} * font->Height), pictureAlpha_, nullptr);
}

}  // namespace zv
