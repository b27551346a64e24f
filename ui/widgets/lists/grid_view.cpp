// TKelGrid on screen: drawing the cursor and the rows in view, the row under the mouse,
// clicks and double clicks, and the keys and wheel that move the selection.
#include <algorithm>

#include "ui/drawing/picture_part.h"
#include "ui/drawing/ui_math.h"
#include "ui/fonts/kel_font.h"
#include "ui/fonts/kel_font_engine.h"
#include "ui/widgets/lists/kel_grid.h"
#include "ui/widgets/choices/kel_slider.h"

namespace zv {

// ---- Drawing ------------------------------------------------------------------------------------

void TKelGrid::Draw() {
  // The background comes first; nothing more is drawn until the grid has columns, rows, a row
  // height and cells.
  TKelInterfaceObject::Draw();
  if (ColumnCount < 1 || RowCount < 1 || RowsHeight < 1 || Cells.empty()) return;
  IKelGraphic* graphic = Graphic();
  if (graphic == nullptr) return;
  const int32_t v = RowsInView();
  // The cursor on the selected row, when that row is one of the rows in view.
  if (position_ >= FirstVisibleRow && position_ < int64_t{FirstVisibleRow} + v && position_ <= LastRow()) {
    const TPictureSize cursor = PictureSize(CursorPicture);
    // Example: with RowsHeight 20 and a cursor 12 high, the cursor sits 4 pixels below the top of
    // its row slot. With a header, the slot starts one row plus the divisor lower.
    int64_t y = int64_t{ScreenY} + BorderWidth + int64_t{position_ - FirstVisibleRow} * RowsHeight +
                (RowsHeight - cursor.Height) / 2;
    if (fixedRow_) y += int64_t{RowsHeight} + DivisorHeight;
    // The game's cursor bar is wider than its narrow grids: only its part inside the border
    // is drawn.
    const TRect inside{Clamp32(int64_t{ScreenX} + BorderWidth), Clamp32(int64_t{ScreenY} + BorderWidth),
                       Clamp32(int64_t{ScreenX} + width_ - BorderWidth - 1),
                       Clamp32(int64_t{ScreenY} + height_ - BorderWidth - 1)};
    if (const auto part = PicturePartInside(cursor.Width, cursor.Height, inside.Left, y, inside)) {
      // A focused grid draws the cursor with the bump map and blending mode; otherwise only the
      // clipped source part is drawn at NotActiveCursorAlpha.
      if (focused_)
        graphic->Draw(CursorPicture, bumpMapPicture_, BlendingMode, part->X, part->Y, pictureAlpha_, &part->Source);
      else
        graphic->LowExtDraw(CursorPicture, part->Source, "", part->X, part->Y, 0, NotActiveCursorAlpha);
    }
  }
  const size_t columns = static_cast<size_t>(ColumnCount);
  const auto drawRow = [&](int64_t row) {
    for (size_t c = 0; c < columns; ++c) {
      const int64_t index = row * static_cast<int64_t>(columns) + static_cast<int64_t>(c);
      if (index >= 0 && static_cast<size_t>(index) < Cells.size()) DrawCell(static_cast<size_t>(index));
    }
  };
  if (fixedRow_) {
    // Row 0 is the header and stays put. Below it come rows FirstVisibleRow + 1 through
    // FirstVisibleRow + v, so with a header, Position p marks data row p + 1.
    drawRow(0);
    for (int64_t r = int64_t{FirstVisibleRow} + 1; r <= int64_t{FirstVisibleRow} + v; ++r) drawRow(r);
  } else {
    for (int64_t r = FirstVisibleRow; r < int64_t{FirstVisibleRow} + v; ++r) drawRow(r);
  }
}

// Graphic is not checked here; Draw returns early when it is null. A cell whose font is not found
// is skipped entirely, picture included.
void TKelGrid::DrawCell(size_t index) const {
  const TCell& cell = Cells[index];
  const size_t columns = static_cast<size_t>(ColumnCount);
  const int64_t row = static_cast<int64_t>(index / columns);
  const size_t column = index % columns;
  TKelFontEngine* fonts = FontEngine();
  const TKelFont* font = fonts != nullptr ? fonts->FindFont(cell.FontName) : nullptr;
  if (font == nullptr) return;
  IKelGraphic* graphic = Graphic();
  int64_t y = int64_t{ScreenY} + BorderWidth;
  // The header row stays at the top. A scrolling row r sits r - FirstVisibleRow slots down, plus
  // the divisor when a header is shown, which puts row FirstVisibleRow + 1 right below the header.
  if (!(fixedRow_ && row == 0)) {
    y += (row - FirstVisibleRow) * RowsHeight;
    if (fixedRow_) y += DivisorHeight;
  }
  int64_t x = int64_t{ScreenX} + BorderWidth;
  // x adds the widths of the columns to the left; a column index past Columns gets width 0.
  for (size_t c = 0; c < column && c < Columns.size(); ++c) x += Columns[c].Width;
  const int64_t w = column < Columns.size() ? Columns[column].Width : 0;

  if (!cell.Picture.empty()) {
    const TPictureSize picture = PictureSize(cell.Picture);
    int64_t px = cell.PictureShiftLeft;
    if (cell.PictureHAlign == TPictureHAlignType::phaCenter) px += (w - picture.Width) / 2;
    if (cell.PictureHAlign == TPictureHAlignType::phaRight) px += w - picture.Width;
    int64_t py = cell.PictureShiftTop;
    if (cell.PictureVAlign == TPictureVAlignType::pvaCenter) py += (RowsHeight - picture.Height) / 2;
    if (cell.PictureVAlign == TPictureVAlignType::pvaBottom) py += RowsHeight - picture.Height;
    graphic->Draw(cell.Picture, bumpMapPicture_, BlendingMode, Clamp32(x + px), Clamp32(y + py), pictureAlpha_,
                  nullptr);
  }
  const int64_t tw = font->TextWidth(cell.Text);
  int64_t tx = 0;
  switch (cell.Alignment) {
    case TTextAlignment::taLeft: tx = cell.TextShiftLeft; break;
    case TTextAlignment::taCenter: tx = (w - tw) / 2 + cell.TextShiftLeft; break;
    case TTextAlignment::taRight: tx = w - tw + cell.TextShiftLeft; break;
    case TTextAlignment::taJustify: tx = 0; break;
  }
  int64_t ty = cell.TextShiftTop;
  if (cell.Layout == TTextLayout::tlCenter) ty += (RowsHeight - font->Height) / 2;
  if (cell.Layout == TTextLayout::tlBottom) ty += RowsHeight - font->Height;
  int32_t color = cell.Color;
  // MouseOverRow counts slots from the top of the view, matching row - FirstVisibleRow; the
  // header's FixedColor wins over the mouse-over colour.
  if (row - FirstVisibleRow == MouseOverRow) color = RowMouseOverColor;
  if (fixedRow_ && row == 0) color = FixedColor;
  font->DrawText(Clamp32(x + tx), Clamp32(y + ty), 0, cell.Text, 255, static_cast<uint32_t>(color));
}

// ---- Mouse --------------------------------------------------------------------------------------

void TKelGrid::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TKelFocusedObject::MouseDown(button, shift, x, y);
  if (!Contains(x, y) || RowsHeight <= 0 || button != TMouseButton::mbLeft) return;
  const int64_t v = RowsInView();
  const int64_t top = int64_t{ScreenY} + BorderWidth + (fixedRow_ ? int64_t{RowsHeight} + DivisorHeight : 0);
  // Example without a header: ScreenY 100, BorderWidth 2, RowsHeight 20, FirstVisibleRow 5 and y
  // 145 give (145 - 102) / 20 + 5 = 7.
  if (top < y && y < top + v * RowsHeight)
    position_ = Clamp32((int64_t{y} - top) / RowsHeight + FirstVisibleRow);
  // The slider is synced and the grid redrawn even when the click misses the rows.
  if (TKelSlider* slider = LinkedSlider()) slider->SetPosition(position_);
  Invalidate();
  // The double-click band starts one divisor below the border, not below the header, and spans v
  // rows.
  const int64_t dblTop = int64_t{ScreenY} + BorderWidth + DivisorHeight;
  if ((shift & kShiftLeftButton) != 0 && (shift & kShiftDoubleClick) != 0 && dblTop < y &&
      y < dblTop + v * RowsHeight)
    QueueScript(SoundMouseDown, OnDblClick);
}

