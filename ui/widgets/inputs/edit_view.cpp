// TKelEdit on screen: the mouse (caret placement, drag selection, double-click to select
// all), drawing character by character with the selection behind, and the blinking caret.
#include <algorithm>

#include "core/text_helpers.h"
#include "ui/drawing/ui_math.h"
#include "ui/fonts/kel_font.h"
#include "ui/widgets/inputs/kel_edit.h"
#include "ui/widgets/inputs/text_input.h"

namespace zv {

// The loop adds up character widths from ScreenX and returns the 1-based index of the character
// whose span holds x; if x lies past all of them it returns 0. With widths of 5 and ScreenX 100, x
// = 107 fails 107 < 105 at n = 1 and passes 107 < 110 at n = 2, giving 2. Under a password every
// character counts as the whole mask's width.
int32_t TKelEdit::IndexAt(const TKelFont& font, int32_t x) const {
  int64_t width = 0;
  for (size_t n = 1; n <= caption_.size(); ++n) {
    width += PasswordChar.empty() ? font.CharWidth(caption_[n - 1])
                                  : font.TextWidth(Utf8ToWide(PasswordChar));
    if (x < int64_t{ScreenX} + width) return static_cast<int32_t>(n);
  }
  return 0;
}

void TKelEdit::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const bool place = PressPlacesCaret(button, shift, x, y);
  ClampCaret();
  const TKelFont* font = Font();
  if (!place || font == nullptr) return;
  // A press right of the drawn text puts the caret at the end and collapses the selection there,
  // with or without Shift.
  if (int64_t{x} >= int64_t{ScreenX} + TextShiftLeft + ShownWidth(*font, caption_)) {
    CursorIndex = Length() + 1;
    SelStart = SelEnd = CursorIndex;
    return;
  }
  const int32_t at = IndexAt(*font, x);
  // A press that hits no character leaves the caret and selection as they were.
  if (at == 0) return;
  CursorIndex = at;
  // With Shift the old SelStart stays as the anchor, so the selection stretches from it to the new
  // caret.
  if ((shift & kShiftKey) == 0) SelStart = CursorIndex;
  SelEnd = CursorIndex;
}

void TKelEdit::MouseMove(TShiftState shift, int32_t x, int32_t) {
  const TKelFont* font = Font();
  if (!DragsSelection(shift) || font == nullptr) return;
  // SelStart stays as the anchor while SelEnd and the caret follow the mouse. Dragging past the
  // text's right edge selects through the end.
  if (int64_t{x} < int64_t{ScreenX} + TextShiftLeft + ShownWidth(*font, caption_)) {
    const int32_t at = IndexAt(*font, x);
    if (at == 0) return;
    CursorIndex = SelEnd = at;
  } else {
    CursorIndex = SelEnd = Length() + 1;
  }
  Invalidate();
}

// ---- Drawing ------------------------------------------------------------------------------------

void TKelEdit::Draw() {
  DrawPictureAt(picture_, ScreenX, ScreenY);
  const TKelFont* font = Font();
  IKelGraphic* graphic = Graphic();
  if (font == nullptr || graphic == nullptr) return;
  ClampCaret();
  const int32_t textX = Clamp32(int64_t{ScreenX} + TextShiftLeft);
  const int32_t textY = Clamp32(int64_t{ScreenY} + TextShiftTop);
  const std::u16string shown = Shown();
  // Masked text is drawn in one piece, without the selection's colours.
  if (!PasswordChar.empty()) {
    font->DrawText(textX, textY, 0, shown, Alpha, static_cast<uint32_t>(Color));
  } else {
    // SelStart and SelEnd are 1-based: the selection holds the characters from the smaller
    // end up to before the larger.
    DrawSelectedLine(*font, *graphic, caption_, textX, textY, std::min(SelStart, SelEnd) - 1,
                     std::max(SelStart, SelEnd) - 1, Alpha, static_cast<uint32_t>(Color),
                     static_cast<uint32_t>(SelectColor), static_cast<uint32_t>(SelectBackColor));
  }
  if (focused_ && !ShownCursorPicture.empty()) {
    const TPictureSize cursor = PictureSize(ShownCursorPicture);
    // Counts the UTF-16 units shown before the caret: the caret index minus one, times the mask's
    // length. Caret 3 with a two-unit mask gives 4.
    const size_t before = static_cast<size_t>(CursorIndex - 1) * (PasswordChar.empty() ? 1 : Utf8ToWide(PasswordChar).size());
    const int32_t c = font->TextWidth(std::u16string_view(shown).substr(0, std::min(before, shown.size())));
    // The cursor picture is centred on the caret's x, moved one pixel further left.
    graphic->Draw(ShownCursorPicture, bumpMapPicture_, BlendingMode,
                  Clamp32(int64_t{textX} + c - cursor.Width / 2 - 1), textY, pictureAlpha_, nullptr);
  }
}

}  // namespace zv
