// TKelGrid: the list widget. Rows of cells laid out in columns, an optional header row that
// does not scroll, a cursor picture on the selected row, a colour for the row under the
// mouse, keyboard and wheel navigation, and a slider that scrolls it. Columns and cells are
// added and changed through entry lists in the toolkit's attribute syntax
// ("Text=\"Anna\";Color=\"255\";"); the host appends cells and reads the selected row's text.
#pragma once

#include <string>
#include <vector>

#include "ui/engine/kel_focused_object.h"
#include "ui/widgets/labels/kel_label.h"

namespace zv {

class TKelSlider;

struct TColumn {
  int32_t Width = 0;
  std::string FontName;
  int32_t Color = 0;
  TTextAlignment Alignment = TTextAlignment::taLeft;
  TTextLayout Layout = TTextLayout::tlTop;
  int32_t TextShiftLeft = 0;
  int32_t TextShiftTop = 0;
  TPictureHAlignType PictureHAlign = TPictureHAlignType::phaLeft;
  TPictureVAlignType PictureVAlign = TPictureVAlignType::pvaTop;
  int32_t PictureShiftLeft = 0;
  int32_t PictureShiftTop = 0;
};

struct TCell {
  std::string FontName;
  int32_t Color = 0;
  std::u16string Text;
  TTextAlignment Alignment = TTextAlignment::taLeft;
  TTextLayout Layout = TTextLayout::tlTop;
  int32_t TextShiftLeft = 0;
  int32_t TextShiftTop = 0;
  std::string Picture;
  TPictureHAlignType PictureHAlign = TPictureHAlignType::phaLeft;
  TPictureVAlignType PictureVAlign = TPictureVAlignType::pvaTop;
  int32_t PictureShiftLeft = 0;
  int32_t PictureShiftTop = 0;
};

// A cell takes these fields from its column.
void TakeColumnLook(TCell& cell, const TColumn& column);

// "1234567" as "1,234,567" when it is an integer of more than three characters; other texts
// as they are.
std::u16string WithThousands(const std::u16string& text);

class TKelGrid : public TKelFocusedObject {
public:
  ZV_KEL_CLASS_INFO

  // ---- Published -------------------------------------------------------------------------
  int32_t Position() const { return position_; }
  void SetPosition(int32_t p);
  const std::string& LinkedObjectName() const { return linkedObjectName_; }
  void SetLinkedObjectName(const std::string& name);
  std::string CursorPicture;
  uint8_t NotActiveCursorAlpha = 0;
  int32_t RowsHeight = 0;
  int32_t BorderWidth = 0;
  bool FixedRow() const { return fixedRow_; }
  void SetFixedRow(bool v);
  std::string FixedFontName;  // kept and copied; the header draws in its cells' fonts
  int32_t FixedColor = 0;
  int32_t DivisorHeight = 0;
  int32_t RowMouseOverColor = 0;
  const std::string& AddColumnsText() const { return addColumns_; }
  void AddColumns(const std::string& entries);
  const std::string& ColumnsText() const { return columns_; }
  void SetColumns(const std::string& entries);
  std::u16string AddCellsText() const { return addCells_; }
  void AddCells(const std::u16string& entries);
  const std::string& CellsText() const { return cells_; }
  void SetCells(const std::string& utf8Entries);
  const std::string& Delimiter() const { return delimiter_; }
  void SetDelimiter(const std::string& v) { delimiter_ = v; }

  // ---- State -----------------------------------------------------------------------------
  std::vector<TColumn> Columns;
  std::vector<TCell> Cells;
  int32_t ColumnCount = 0;
  int32_t RowCount = 0;         // the header included
  int32_t FirstVisibleRow = 0;  // the first scrolling row in view, counted like Position
  int32_t MouseOverRow = -1;    // the row in view under the mouse

  // ---- Operations --------------------------------------------------------------------------
  void ClearRows();
  // The text of the cell whose index is Position; empty when there is none.
  std::string GetSelectedText() const;
  // Rows in view (at most RowCount; 0 without a row height).
  int32_t RowsInView() const;
  // The last row Position can reach.
  int32_t LastRow() const { return fixedRow_ ? RowCount - 2 : RowCount - 1; }
  // The slider named by LinkedObjectName, when it links back to this grid.
  TKelSlider* LinkedSlider() const;
  // Links to a slider by name without resolving (the slider does that).
  void LinkQuietly(const std::string& name) { linkedObjectName_ = name; }
  // Gives the linked slider the grid's last row as its Max (its field, no script).
  void UpdateSliderRange() const;

  // ---- Overridden ------------------------------------------------------------------------
  void Assign(const TKelObject& source) override;
  std::string GetPictures() const override;
  void KeyDown(int32_t& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mouse, bool& handled) override;
  void Draw() override;

private:
  void DrawCell(size_t index) const;
  // One navigation step of the keys and the wheel, then the scripts and the slider.
  void Navigate(int32_t key);
  void AfterNavigation();

  int32_t position_ = 0;
  std::string linkedObjectName_;
  bool fixedRow_ = false;
  std::string addColumns_;
  std::string columns_;
  std::u16string addCells_;
  std::string cells_;
  std::string delimiter_;
};

}  // namespace zv
