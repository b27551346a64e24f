// TKelGrid's entry lists: "Width=\"120\";FontName=\"KelUnicode\";" adds or changes columns,
// "Text=\"Anna\";" adds or changes cells. An entry ends at a ";" outside double quotes and is
// read as the attributes of an element; the thousands separators of score cells.
#include <functional>

#include "core/published_properties.h"
#include "core/text_helpers.h"
#include "core/xml/xml.h"
#include "ui/fonts/ui_text.h"
#include "ui/widgets/choices/kel_slider.h"
#include "ui/widgets/lists/kel_grid.h"

namespace zv {

namespace {

// Calls fn with the element each entry makes; text after the last ";" is no entry.
void ForEachEntry(std::string_view text, const std::function<void(const TKelXMLTag&)>& fn) {
  // Every double quote toggles the state, so a ';' inside a quoted value stays part of the entry.
  bool outsideQuotes = true;
  std::string entry;
  for (char c : text) {
    if (c == '"') outsideQuotes = !outsideQuotes;
    if (c == ';' && outsideQuotes) {
      TKelXMLTag holder("Entries");
      // Each entry is parsed as the attributes of an element named Cell. An empty entry (";;")
      // still gives an element with no attributes, and when AddTagByString returns no element the
      // entry is skipped without calling fn.
      const TKelXMLTag* element = holder.AddTagByString(entry.empty() ? std::string("Cell") : "Cell " + entry);
      if (element != nullptr) fn(*element);
      entry.clear();
      continue;
    }
    entry += c;
  }
}

int32_t IntegerValue(const TKelParserAttribute& a) {
  const auto value = StrictInteger(a.Value);
  if (!value) throw TPropertyError("\"" + a.Value + "\" is not a valid integer value");
  return *value;
}

// The attribute value is looked up by its index in names; an unknown name leaves field unchanged
// and raises no error.
template <class E, size_t N>
void EnumValue(const TKelParserAttribute& a, const std::string_view (&names)[N], E& field) {
  for (size_t i = 0; i < N; ++i)
    if (a.Value == names[i]) field = static_cast<E>(i);
}

// The attributes a column and a cell share; false for any other name.
template <class T>
bool ApplyShared(const TKelParserAttribute& a, T& target) {
  const std::string& n = a.Name;
  if (n == "FontName") target.FontName = a.Value;
  else if (n == "Color") target.Color = IntegerValue(a);
  else if (n == "Alignment") EnumValue(a, kTextAlignmentNames, target.Alignment);
  else if (n == "Layout") EnumValue(a, kTextLayoutNames, target.Layout);
  else if (n == "TextShiftLeft") target.TextShiftLeft = IntegerValue(a);
  else if (n == "TextShiftTop") target.TextShiftTop = IntegerValue(a);
  else if (n == "PictureHAlign") EnumValue(a, kPictureHAlignTypeNames, target.PictureHAlign);
  else if (n == "PictureVAlign") EnumValue(a, kPictureVAlignTypeNames, target.PictureVAlign);
  else if (n == "PictureShiftLeft") target.PictureShiftLeft = IntegerValue(a);
  else if (n == "PictureShiftTop") target.PictureShiftTop = IntegerValue(a);
  else return false;
  return true;
}

// Width is the only column-specific attribute; other unknown names are ignored.
void ApplyToColumn(const TKelXMLTag& entry, TColumn& column) {
  for (const auto& a : entry.Attributes)
    if (!ApplyShared(*a, column) && a->Name == "Width") column.Width = IntegerValue(*a);
}

void ApplyToCell(const TKelXMLTag& entry, TCell& cell, bool thousands) {
  for (const auto& a : entry.Attributes) {
    if (ApplyShared(*a, cell)) continue;
    if (a->Name == "Text") {
      cell.Text = Utf8ToWide(a->Value);
      if (thousands) cell.Text = WithThousands(cell.Text);
    } else if (a->Name == "Picture") {
      cell.Picture = a->Value;
    }
  }
}

// Any character above 127 rules the text out before the ASCII copy is handed to StrictInteger.
bool IsInteger(const std::u16string& text) {
  std::string narrow;
  for (char16_t c : text) {
    if (c > 127) return false;
    narrow += static_cast<char>(c);
  }
  return StrictInteger(narrow).has_value();
}

}  // namespace

// Copies the look only; Width stays with the column, and a cell's Text and Picture are untouched.
void TakeColumnLook(TCell& cell, const TColumn& column) {
  cell.FontName = column.FontName;
  cell.Color = column.Color;
  cell.Alignment = column.Alignment;
  cell.Layout = column.Layout;
  cell.TextShiftLeft = column.TextShiftLeft;
  cell.TextShiftTop = column.TextShiftTop;
  cell.PictureHAlign = column.PictureHAlign;
  cell.PictureVAlign = column.PictureVAlign;
  cell.PictureShiftLeft = column.PictureShiftLeft;
  cell.PictureShiftTop = column.PictureShiftTop;
}

// Example: "12345" gives "12,345" and "1234567" gives "1,234,567"; at most two separators are
// inserted.
std::u16string WithThousands(const std::u16string& text) {
  const size_t n = text.size();
  if (n <= 3 || !IsInteger(text)) return text;
  if (n <= 6) return text.substr(0, n - 3) + u"," + text.substr(n - 3);
  return text.substr(0, n - 6) + u"," + text.substr(n - 6, 3) + u"," + text.substr(n - 3);
}

void TKelGrid::AddColumns(const std::string& entries) {
  if (entries.empty()) return;
  addColumns_ = entries;
  ForEachEntry(entries, [&](const TKelXMLTag& entry) {
    TColumn column;
    // A new column starts as wide as the grid inside its borders until its entry sets Width; the
    // text is kept in addColumns_ so Assign can replay it.
    column.Width = width_ - 2 * BorderWidth;
    Columns.push_back(column);
    ++ColumnCount;
    ApplyToColumn(entry, Columns.back());
  });
  Invalidate();
}

void TKelGrid::SetColumns(const std::string& entries) {
  columns_ = entries;
  if (entries.empty()) return;
  size_t i = 0;
  // Entry i edits column i, and entries past the last column are ignored. An entry with attributes
  // also resets the look of every cell in that column (indexes i, i + ColumnCount and so on),
  // overwriting per-cell settings but not texts or pictures.
  ForEachEntry(entries, [&](const TKelXMLTag& entry) {
    const size_t index = i++;
    if (index >= Columns.size()) return;
    ApplyToColumn(entry, Columns[index]);
    if (entry.Attributes.empty() || ColumnCount < 1) return;
    for (size_t j = index; j < Cells.size(); j += static_cast<size_t>(ColumnCount))
      TakeColumnLook(Cells[j], Columns[index]);
  });
  Invalidate();
}

void TKelGrid::AddCells(const std::u16string& entries) {
  if (entries.empty()) return;
  // Stored before the column check, so the text is kept even when no cells can be added.
  addCells_ = entries;
  if (ColumnCount < 1 || Columns.empty()) return;
  // Example: with 3 columns, 7 cells in one call add 2 to RowCount.
  int32_t added = 0;
  ForEachEntry(WideToUtf8(entries), [&](const TKelXMLTag& entry) {
    TCell cell;
    // Cells fill rows left to right, so cell k starts with the look of column k modulo
    // ColumnCount; the second modulo keeps the index inside Columns when ColumnCount exceeds its
    // size.
    TakeColumnLook(cell, Columns[Cells.size() % static_cast<size_t>(ColumnCount) % Columns.size()]);
    Cells.push_back(std::move(cell));
    ++added;
    // Only whether Delimiter is set matters here; the separator WithThousands inserts is a comma.
    ApplyToCell(entry, Cells.back(), !delimiter_.empty());
  });
  // A row of a grid with several columns counts only when its cells come in one call.
  RowCount += added / ColumnCount;
  UpdateSliderRange();
  Invalidate();
}

void TKelGrid::SetCells(const std::string& utf8Entries) {
  cells_ = utf8Entries;
  if (utf8Entries.empty()) return;
  size_t i = 0;
  ForEachEntry(utf8Entries, [&](const TKelXMLTag& entry) {
    const size_t index = i++;
    // Entry i rewrites cell i; entries past the last cell are ignored, and no thousands grouping
    // is applied.
    if (index < Cells.size()) ApplyToCell(entry, Cells[index], false);
  });
  Invalidate();
}

}  // namespace zv
