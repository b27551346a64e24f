// Tests of the redraw grid: marking with inclusive edges, ageing over two frames, merging
// runs into rectangles, the restoring scan that keeps the next cell for one more frame.
#include <gtest/gtest.h>

#include "shell/frame/redraw_grid.h"

namespace zv {
namespace {

TRects Present(TRedrawGrid& g) {
  TRects rects;
  g.MakeRedrawRects(rects);
  return rects;
}

TRects Restore(TRedrawGrid& g) {
  TRects rects;
  g.RestoreRuns([&](const TRect& r) { rects.push_back(r); });
  return rects;
}

int MarkedCells(const TRedrawGrid& g) {
  int n = 0;
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) n += g.Cell(c, r) != 0;
  return n;
}

TEST(RedrawGrid, WholeScreenGivesThirtyFullRows) {
  TRedrawGrid g;
  g.FillRedrawRect({0, 0, 799, 599});
  EXPECT_EQ(MarkedCells(g), 1200);
  const TRects rects = Present(g);
  ASSERT_EQ(rects.size(), 30u);
  for (int r = 0; r < 30; ++r) EXPECT_EQ(rects[r], (TRect{0, 20 * r, 800, 20 * (r + 1)}));
  // Marked with 2: presented again in the next frame, then clean.
  EXPECT_EQ(Present(g).size(), 30u);
  EXPECT_TRUE(Present(g).empty());
  EXPECT_TRUE(g.Clean());
}

struct MarkCase {
  TRect Rect;
  int Cells;
  int FirstColumn, FirstRow;
};

TEST(RedrawGrid, MarkingTable) {
  const MarkCase cases[] = {
      {{25, 25, 30, 30}, 1, 1, 1},
      {{0, 0, 20, 20}, 4, 0, 0},          // right and bottom edges count as inside
      {{0, 0, 19, 19}, 1, 0, 0},
      {{-50, -50, 10, 10}, 1, 0, 0},      // negative coordinates start at column and row 0
      {{790, 590, 5000, 5000}, 1, 39, 29},  // beyond the screen: only cells in the grid
      {{-100, 0, -30, 10}, 0, 0, 0},      // wholly left of the screen
      {{60, 50, 40, 60}, 0, 0, 0},        // turned inside out
      {{0, 0, -1, -1}, 0, 0, 0},          // empty, as a "nothing drawn yet" rectangle is kept
      {{-5, 0, -1, 10}, 0, 0, 0},         // wholly left of the screen, close to it
      {{0, -19, 10, -1}, 0, 0, 0},        // wholly above it
      {{5, 5, 5, 5}, 1, 0, 0},            // one pixel
  };
  for (const MarkCase& c : cases) {
    TRedrawGrid g;
    g.FillRedrawRect(c.Rect);
    EXPECT_EQ(MarkedCells(g), c.Cells) << c.Rect.Left << "," << c.Rect.Top;
    if (c.Cells > 0) {
      EXPECT_EQ(g.Cell(c.FirstColumn, c.FirstRow), kCellMarked);
    }
  }
}

TEST(RedrawGrid, NeighbouringCellsOfARowMergeIntoOneRectangle) {
  TRedrawGrid g;
  g.FillRedrawRect({0, 0, 59, 10});     // columns 0..2 of row 0
  g.FillRedrawRect({100, 0, 110, 10});  // column 5 of row 0
  g.FillRedrawRect({780, 40, 799, 41});  // the last column of row 2
  const TRects rects = Present(g);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0], (TRect{0, 0, 60, 20}));
  EXPECT_EQ(rects[1], (TRect{100, 0, 120, 20}));
  EXPECT_EQ(rects[2], (TRect{780, 40, 800, 60}));
}

// The frame sequence of a cell marked before a frame: that frame and the next present it,
// and the next presents the cell to its right as well (set by the restoring scan).
TEST(RedrawGrid, MarkedCellOverTwoFrames) {
  TRedrawGrid g;
  g.FillRedrawRect({25, 25, 30, 30});
  // Frame 1: present, then compose (restore).
  EXPECT_EQ(Present(g), (TRects{{20, 20, 40, 40}}));
  EXPECT_EQ(Restore(g), (TRects{{20, 20, 40, 40}}));
  EXPECT_EQ(g.Cell(2, 1), 1);
  // Frame 2: the cell and its right neighbour in one run.
  EXPECT_EQ(Present(g), (TRects{{20, 20, 60, 40}}));
  EXPECT_TRUE(Restore(g).empty());
  EXPECT_TRUE(Present(g).empty());
}

TEST(RedrawGrid, RestoringAtTheRightEdgeKeepsTheLastCell) {
  TRedrawGrid g;
  g.FillRedrawRect({770, 0, 799, 5});  // columns 38 and 39
  TRects presented = Present(g);
  EXPECT_EQ(Restore(g), (TRects{{760, 0, 800, 20}}));
  EXPECT_EQ(g.Cell(38, 0), 1);
  EXPECT_EQ(g.Cell(39, 0), 1);  // the run's own last cell, never lowered
  presented = Present(g);
  EXPECT_EQ(presented, (TRects{{760, 0, 800, 20}}));
}

TEST(RedrawGrid, RestoringDoesNotStartARunAtTheCellItKept) {
  TRedrawGrid g;
  g.FillRedrawRect({0, 0, 5, 5});
  g.FillRedrawRect({40, 0, 45, 5});  // columns 0 and 2 with a clean cell between
  const TRects restored = Restore(g);
  EXPECT_EQ(restored, (TRects{{0, 0, 20, 20}, {40, 0, 60, 20}}));
  EXPECT_EQ(g.Cell(1, 0), 1);
  EXPECT_EQ(g.Cell(3, 0), 1);
}

TEST(RedrawGrid, MarkAllCellsSetsTheValue) {
  TRedrawGrid g;
  g.MarkAllCells(1);
  EXPECT_EQ(Present(g).size(), 30u);
  EXPECT_TRUE(g.Clean());
}

}  // namespace
}  // namespace zv
