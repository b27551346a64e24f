// Zone shapes: bounds, moves and turns of frag lists, and the shape library's lists and files.
#include "editor/zone_shapes.h"

#include <algorithm>

#include "game/catalogues/zone_type_files.h"
#include "game/geometry/frag_numbers.h"

namespace zv {

TShapeBounds ShapeBounds(const TIntegers& frags) {
  if (frags.empty()) return {};
  // An empty list gives all-zero bounds. Otherwise the starting values lie beyond any board cell,
  // so the first frag sets all four edges. For example, frags in rows 2 to 4 and columns 5 to 6
  // give {2, 5, 3, 2}.
  int32_t top = kBoardRows, left = kBoardColumns, bottom = -1, right = -1;
  for (int32_t f : frags) {
    top = std::min(top, FragRow(f));
    bottom = std::max(bottom, FragRow(f));
    left = std::min(left, FragColumn(f));
    right = std::max(right, FragColumn(f));
  }
  return {top, left, bottom - top + 1, right - left + 1};
}

bool MoveShapeFrags(const TIntegers& frags, int32_t rows, int32_t columns, TIntegers& out) {
  // The result is built apart from `out`, so any rejected frag leaves `out` as it was.
  TIntegers moved;
  moved.reserve(frags.size());
  for (int32_t f : frags) {
    if (!IsBoardFrag(f)) return false;
    const int32_t row = FragRow(f) + rows, column = FragColumn(f) + columns;
    if (row < 0 || row >= kBoardRows || column < 0 || column >= kBoardColumns) return false;
    moved.push_back(FragNumber(row, column, FragKindOf(f)));
  }
  out = std::move(moved);
  return true;
}

TIntegers NormalizedShape(const TIntegers& frags) {
  TIntegers board;
  for (int32_t f : frags)
    if (IsBoardFrag(f)) board.push_back(f);
  // Only board frags are kept here, so moving the shape by minus its top-left cell cannot fail.
  const TShapeBounds b = ShapeBounds(board);
  TIntegers out;
  MoveShapeFrags(board, -b.Row, -b.Column, out);
  // Sorting and then removing repeats makes each frag appear once, so equal shapes compare equal.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

TIntegers TurnedShape(const TIntegers& frags) {
  const TIntegers shape = NormalizedShape(frags);
  const TShapeBounds b = ShapeBounds(shape);
  TIntegers turned;
  for (int32_t f : shape) {
    // A shape 2 rows high with a frag in cell (0, 3) turns to cell (3, 1).
    const int32_t row = FragColumn(f), column = b.Rows - 1 - FragRow(f);
    // A shape is at most 23 columns wide, so its turn may be up to 23 rows high: within the
    // board's 90 rows, but not always within its 23 columns.
    if (column >= kBoardColumns || row >= kBoardRows) return shape;
    // The frag kind steps to the next kind in the cell, wrapping at kFragsPerCell, so each
    // triangle turns with its cell.
    turned.push_back(FragNumber(row, column, (FragKindOf(f) + 1) % kFragsPerCell));
  }
  return NormalizedShape(turned);
}

bool ShapeAtBoardPoint(const TIntegers& frags, int32_t boardX, int32_t boardY, TIntegers& out) {
  const TIntegers shape = NormalizedShape(frags);
  if (shape.empty()) return false;
  const TShapeBounds b = ShapeBounds(shape);
  // This is floor division, so negative pixels fall in the cell to their left or above. Plain
  // division would round -1 to cell 0 instead of cell -1.
  auto cellOf = [](int32_t px) { return px >= 0 ? px / kCellSize : (px - kCellSize + 1) / kCellSize; };
  // A shape 3 rows high whose point lies in row 10 gets its top row at 9.
  return MoveShapeFrags(shape, cellOf(boardY) - b.Rows / 2, cellOf(boardX) - b.Columns / 2, out);
}

TZonsTypes& ShapeList(TShapeLibrary& library, int32_t set) {
  return set == kCustomShapeSet ? library.Custom : library.Main;
}

const TZonsTypes& ShapeList(const TShapeLibrary& library, int32_t set) {
  return set == kCustomShapeSet ? library.Custom : library.Main;
}

std::vector<size_t> ShapesOfSet(const TShapeLibrary& library, int32_t set) {
  std::vector<size_t> out;
  const TZonsTypes& list = ShapeList(library, set);
  for (size_t i = 0; i < list.size(); ++i)
    // The player's own file holds only their shapes, whatever kind a hand-edited one names.
    if (set == kCustomShapeSet || list[i].Type == set) out.push_back(i);
  return out;
}

void ScrollShapeList(TShapeLibrary& library, int32_t set, int32_t step, int32_t shown) {
  if (set < 0 || set >= kShapeSetCount) return;
  const auto count = static_cast<int32_t>(ShapesOfSet(library, set).size());
  int32_t& first = library.First[static_cast<size_t>(set)];
  // The largest first place is count minus page size, never below 0. For example, 10 shapes shown
  // 4 at a time can start at places 0 to 6.
  first = std::clamp(first + step, 0, std::max(0, count - std::max(shown, 1)));
}

void ShowShapeInList(TShapeLibrary& library, int32_t set, int32_t place, int32_t shown) {
  if (set < 0 || set >= kShapeSetCount) return;
  const int32_t first = library.First[static_cast<size_t>(set)];
  if (place < first) ScrollShapeList(library, set, place - first, shown);
  else if (place >= first + shown) ScrollShapeList(library, set, place - shown + 1 - first, shown);
}

bool SaveShape(TShapeLibrary& library, const std::filesystem::path& file, const TZonsTypeFromXML& shape,
               std::optional<size_t>& index, std::string& error) {
  TZonsTypes& list = ShapeList(library, shape.Type);
  if (index && *index >= list.size()) {
    error = "no shape " + std::to_string(*index) + " to replace";
    return false;
  }
  // The change is made on a copy and only taken into the library after the file write succeeds. A
  // failed write therefore leaves the list untouched.
  TZonsTypes changed = list;
  const size_t at = index ? *index : changed.size();
  if (index) changed[at] = shape;
  else changed.push_back(shape);
  std::error_code ec;
  const bool whole = !std::filesystem::exists(file, ec);
  if (!(whole ? SaveZoneTypes(file, changed, error) : SaveZoneType(file, changed, at, error))) return false;
  list = std::move(changed);
  index = at;
  return true;
}

bool DeleteShape(TShapeLibrary& library, const std::filesystem::path& file, int32_t set, size_t index,
                 std::string& error) {
  TZonsTypes& list = ShapeList(library, set);
  if (index >= list.size()) {
    error = "no shape " + std::to_string(index) + " to delete";
    return false;
  }
  TZonsTypes changed = list;
  changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(index));
  // Main shapes read from the game's own copy get their file at their first change.
  std::error_code ec;
  const bool whole = !std::filesystem::exists(file, ec);
  if (!(whole ? SaveZoneTypes(file, changed, error) : DeleteZoneType(file, index, error))) return false;
  list = std::move(changed);
  // After the removal the set may be shorter, so the set's first shown place is pulled back onto
  // its last shape. For example, with 5 shapes and first at 4, deleting one moves first to 3.
  const int32_t count = static_cast<int32_t>(ShapesOfSet(library, set).size());
  int32_t& first = library.First[static_cast<size_t>(std::clamp(set, 0, kShapeSetCount - 1))];
  first = std::clamp(first, 0, std::max(0, count - 1));
  return true;
}

}  // namespace zv