void TKelGrid::MouseMove(TShiftState, int32_t x, int32_t y) {
  const int32_t oldRow = MouseOverRow;
  MouseOverRow = -1;
  if (!Contains(x, y)) {
    if (MouseOver || oldRow != -1) Invalidate();
    MouseOver = false;
    return;
  }
  if (RowsHeight < 1) return;
  // Rows in view without the cap at RowCount: the empty rows below the last are rows too.
  int64_t room = int64_t{height_} - 2 * int64_t{BorderWidth};
  if (fixedRow_) room -= int64_t{RowsHeight} + DivisorHeight;
  const int64_t u = std::max<int64_t>(room / RowsHeight, 0);
  const int64_t top = int64_t{ScreenY} + BorderWidth + (fixedRow_ ? int64_t{RowsHeight} + DivisorHeight : 0);
  if (top < y && y < top + u * RowsHeight) {
    const int64_t from = int64_t{ScreenY} + BorderWidth + (fixedRow_ ? DivisorHeight : 0);
    // from skips the header's divisor but not its height, so the first row below the header counts
    // as 1, matching DrawCell's row - FirstVisibleRow.
    MouseOverRow = Clamp32((int64_t{y} - from) / RowsHeight);
  }
  // Only a change of the lit row needs drawing.
  if (MouseOverRow != oldRow || !MouseOver) Invalidate();
  MouseOver = true;
}

