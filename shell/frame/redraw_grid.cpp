// Marking, ageing and scanning the 40 x 30 redraw grid.
#include "shell/frame/redraw_grid.h"

#include <algorithm>

namespace zv {

void TRedrawGrid::MarkAllCells(uint8_t value) { cells_.fill(value); }

void TRedrawGrid::MakeRedrawRects(TRects& rects) {
  for (int32_t r = 0; r < kGridRows; ++r) {
    uint8_t* row = cells_.data() + r * kGridColumns;
    int32_t c = 0;
    while (c < kGridColumns) {
      if (row[c] == 0) {
        ++c;
        continue;
      }
      const int32_t first = c;
      while (c < kGridColumns && row[c] != 0) --row[c++];
      if (rects.size() < kMaxRedrawRects)
        rects.push_back({first * kGridCellSize, r * kGridCellSize, c * kGridCellSize,
                         (r + 1) * kGridCellSize});
    }
  }
}

int32_t TRedrawGrid::RestoreRuns(const std::function<void(const TRect&)>& restore) {
  int32_t runs = 0;
  for (int32_t r = 0; r < kGridRows; ++r) {
    uint8_t* row = cells_.data() + r * kGridColumns;
    int32_t c = 0;
    while (c < kGridColumns) {
      if (row[c] == 0) {
        ++c;
        continue;
      }
      const int32_t first = c;
      while (c < kGridColumns && row[c] != 0) ++c;
      restore({first * kGridCellSize, r * kGridCellSize, c * kGridCellSize, (r + 1) * kGridCellSize});
      ++runs;
      // The cell after the run (or the run's last cell at the right edge) is presented next
      // frame too: a fractional draw may reach one pixel past what it marked.
      const int32_t end = c < kGridColumns ? c : kGridColumns - 1;
      row[end] = std::max<uint8_t>(row[end], 1);
      ++c;  // that cell is not the start of another run
    }
  }
  return runs;
}

uint8_t TRedrawGrid::Cell(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= kGridColumns || row >= kGridRows) return 0;
  return cells_[static_cast<size_t>(row * kGridColumns + column)];
}

bool TRedrawGrid::Clean() const {
  return std::all_of(cells_.begin(), cells_.end(), [](uint8_t v) { return v == 0; });
}

}  // namespace zv
