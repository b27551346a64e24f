// Frag numbers: how the board's triangles (frags) are numbered, which frags share an edge
// and where a frag's centre lies.
#pragma once

#include <array>
#include <cstdint>

#include "core/geometry_types.h"

namespace zv {

// The board grid: square cells 35 pixels wide, 23 to a row, at most 90 rows, each cell cut
// by its diagonals into four frags.
inline constexpr int32_t kCellSize = 35;
inline constexpr int32_t kBoardColumns = 23;
inline constexpr int32_t kBoardRows = 90;
inline constexpr int32_t kFragsPerCell = 4;
inline constexpr int32_t kFragsPerRow = kBoardColumns * kFragsPerCell;  // 92: one row down
inline constexpr int32_t kFragCount = kBoardRows * kFragsPerRow;        // 8280 frags, 0..8279

// Frag kinds: the triangle's place within its cell.
enum TFragKind : int32_t {
  kFragTop = 0,
  kFragRight = 1,
  kFragBottom = 2,
  kFragLeft = 3,
};

// (row × 23 + column) × 4 + kind.
constexpr int32_t FragNumber(int32_t row, int32_t column, int32_t kind) {
  return (row * kBoardColumns + column) * kFragsPerCell + kind;
}
constexpr bool IsBoardFrag(int32_t frag) { return frag >= 0 && frag < kFragCount; }
// Kind of a frag number. Relative frag numbers of zones may be negative; their kind is still
// the number modulo 4 taken upward (-1 is a left triangle).
constexpr int32_t FragKindOf(int32_t frag) {
  return ((frag % kFragsPerCell) + kFragsPerCell) % kFragsPerCell;
}
// Column and row of a board frag (0..8279).
constexpr int32_t FragColumn(int32_t frag) { return (frag % kFragsPerRow) / kFragsPerCell; }
constexpr int32_t FragRow(int32_t frag) { return frag / kFragsPerRow; }
// The first frag (kind 0) of the frag's cell.
constexpr int32_t FragCellStart(int32_t frag) { return frag - FragKindOf(frag); }

// The same frag one row down, or -1 when that lies beyond the board's last row. A Stacker
// zone can move a frag down only when this is not -1 (f + 92 must stay below 8280).
constexpr int32_t FragOneRowDown(int32_t frag) {
  return IsBoardFrag(frag) && frag + kFragsPerRow < kFragCount ? frag + kFragsPerRow : -1;
}

// The three frags that share an edge with frag n, by the board's neighbour table:
//   kind 0 (top):    n - 90 (bottom triangle of the cell above), n + 1, n + 3
//   kind 1 (right):  n - 1, n + 1, n + 6 (left triangle of the cell to the right)
//   kind 2 (bottom): n - 1, n + 1, n + 90 (top triangle of the cell below)
//   kind 3 (left):   n - 1, n - 3, n - 6 (right triangle of the cell to the left)
// The table runs on across the end of a row (the right triangle of the last column meets
// the left triangle of the next row's first cell), as the board drawing wraps rows too.
// Numbers outside the board are given as they are; callers look them up among the level's
// frags, which only holds board frags.
std::array<int32_t, 3> FragNeighbourTable(int32_t frag);

// The neighbours of a board frag that are board frags themselves, in table order; off-board
// numbers (above the first row, below the last, before frag 0) are replaced by -1.
std::array<int32_t, 3> FragNeighbours(int32_t frag);

// Whether b is one of a's neighbours by the table.
bool AreFragNeighbours(int32_t a, int32_t b);

// Centre of a frag relative to its cell's top-left corner: (17, 9), (26, 17), (17, 26),
// (9, 17) by kind. Hint sparkles and bonus effects are placed there.
TPoint FragCentreInCell(int32_t kind);
// Top-left corner of the frag's cell in board pixels.
TPoint FragCellCorner(int32_t frag);
// The frag's centre in board pixels.
TPoint FragCentre(int32_t frag);

}  // namespace zv