// ---- Keys and wheel -----------------------------------------------------------------------------

void TKelGrid::Navigate(int32_t key) {
  // Works on 64-bit copies of the view start f and the selection p, and writes them back only
  // after clamping; other keys return and leave both untouched.
  const int64_t v = RowsInView();
  const int64_t n = RowCount;
  int64_t f = FirstVisibleRow;
  int64_t p = position_;
  const int64_t last = LastRow();
  switch (key) {
    case kKeyUp:
      // Up at the first row in view scrolls the view by one and the selection follows; otherwise
      // only the selection moves, and it stops at row 0.
      if (f > 0 && p == f) --f;
      if (p - f > 0) --p;
      break;
    case kKeyDown:
      // Example: v 5, f 0, p 4 and last 9: Down scrolls to f 1 and moves p to 5.
      if (p < last && p == f + v - 1) ++f;
      if (p - f < v - 1) ++p;
      break;
    case kKeyHome:
      f = p = 0;
      break;
    case kKeyEnd:
      if (!fixedRow_) {
        f = v < n ? n - v : 0;
        p = n - 1;
      } else {
        // With a header, n counts it, so the last selectable row is n - 2 and the view starts one
        // row earlier.
        f = v < n ? n - v - 1 : 0;
        p = n - 2;
      }
      break;
    case kKeyPageUp:
      if (f == 0) p = 0;
      // Page moves keep one row of overlap by shifting both by v - 1; near the edge, the view
      // stops at the first or last page and the selection moves by the same amount. Example: v 5,
      // f 12 and p 14 give f 8 and p 10 on Page Up.
      if (fixedRow_ ? f > v + 1 : f >= v) {
        f -= v - 1;
        p -= v - 1;
      } else {
        p -= f;
        f = 0;
      }
      break;
    case kKeyPageDown:
      if (!fixedRow_) {
        if (f == n - v) p = n - 1;
        if (f < n - 2 * v + 1) {
          f += v - 1;
          p += v - 1;
        } else {
          p += n - v - f;
          f = n - v;
        }
      } else {
        if (f >= n - v - 1) p = n - 2;
        if (f < n - 2 * v + 1) {
          f += v - 1;
          p += v - 1;
        } else if (v == n) {
          p += n - v - f;
          f = n - v;
        } else {
          p += n - v - f - 1;
          f = n - v - 1;
        }
      }
      break;
    default:
      return;
  }
  // An empty grid or a short one must not leave the selection or the view outside the rows.
  p = std::clamp<int64_t>(p, 0, std::max<int64_t>(last, 0));
  // The view start is kept between 0 and the selection, so the selection is never above the view.
  f = std::clamp<int64_t>(f, 0, std::max<int64_t>(p, 0));
  FirstVisibleRow = static_cast<int32_t>(f);
  position_ = static_cast<int32_t>(p);
}

void TKelGrid::AfterNavigation() {
  if (TKelSlider* slider = LinkedSlider()) slider->SetPosition(position_);
  Invalidate();
}

void TKelGrid::KeyDown(int32_t& key, TShiftState) {
  if (!focused_) return;
  Navigate(key);
  // KeyDown queues OnMouseDown and syncs the slider for every key, including the ones Navigate
  // ignores.
  QueueScript(SoundMouseDown, OnMouseDown);
  AfterNavigation();
}

void TKelGrid::MouseWheel(TShiftState, int32_t wheelDelta, TPoint, bool&) {
  if (focused_) {
    // A positive or zero delta moves up; an unfocused grid does not move but still syncs the
    // slider and redraws.
    Navigate(wheelDelta >= 0 ? kKeyUp : kKeyDown);
    QueueScript(SoundMouseDown, OnMouseDown);
  }
  AfterNavigation();
}

}  // namespace zv
