// TKelMemo's drawing: the lines in view with the selection behind them, and the blinking caret.
// The memo keeps what it drew (TKeptPicture): a frame draws again only the lines whose text or
// selection changed, and the caret when it moved or blinked, so that a typed character costs
// a line, not the whole box.
#include <algorithm>
#include <utility>

#include "ui/drawing/ui_math.h"
#include "ui/fonts/kel_font.h"
#include "ui/widgets/inputs/kel_memo.h"
#include "ui/widgets/inputs/text_input.h"

namespace zv {

namespace {

// Marks the rows [top, bottom) of the kept area, cut to it.
void MarkRows(std::vector<char>& rows, int64_t top, int64_t bottom) {
  top = std::clamp<int64_t>(top, 0, static_cast<int64_t>(rows.size()));
  bottom = std::clamp<int64_t>(bottom, top, static_cast<int64_t>(rows.size()));
  std::fill(rows.begin() + top, rows.begin() + bottom, char{1});
}

bool AnyRow(const std::vector<char>& rows, int64_t top, int64_t bottom) {
  top = std::clamp<int64_t>(top, 0, static_cast<int64_t>(rows.size()));
  bottom = std::clamp<int64_t>(bottom, top, static_cast<int64_t>(rows.size()));
  return std::find(rows.begin() + top, rows.begin() + bottom, char{1}) != rows.begin() + bottom;
}

}  // namespace

size_t TKelMemo::RowOfSlot(size_t slot) const { return static_cast<size_t>(std::max(TopLine, 0)) + slot; }

std::pair<int32_t, int32_t> TKelMemo::SelectionOnLine(size_t row) const {
  // The selection's ends are 1-based; a line holds the part of it that falls on the line.
  const int64_t start = Lines[row].Start;
  const int64_t length = Lines[row].Length;
  const auto from = static_cast<int32_t>(std::clamp<int64_t>(int64_t{std::min(SelStart, SelEnd)} - 1 - start, 0, length));
  const auto to = static_cast<int32_t>(std::clamp<int64_t>(int64_t{std::max(SelStart, SelEnd)} - 1 - start, 0, length));
  return from < to ? std::pair{from, to} : std::pair{0, 0};
}

TKelMemo::TShownLine TKelMemo::LineInView(size_t slot) const {
  const size_t row = RowOfSlot(slot);
  if (row >= Lines.size()) return {};
  const auto [from, to] = SelectionOnLine(row);
  return TShownLine{std::u16string(LineText(row)), from, to};
}

bool TKelMemo::ShowsLine(const TShownLine& shown, size_t slot) const {
  const size_t row = RowOfSlot(slot);
  if (row >= Lines.size()) return shown == TShownLine{};
  return shown.Text == LineText(row) && SelectionOnLine(row) == std::pair{shown.SelFrom, shown.SelTo};
}

TKelMemo::TShownCaret TKelMemo::CaretInView(const TKelFont& font) const {
  TShownCaret caret;
  if (!focused_ || ShownCursorPicture.empty() || CursorRow < TopLine || CursorRow >= TopLine + RowsInView()) return caret;
  caret.Picture = ShownCursorPicture;
  caret.BumpMap = bumpMapPicture_;
  caret.Mode = BlendingMode;
  caret.Alpha = pictureAlpha_;
  // It stands two pixels before its place, over the line's full height.
  caret.X = int64_t{CursorX} - 2;
  caret.Y = int64_t{CursorRow - TopLine} * font.Height;
  caret.Height = PictureSize(ShownCursorPicture).Height;
  return caret;
}

void TKelMemo::DrawShownLine(const TKelFont& font, IKelGraphic& graphic, const TShownLine& line, int64_t x,
                             int64_t y) const {
  DrawSelectedLine(font, graphic, line.Text, x, y, line.SelFrom, line.SelTo, Alpha, static_cast<uint32_t>(Color),
                   static_cast<uint32_t>(SelectColor), static_cast<uint32_t>(SelectBackColor));
}

void TKelMemo::DrawCaret(IKelGraphic& graphic, const TShownCaret& caret, int64_t textX, int64_t textY) const {
  if (caret.Picture.empty()) return;
  graphic.Draw(caret.Picture, caret.BumpMap, caret.Mode, Clamp32(textX + caret.X), Clamp32(textY + caret.Y),
               caret.Alpha, nullptr);
}

TRect TKelMemo::KeptArea(const TKelFont& font, IKelGraphic& graphic, int32_t slots) const {
  const int64_t textX = int64_t{ScreenX} + TextShiftLeft;
  const int64_t textY = int64_t{ScreenY} + TextShiftTop;
  // Lines fit the memo's width but for a glyph wider than it; the caret may stand out of the
  // box by its size. The caret's picture, not its blink, sets the area, which stays the same
  // from frame to frame.
  int64_t widest = 0;
  for (size_t slot = 0; slot < static_cast<size_t>(slots) && RowOfSlot(slot) < Lines.size(); ++slot)
    widest = std::max<int64_t>(widest, font.TextWidth(LineText(RowOfSlot(slot))));
  const TPictureSize caret = PictureSize(CursorPicture);
  const int64_t left = std::min<int64_t>(ScreenX, textX - 2);
  const int64_t top = std::min<int64_t>(ScreenY, textY);
  const int64_t right = std::max<int64_t>(int64_t{ScreenX} + width_, textX + widest) + std::max(caret.Width - 2, 0);
  const int64_t bottom = std::max({int64_t{ScreenY} + height_, textY + int64_t{slots} * font.Height,
                                   textY + int64_t{slots - 1} * font.Height + caret.Height});
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  graphic.GetScreenSize(screenWidth, screenHeight);
  return TRect{Clamp32(std::clamp<int64_t>(left, 0, screenWidth)), Clamp32(std::clamp<int64_t>(top, 0, screenHeight)),
               Clamp32(std::clamp<int64_t>(right, 0, screenWidth)), Clamp32(std::clamp<int64_t>(bottom, 0, screenHeight))};
}

void TKelMemo::Draw() {
  DrawPictureAt(picture_, ScreenX, ScreenY);
  const TKelFont* font = Font();
  IKelGraphic* graphic = Graphic();
  if (font == nullptr || graphic == nullptr) return;
  ClampSelection();
  const int32_t slots = RowsInView();
  const TRect area = KeptArea(*font, *graphic, slots);
  const TKeptPicture::TFrame frame = KeepDrawnLines ? kept_.Begin(*graphic, area) : TKeptPicture::TFrame::NotKept;
  const int64_t textX = int64_t{ScreenX} + TextShiftLeft;
  const int64_t textY = int64_t{ScreenY} + TextShiftTop;
  if (frame == TKeptPicture::TFrame::NotKept) {
    for (size_t slot = 0; slot < static_cast<size_t>(slots) && RowOfSlot(slot) < Lines.size(); ++slot)
      DrawShownLine(*font, *graphic, LineInView(slot), textX, textY + static_cast<int64_t>(slot) * font->Height);
    DrawCaret(*graphic, CaretInView(*font), textX, textY);
    return;
  }
  DrawChangedLines(*font, *graphic, frame, area, slots);
}

void TKelMemo::DrawChangedLines(const TKelFont& font, IKelGraphic& graphic, TKeptPicture::TFrame frame,
                                const TRect& area, int32_t slots) {
  const TShownLook look{&font, font.Picture, font.Height, int64_t{ScreenX} + TextShiftLeft - area.Left,
                        int64_t{ScreenY} + TextShiftTop - area.Top, Alpha, Color, SelectColor, SelectBackColor};
  const TShownCaret caret = CaretInView(font);
  const size_t count = static_cast<size_t>(slots);
  const auto slotTop = [&](size_t slot) { return look.TextY + static_cast<int64_t>(slot) * font.Height; };
  std::vector<char> dirty(count, 0);
  std::vector<char> rows(static_cast<size_t>(area.Bottom - area.Top), 0);
  bool caretDirty = true;
  if (frame == TKeptPicture::TFrame::Everything) {
    // The face shows only what lies under the memo.
    shownLines_.assign(count, TShownLine{});
    shownCaret_ = TShownCaret{};
    for (size_t slot = 0; slot < count; ++slot) dirty[slot] = !ShowsLine(shownLines_[slot], slot);
  } else if (look != shownLook_ || shownLines_.size() != count) {
    shownLines_.assign(count, TShownLine{});
    std::fill(dirty.begin(), dirty.end(), char{1});
    MarkRows(rows, 0, static_cast<int64_t>(rows.size()));
  } else {
    for (size_t slot = 0; slot < count; ++slot) dirty[slot] = !ShowsLine(shownLines_[slot], slot);
    caretDirty = caret != shownCaret_;
    // Restoring a band erases whatever overlaps it: a line that shares rows with a restored band
    // (the caret's picture may be taller than a line) is drawn again, and so is the caret.
    for (bool grew = true; grew;) {
      grew = false;
      for (size_t slot = 0; slot < count; ++slot)
        if (dirty[slot] != 0) MarkRows(rows, slotTop(slot), slotTop(slot) + font.Height);
      if (caretDirty) {
        if (!shownCaret_.Picture.empty())
          MarkRows(rows, look.TextY + shownCaret_.Y, look.TextY + shownCaret_.Y + shownCaret_.Height);
        if (!caret.Picture.empty()) MarkRows(rows, look.TextY + caret.Y, look.TextY + caret.Y + caret.Height);
      }
      for (size_t slot = 0; slot < count; ++slot)
        if (dirty[slot] == 0 && AnyRow(rows, slotTop(slot), slotTop(slot) + font.Height)) dirty[slot] = grew = true;
      if (!caretDirty && !caret.Picture.empty() && AnyRow(rows, look.TextY + caret.Y, look.TextY + caret.Y + caret.Height))
        caretDirty = grew = true;
    }
  }
  for (size_t top = 0; top < rows.size();) {
    if (rows[top] == 0) {
      ++top;
      continue;
    }
    size_t bottom = top;
    while (bottom < rows.size() && rows[bottom] != 0) ++bottom;
    kept_.Restore(static_cast<int32_t>(top), static_cast<int32_t>(bottom));
    top = bottom;
  }
  {
    const TKeptPicture::TIntoFace into(kept_);
    for (size_t slot = 0; slot < count; ++slot) {
      if (dirty[slot] == 0) continue;
      shownLines_[slot] = LineInView(slot);
      DrawShownLine(font, graphic, shownLines_[slot], look.TextX, slotTop(slot));
    }
    if (caretDirty) DrawCaret(graphic, caret, look.TextX, look.TextY);
  }
  shownCaret_ = caret;
  shownLook_ = look;
  kept_.End();
}

}  // namespace zv
