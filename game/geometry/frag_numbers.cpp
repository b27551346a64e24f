// Frag-number arithmetic: the neighbour table and frag centres.
#include "game/geometry/frag_numbers.h"

namespace zv {

// Example: frag 92 (row 1, column 0, top) gives {2, 93, 95}, where 2 is the bottom triangle of
// cell 0 in row 0.
std::array<int32_t, 3> FragNeighbourTable(int32_t frag) {
  switch (FragKindOf(frag)) {
    case kFragTop: return {frag - 90, frag + 1, frag + 3};
    case kFragRight: return {frag - 1, frag + 1, frag + 6};
    case kFragBottom: return {frag - 1, frag + 1, frag + 90};
    default: return {frag - 1, frag - 3, frag - 6};
  }
}

std::array<int32_t, 3> FragNeighbours(int32_t frag) {
  // An off-board frag has no neighbours at all, so every slot is -1.
  if (!IsBoardFrag(frag)) return {-1, -1, -1};
  auto table = FragNeighbourTable(frag);
  for (auto& n : table)
    if (!IsBoardFrag(n)) n = -1;
  return table;
}

// Only a's table is consulted; b's own table is never checked.
bool AreFragNeighbours(int32_t a, int32_t b) {
  if (!IsBoardFrag(a) || !IsBoardFrag(b)) return false;
  for (int32_t n : FragNeighbourTable(a))
    if (n == b) return true;
  return false;
}

TPoint FragCentreInCell(int32_t kind) {
  switch (kind) {
    case kFragTop: return {17, 9};
    case kFragRight: return {26, 17};
    case kFragBottom: return {17, 26};
    default: return {9, 17};
  }
}

TPoint FragCellCorner(int32_t frag) {
  // Example: frag 97 is row 97 / 92 = 1, column (97 % 92) / 4 = 1, so its cell corner is (35, 35);
  // FragCentre adds the right-triangle centre (26, 17) and gives (61, 52).
  return {FragColumn(frag) * kCellSize, FragRow(frag) * kCellSize};
}

TPoint FragCentre(int32_t frag) {
  const TPoint corner = FragCellCorner(frag);
  const TPoint inCell = FragCentreInCell(FragKindOf(frag));
  return {corner.X + inCell.X, corner.Y + inCell.Y};
}

}  // namespace zv
