// TKelGrid: published properties, Position and the rows in view, the link to its slider,
// copying, and clearing the rows.
#include "ui/widgets/lists/kel_grid.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/widgets/choices/kel_slider.h"
#include "ui/widgets/picture_list.h"

namespace zv {

const TKelClassInfo& TKelGrid::ClassInfo() {
  using T = TKelGrid;
  // Built once. Properties with a setter go through it; the rest write the field directly.
  // AddColumns and AddCells read back the last text given, and each write appends.
  static const TKelClassInfo info = MakeClassInfo<TKelGrid>(
      "TKelGrid", &TKelFocusedObject::ClassInfo(),
      {
          Prop::Int("Position", &T::Position, &T::SetPosition),
          Prop::Str("LinkedObjectName", &T::LinkedObjectName, &T::SetLinkedObjectName),
          Prop::Str("CursorPicture", &T::CursorPicture),
          Prop::Byte("NotActiveCursorAlpha", &T::NotActiveCursorAlpha),
          Prop::Int("RowsHeight", &T::RowsHeight),
          Prop::Int("BorderWidth", &T::BorderWidth),
          Prop::Bool("FixedRow", &T::FixedRow, &T::SetFixedRow),
          Prop::Str("FixedFontName", &T::FixedFontName),
          Prop::Int("FixedColor", &T::FixedColor),
          Prop::Int("DivisorHeight", &T::DivisorHeight),
          Prop::Int("RowMouseOverColor", &T::RowMouseOverColor),
          Prop::Str("AddColumns", &T::AddColumnsText, &T::AddColumns),
          Prop::Str("Columns", &T::ColumnsText, &T::SetColumns),
          Prop::Wide("AddCells", &T::AddCellsText, &T::AddCells),
          Prop::Utf8("Cells", &T::CellsText, &T::SetCells),
          Prop::Str("Delimiter", &T::Delimiter, &T::SetDelimiter),
      });
  return info;
}

// Example: height 110 and BorderWidth 5, with a header, RowsHeight 20 and DivisorHeight 4, leave
// 76 pixels, so 3 rows, then capped at RowCount.
int32_t TKelGrid::RowsInView() const {
  if (RowsHeight <= 0) return 0;
  int64_t room = int64_t{height_} - 2 * int64_t{BorderWidth};
  if (fixedRow_) room -= int64_t{RowsHeight} + DivisorHeight;
  const int64_t v = room / RowsHeight;
  return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::max(RowCount, 0)));
}

void TKelGrid::SetPosition(int32_t p) {
  if (RowsHeight <= 0) return;
  const int32_t old = position_;
  // Moving up scrolls the view to p when p is above it; the move is ignored only when the view is
  // at the top and the selection is already on its first row.
  if (p < position_) {
    if (FirstVisibleRow > 0 && p < FirstVisibleRow) FirstVisibleRow = p;
    if (position_ > FirstVisibleRow) position_ = p;
  } else {
    const int32_t v = RowsInView();
    // Moving down scrolls so p is the last row in view: v 5, FirstVisibleRow 0 and p 7 give
    // FirstVisibleRow 3.
    if (int64_t{p} >= int64_t{FirstVisibleRow} + v) FirstVisibleRow = static_cast<int32_t>(int64_t{p} - v + 1);
    position_ = p;
  }
  // The script always runs; the sound plays only when the selection changed.
  QueueScript(position_ != old ? SoundMouseDown : std::string(), OnMouseDown);
  Invalidate();
}

TKelSlider* TKelGrid::LinkedSlider() const {
  const TKelInterfaceEngine* engine = InterfaceEngine();
  if (engine == nullptr || linkedObjectName_.empty()) return nullptr;
  auto* slider = engine->GetObjectAs<TKelSlider>(linkedObjectName_);
  // Both names must point at each other; a slider linked elsewhere is ignored.
  return slider != nullptr && slider->LinkedObjectName() == Name() ? slider : nullptr;
}

void TKelGrid::UpdateSliderRange() const {
  if (TKelSlider* slider = LinkedSlider()) slider->SetMaxQuietly(LastRow());
}

void TKelGrid::SetLinkedObjectName(const std::string& name) {
  linkedObjectName_ = name;
  if (TKelInterfaceEngine* engine = InterfaceEngine())
    if (auto* slider = engine->GetObjectAs<TKelSlider>(name)) {
      // The slider is pointed back at this grid and given LastRow as its maximum.
      slider->LinkQuietly(Name());
      slider->SetMaxQuietly(LastRow());
    }
  Invalidate();
}

void TKelGrid::SetFixedRow(bool v) {
  fixedRow_ = v;
  UpdateSliderRange();
  // With a header, Position p marks data row p + 1, so a selection below the first row in view
  // drops by one.
  if (fixedRow_ && FirstVisibleRow < position_) --position_;
}

void TKelGrid::ClearRows() {
  if (fixedRow_) {
    // A header keeps its first ColumnCount cells and counts as one row; otherwise every cell and
    // row goes.
    Cells.resize(std::min(Cells.size(), static_cast<size_t>(std::max(ColumnCount, 0))));
    RowCount = 1;
  } else {
    Cells.clear();
    RowCount = 0;
  }
  FirstVisibleRow = 0;
  position_ = 0;
  if (TKelSlider* slider = LinkedSlider()) slider->SetPositionQuietly(0);
  Invalidate();
}

std::string TKelGrid::GetSelectedText() const {
  if (position_ < 0 || static_cast<size_t>(position_) >= Cells.size()) return {};
  return WideToUtf8(Cells[static_cast<size_t>(position_)].Text);
}

std::string TKelGrid::GetPictures() const {
  return JoinPictureNames({picture_, CursorPicture});
}

void TKelGrid::Assign(const TKelObject& source) {
  TKelFocusedObject::Assign(source);
  // A source that is not a grid gives only the base fields.
  const auto* s = dynamic_cast<const TKelGrid*>(&source);
  if (s == nullptr) return;
  RowsHeight = s->RowsHeight;
  NotActiveCursorAlpha = s->NotActiveCursorAlpha;
  BorderWidth = s->BorderWidth;
  // Order matters: SetFixedRow runs before the entries are replayed, and columns come before cells
  // because AddCells adds nothing without columns. The replays append to this grid's existing
  // columns and cells.
  SetFixedRow(s->fixedRow_);
  FixedFontName = s->FixedFontName;
  FixedColor = s->FixedColor;
  DivisorHeight = s->DivisorHeight;
  RowMouseOverColor = s->RowMouseOverColor;
  AddColumns(s->addColumns_);
  SetColumns(s->columns_);
  AddCells(s->addCells_);
  SetCells(s->cells_);
  delimiter_ = s->delimiter_;
}

}  // namespace zv
