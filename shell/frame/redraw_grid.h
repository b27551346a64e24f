// The redraw grid: 40 x 30 cells of 20 x 20 pixels over the 800 x 600 screen that record
// what changed. Anything that changes the screen marks cells; once per frame the dirty
// cells become the rectangles presented (runs of neighbouring cells in a row merged into one
// rectangle), and the composition restores the same runs of "MemorySurface" from
// "BackGround". A marked cell holds 2, so it is presented in the frame in which it was
// marked and in the next one.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "core/geometry_types.h"

namespace zv {

inline constexpr int32_t kGridColumns = 40;
inline constexpr int32_t kGridRows = 30;
inline constexpr int32_t kGridCellSize = 20;
inline constexpr uint8_t kCellMarked = 2;
// The whole screen, edges inclusive, as it is marked.
inline constexpr TRect kWholeScreenRect{0, 0, 799, 599};
// At most one run per cell: 40 x 30 / 2 runs in the worst row pattern, never more than this.
inline constexpr size_t kMaxRedrawRects = 600;

class TRedrawGrid {
public:
  // FillRedrawRect: marks every cell the rectangle touches, its right and bottom edges
  // counting as inside ((0, 0, 20, 20) marks four cells). Parts beyond the screen are cut.
  // Inline: thousands of particles a frame each mark the one to four cells they cover.
  void FillRedrawRect(const TRect& rect) {
    // Nothing for an empty rectangle, or one wholly left of or above the screen (truncation
    // would put it in column or row 0).
    if (rect.Right < rect.Left || rect.Bottom < rect.Top || rect.Right < 0 || rect.Bottom < 0) return;
    // Division truncating toward zero, as the grid always did: a rectangle that starts a few
    // pixels left of the screen still starts at column 0.
    const int32_t c0 = std::max(0, rect.Left / kGridCellSize);
    const int32_t c1 = std::min(kGridColumns - 1, rect.Right / kGridCellSize);
    const int32_t r0 = std::max(0, rect.Top / kGridCellSize);
    const int32_t r1 = std::min(kGridRows - 1, rect.Bottom / kGridCellSize);
    if (c1 < c0) return;
    uint8_t* row = cells_.data() + r0 * kGridColumns;
    for (int32_t r = r0; r <= r1; ++r, row += kGridColumns) {
      if (c1 - c0 <= 1) {
        // One or two cells: two stores instead of a call to fill them.
        row[c0] = kCellMarked;
        row[c1] = kCellMarked;
      } else {
        std::fill(row + c0, row + c1 + 1, kCellMarked);
      }
    }
  }
  // Marks the whole screen.
  void MarkWholeScreen() { FillRedrawRect(kWholeScreenRect); }
  // MarkAllCells: sets every cell to the value.
  void MarkAllCells(uint8_t value);

  // MakeRedrawRectsFromGrid: one rectangle per run of non-clean cells in a row (right and
  // bottom exclusive), rows from top to bottom; every cell of a run is decreased by one.
  void MakeRedrawRects(TRects& rects);
  // The runs of non-clean cells as MakeRedrawRects finds them, without ageing; after each
  // run the cell where it ended (the first clean cell after it, or its last cell at the
  // right edge) is set to 1 so that it is presented in the next frame. Returns the number
  // of runs. This is the restoring step of the composition.
  int32_t RestoreRuns(const std::function<void(const TRect&)>& restore);

  uint8_t Cell(int32_t column, int32_t row) const;
  bool Clean() const;

private:
  std::array<uint8_t, kGridColumns * kGridRows> cells_{};
};

}  // namespace zv
