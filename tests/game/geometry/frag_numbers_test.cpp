// Frag-number arithmetic, the neighbour table, frag centres and the board-to-screen
// transform.
#include "game/geometry/frag_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/geometry/board_transform.h"

namespace zv {
namespace {

TEST(FragNumbers, NumberKindRowColumn) {
  struct Case {
    int32_t frag, row, column, kind;
  };
  const Case cases[] = {
      {0, 0, 0, kFragTop},        // top triangle of the top-left cell
      {91, 0, 22, kFragLeft},     // left triangle of the last cell of the first row
      {92, 1, 0, kFragTop},       // first cell of the second row
      {5, 0, 1, kFragRight},
      {8279, 89, 22, kFragLeft},  // the last frag of the board
      {FragNumber(45, 11, 2), 45, 11, kFragBottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frag);
    EXPECT_EQ(FragNumber(c.row, c.column, c.kind), c.frag);
    EXPECT_EQ(FragRow(c.frag), c.row);
    EXPECT_EQ(FragColumn(c.frag), c.column);
    EXPECT_EQ(FragKindOf(c.frag), c.kind);
    EXPECT_TRUE(IsBoardFrag(c.frag));
  }
  EXPECT_EQ(kFragCount, 8280);
  EXPECT_FALSE(IsBoardFrag(-1));
  EXPECT_FALSE(IsBoardFrag(8280));
}

TEST(FragNumbers, EveryBoardFragRoundTrips) {
  for (int32_t f = 0; f < kFragCount; ++f)
    ASSERT_EQ(FragNumber(FragRow(f), FragColumn(f), FragKindOf(f)), f);
}

TEST(FragNumbers, KindOfRelativeNumbersIsTakenUpward) {
  EXPECT_EQ(FragKindOf(-1), kFragLeft);
  EXPECT_EQ(FragKindOf(-4), kFragTop);
  EXPECT_EQ(FragKindOf(-91), kFragRight);
  EXPECT_EQ(FragCellStart(-1), -4);
  EXPECT_EQ(FragCellStart(7), 4);
}

TEST(FragNumbers, OneRowDownStopsAtTheLastRow) {
  EXPECT_EQ(FragOneRowDown(0), 92);
  EXPECT_EQ(FragOneRowDown(FragNumber(88, 22, 3)), FragNumber(89, 22, 3));
  // The last row cannot move further: 8280 and beyond are outside the board.
  EXPECT_EQ(FragOneRowDown(FragNumber(89, 0, 0)), -1);
  EXPECT_EQ(FragOneRowDown(8188), -1);  // 8188 + 92 = 8280
  EXPECT_EQ(FragOneRowDown(8187), 8279);
  EXPECT_EQ(FragOneRowDown(-5), -1);
}

TEST(FragNeighbourTable, EveryKindAsTheTableGivesIt) {
  const int32_t cell = FragNumber(10, 5, 0);
  struct Case {
    int32_t frag;
    std::array<int32_t, 3> expected;
  };
  const Case cases[] = {
      {cell + 0, {cell - 90, cell + 1, cell + 3}},
      {cell + 1, {cell + 0, cell + 2, cell + 7}},
      {cell + 2, {cell + 1, cell + 3, cell + 92}},
      {cell + 3, {cell + 2, cell + 0, cell - 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frag);
    EXPECT_EQ(FragNeighbourTable(c.frag), c.expected);
    EXPECT_EQ(FragNeighbours(c.frag), c.expected);
  }
  // The named cells: top meets the bottom triangle of the cell above, and so on.
  EXPECT_EQ(cell - 90, FragNumber(9, 5, kFragBottom));
  EXPECT_EQ(cell + 7, FragNumber(10, 6, kFragLeft));
  EXPECT_EQ(cell + 92, FragNumber(11, 5, kFragTop));
  EXPECT_EQ(cell - 3, FragNumber(10, 4, kFragRight));
}

TEST(FragNeighbourTable, SharingAnEdgeGoesBothWays) {
  for (int32_t f = 0; f < kFragCount; ++f)
    for (int32_t n : FragNeighbours(f))
      if (n >= 0) {
        ASSERT_TRUE(AreFragNeighbours(n, f)) << f << " " << n;
      }
}

TEST(FragNeighbourTable, OffBoardNumbersAreDroppedAtTheBoardsEdges) {
  // First row: the top triangle has nothing above it.
  EXPECT_EQ(FragNeighbours(FragNumber(0, 7, kFragTop))[0], -1);
  // Last row: the bottom triangle has nothing below it.
  EXPECT_EQ(FragNeighbours(FragNumber(89, 7, kFragBottom))[2], -1);
  // Frag 3 (left triangle of cell 0) has no cell to its left.
  EXPECT_EQ(FragNeighbours(3)[2], -1);
  // The last frag's left neighbour is still on the board.
  EXPECT_EQ(FragNeighbours(8279)[2], 8273);
  // Numbers outside the board have no neighbours.
  EXPECT_EQ(FragNeighbours(-1), (std::array<int32_t, 3>{-1, -1, -1}));
  EXPECT_EQ(FragNeighbours(8280), (std::array<int32_t, 3>{-1, -1, -1}));
  EXPECT_FALSE(AreFragNeighbours(8279, 8285));
}

TEST(FragNeighbourTable, RowEndsRunOnIntoTheNextRow) {
  // The table runs on across a row's end: the right triangle of the last column meets the
  // left triangle of the next row's first cell, as the board drawing wraps rows. A level
  // whose frags stop short of the last column is not joined across rows.
  const int32_t lastRight = FragNumber(4, 22, kFragRight);
  EXPECT_EQ(FragNeighbourTable(lastRight)[2], FragNumber(5, 0, kFragLeft));
  EXPECT_EQ(FragNeighbourTable(FragNumber(5, 0, kFragLeft))[2], lastRight);
  // No frag other than a right triangle of column 22 reaches the next row sideways.
  for (int32_t f = 0; f < kFragCount; ++f) {
    for (int32_t n : FragNeighbours(f)) {
      if (n < 0 || FragRow(n) == FragRow(f)) continue;
      const bool vertical = (FragKindOf(f) == kFragTop && FragKindOf(n) == kFragBottom) ||
                            (FragKindOf(f) == kFragBottom && FragKindOf(n) == kFragTop);
      const bool rowEnd = (FragColumn(f) == 22 && FragKindOf(f) == kFragRight) ||
                          (FragColumn(f) == 0 && FragKindOf(f) == kFragLeft);
      ASSERT_TRUE(vertical || rowEnd) << f << " -> " << n;
      if (vertical) {
        ASSERT_EQ(FragColumn(n), FragColumn(f));
      }
    }
  }
}

TEST(FragCentres, ByKind) {
  EXPECT_EQ(FragCentreInCell(kFragTop), (TPoint{17, 9}));
  EXPECT_EQ(FragCentreInCell(kFragRight), (TPoint{26, 17}));
  EXPECT_EQ(FragCentreInCell(kFragBottom), (TPoint{17, 26}));
  EXPECT_EQ(FragCentreInCell(kFragLeft), (TPoint{9, 17}));
  EXPECT_EQ(FragCellCorner(FragNumber(2, 3, 1)), (TPoint{105, 70}));
  EXPECT_EQ(FragCentre(FragNumber(2, 3, 1)), (TPoint{131, 87}));
}

TEST(BoardTransform, AddsOriginInsetOffsetAndScroll) {
  const TBoardPlacement at{10, -20, 35};
  EXPECT_EQ(BoardToScreen({0, 0}, {}), (TPoint{91, 99}));
  EXPECT_EQ(BoardToScreen({35, 70}, at), (TPoint{35 + 85 + 6 + 10, 70 + 92 + 7 - 20 + 35}));
  for (TPoint p : {TPoint{0, 0}, TPoint{700, 500}, TPoint{-17, 3}})
    EXPECT_EQ(ScreenToBoard(BoardToScreen(p, at), at), p);
}

}  // namespace
}  // namespace zv
