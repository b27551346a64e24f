// The fit rules: every rotation of every piece type fits its own shape and snaps there from
// up to 17 pixels away; the placement search; the free regions; the cutting table derived
// from the piece set.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/geometry/board_transform.h"
#include "game/play/board/fit_test.h"
#include "game/play/board/free_regions.h"
#include "game/play/stacker/stacker.h"
#include "tests/game/play/play_fixtures.h"

namespace zv::test {
namespace {

constexpr int32_t kRow = 10, kColumn = 10;

// The frags of a type laid with its first frag in cell (kRow, kColumn).
TIntegers ShapeAt(const TFishkaType& t, int32_t row = kRow, int32_t column = kColumn) {
  TIntegers frags;
  const int32_t first = FragNumber(row, column, t.Frags[0].Kind);
  for (const TFishkaFrag& f : t.Frags) frags.push_back(first + f.FragOffset);
  return frags;
}

// A level holding exactly the frags, all in zone 0.
TLevel LevelOf(const TIntegers& frags) {
  TLevel level = MakeLevel({}, {{"Sqr1", 1}});
  for (int32_t f : frags) {
    level.Frags.push_back(f);
    level.FragZones.push_back(0);
    level.FragOwner.push_back(-1);
  }
  return level;
}

TFishka PieceAt(TPlayHarness& h, int32_t type, TPoint boardCorner) {
  TFishka f;
  f.FishkaType = type;
  SizeFishkaToPicture(h.Session, f);
  const TPoint screen = BoardToScreen(boardCorner, {h.Level.DeltaX, h.Level.DeltaY, h.Level.CurrentY});
  f.X = screen.X;
  f.Y = screen.Y;
  return f;
}

TEST(PlacementSearch, EveryRotationFitsItsOwnShapeAndNoOtherRotationDoes) {
  const TGeometry& g = ShippedGeometry();
  auto h = StartedHarness(MakeLevel({{1, 1, 0}}, {{"Sqr1", 1}}));
  for (size_t t = 0; t < g.FishkaTypes.size(); ++t) {
    const TFishkaType& type = g.FishkaTypes[t];
    SCOPED_TRACE(type.Name);
    const TIntegers shape = ShapeAt(type);
    TIntegers placement;
    ASSERT_TRUE(CanPutFishkaOnLocation(h->Session, shape, static_cast<int32_t>(t), false, placement));
    EXPECT_EQ(placement, shape);
    // Another rotation of the same piece covers other frags (unless it is the same shape).
    const int32_t next = NextRotation(g.FishkaTypes, static_cast<int32_t>(t));
    TIntegers nextShape = ShapeAt(g.FishkaTypes[next]);
    TIntegers sortedShape = shape;
    std::sort(nextShape.begin(), nextShape.end());
    std::sort(sortedShape.begin(), sortedShape.end());
    if (nextShape != sortedShape) {
      TIntegers other;
      EXPECT_FALSE(CanPutFishkaOnLocation(h->Session, shape, next, false, other)) << g.FishkaTypes[next].Name;
    }
  }
}

TEST(PlacementSearch, SearchesFromTheLastFragAndNeedsEveryFrag) {
  auto h = StartedHarness(MakeLevel({{1, 1, 0}}, {{"Sqr1", 1}}));
  const int32_t sqr = TypeNamed("Sqr1");
  TIntegers region = CellFrags(5, 5);
  for (int32_t f : CellFrags(5, 6)) region.push_back(f);
  TIntegers placement;
  ASSERT_TRUE(CanPutFishkaOnLocation(h->Session, region, sqr, false, placement));
  EXPECT_EQ(placement, CellFrags(5, 6));  // the last cell's top frag is found first
  region.pop_back();                      // (5,6) loses its left frag
  ASSERT_TRUE(CanPutFishkaOnLocation(h->Session, region, sqr, false, placement));
  EXPECT_EQ(placement, CellFrags(5, 5));
  TIntegers three(region.begin(), region.begin() + 3);
  EXPECT_FALSE(CanPutFishkaOnLocation(h->Session, three, sqr, false, placement));
  EXPECT_TRUE(placement.empty());
  // A type outside the table and frags off the board find nothing and do not fail.
  EXPECT_FALSE(CanPutFishkaOnLocation(h->Session, region, 9999, false, placement));
  EXPECT_FALSE(CanPutFishkaOnLocation(h->Session, {-4, 8280, 99999}, sqr, false, placement));
  EXPECT_TRUE(h->Host.LogLines.empty());
}

TEST(PlacementSearch, StackerTopKeepsPiecesBelowTheVisibleTop) {
  TLevel level = MakeStackerLevel({{{75, 3}, {76, 3}}}, {{"Sqr1", 1}});
  auto h = StartedHarness(level);
  ASSERT_EQ(h->Level.CurrentY, -2660);  // row 76 is the first row on the screen
  const int32_t rect2 = TypeNamed("Rect2");  // two cells, one above the other
  TIntegers region = CellFrags(75, 3);
  for (int32_t f : CellFrags(76, 3)) region.push_back(f);
  TIntegers placement;
  EXPECT_TRUE(CanPutFishkaOnLocation(h->Session, region, rect2, false, placement));
  EXPECT_FALSE(CanPutFishkaOnLocation(h->Session, region, rect2, true, placement));
  EXPECT_TRUE(CanPutFishkaOnLocation(h->Session, region, TypeNamed("Sqr1"), true, placement));
  EXPECT_EQ(placement, CellFrags(76, 3));
}

TEST(FitTest, EveryTypeSnapsToItsPlaceAndReportsItsFrags) {
  const TGeometry& g = ShippedGeometry();
  for (size_t t = 0; t < g.FishkaTypes.size(); ++t) {
    const TFishkaType& type = g.FishkaTypes[t];
    SCOPED_TRACE(type.Name);
    const TIntegers shape = ShapeAt(type);
    auto h = StartedHarness(LevelOf(shape));
    const TPoint corner = PlacedFishkaCorner(g, type, shape);
    for (TPoint off : {TPoint{0, 0}, TPoint{17, 0}, TPoint{-17, 0}, TPoint{0, 17}, TPoint{12, -12}}) {
      const TFitResult r = FishkaAtLevel(h->Session, PieceAt(*h, static_cast<int32_t>(t),
                                                            {corner.X + off.X, corner.Y + off.Y}));
      EXPECT_TRUE(r.Fits) << off.X << "," << off.Y;
      EXPECT_EQ(r.Placement, shape);
      EXPECT_EQ(r.Position, corner);
    }
    // 13 + 13 pixels off is 18 away: nothing there matches.
    EXPECT_FALSE(FishkaAtLevel(h->Session, PieceAt(*h, static_cast<int32_t>(t),
                                                   {corner.X + 13, corner.Y + 13})).Fits);
  }
}

TEST(FitTest, EighteenPixelsOffMatchesTheNeighbourCellInstead) {
  const int32_t sqr = TypeNamed("Sqr1");
  const TIntegers cell = CellFrags(4, 4);
  auto lone = StartedHarness(LevelOf(cell));
  const TPoint corner{4 * 35, 4 * 35};
  EXPECT_TRUE(FishkaAtLevel(lone->Session, PieceAt(*lone, sqr, {corner.X + 17, corner.Y})).Fits);
  EXPECT_FALSE(FishkaAtLevel(lone->Session, PieceAt(*lone, sqr, {corner.X + 18, corner.Y})).Fits);
  TIntegers two = cell;
  for (int32_t f : CellFrags(4, 5)) two.push_back(f);
  auto pair = StartedHarness(LevelOf(two));
  const TFitResult r = FishkaAtLevel(pair->Session, PieceAt(*pair, sqr, {corner.X + 18, corner.Y}));
  ASSERT_TRUE(r.Fits);
  EXPECT_EQ(r.Placement, CellFrags(4, 5));
  EXPECT_EQ(r.Position, (TPoint{5 * 35, 4 * 35}));
}

TEST(FitTest, OccupiedOrMissingFragsRefuseThePiece) {
  const int32_t rect1 = TypeNamed("Rect1");
  TIntegers two = CellFrags(4, 4);
  for (int32_t f : CellFrags(4, 5)) two.push_back(f);
  auto h = StartedHarness(LevelOf(two));
  const TPoint corner{4 * 35, 4 * 35};
  EXPECT_TRUE(FishkaAtLevel(h->Session, PieceAt(*h, rect1, corner)).Fits);
  h->Level.FragOwner[5] = 0;  // a frag of cell (4,5) has a piece on it
  EXPECT_FALSE(FishkaAtLevel(h->Session, PieceAt(*h, rect1, corner)).Fits);
  h->Level.FragOwner[5] = -1;
  EXPECT_FALSE(FishkaAtLevel(h->Session, PieceAt(*h, rect1, {corner.X + 35, corner.Y})).Fits);
}

TEST(FreeRegions, FloodFillSplitsByEdgesAndSkipsCoveredFrags) {
  // Cells (2,2), (2,3) touch; (2,6) stands alone; (3,6) below it touches it.
  TLevel level = MakeLevel({{2, 2, 0}, {2, 3, 0}, {2, 6, 1}, {3, 6, 1}, {6, 6, 2}}, {{"Sqr1", 1}});
  auto h = StartedHarness(level);
  const TLocations& l = h->Game.Locations;
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].Count, 8);
  EXPECT_EQ(l[0].Frags.front(), FragNumber(2, 2, 0));
  EXPECT_EQ(l[0].TopY, 2 * 35);
  EXPECT_EQ(l[1].Count, 8);
  EXPECT_EQ(l[2].Count, 4);
  EXPECT_EQ(h->Play.BiggestLocation, 8);
  // Cover the right triangle of (2,2) and the left one of (2,3): the edge between the cells
  // is gone and each cell keeps three frags of its own.
  h->Level.FragOwner[1] = 0;
  h->Level.FragOwner[7] = 0;
  BuildLocations(h->Session);
  ASSERT_EQ(h->Game.Locations.size(), 4u);
  EXPECT_EQ(h->Game.Locations[0].Frags,
            (TIntegers{FragNumber(2, 2, 0), FragNumber(2, 2, 3), FragNumber(2, 2, 2)}));
  EXPECT_EQ(h->Game.Locations[1].Count, 3);
  // Every frag covered: no regions and BiggestLocation -1.
  std::fill(h->Level.FragOwner.begin(), h->Level.FragOwner.end(), 0);
  BuildLocations(h->Session);
  EXPECT_TRUE(h->Game.Locations.empty());
  EXPECT_EQ(h->Play.BiggestLocation, -1);
}

TEST(CutTable, IsDerivedFromThePieceSet) {
  const TGeometry& g = ShippedGeometry();
  const TCutTable table = BuildCutTable(g.FishkaTypes);
  EXPECT_EQ(table.FirstTry, TypeNamed("Sqr1"));
  ASSERT_EQ(table.Sizes, (std::vector<int32_t>{6, 4, 2}));
  for (size_t k = 0; k < table.Sizes.size(); ++k) {
    EXPECT_FALSE(table.TypesBySize[k].empty()) << "no type of " << table.Sizes[k] << " frags";
    for (int32_t t : table.TypesBySize[k]) EXPECT_EQ(g.FishkaTypes[t].FragsCount, table.Sizes[k]);
  }
  for (int32_t kind = 0; kind < 4; ++kind) {
    ASSERT_GE(table.Tri[kind], 0);
    EXPECT_EQ(g.FishkaTypes[table.Tri[kind]].Name, "Tri" + std::to_string(kind + 1));
    EXPECT_EQ(g.FishkaTypes[table.Tri[kind]].Frags[0].Kind, kind);
  }
  // The correction takes a placement's first anchor to where the fit test snaps the piece.
  ASSERT_EQ(table.Corrections.size(), g.FishkaTypes.size());
  int32_t corrected = 0;
  for (size_t t = 0; t < g.FishkaTypes.size(); ++t) {
    const TIntegers shape = ShapeAt(g.FishkaTypes[t]);
    TPoint anchor;
    ASSERT_TRUE(FragAnchor(g, shape[0], anchor));
    const TPoint fixed{anchor.X + table.Corrections[t].X, anchor.Y + table.Corrections[t].Y};
    EXPECT_EQ(fixed, PlacedFishkaCorner(g, g.FishkaTypes[t], shape)) << g.FishkaTypes[t].Name;
    if (table.Corrections[t] != TPoint{}) ++corrected;
  }
  EXPECT_GT(corrected, 0);  // some first frags are not at the piece's corner
}

TEST(CutTable, ASetWithoutTheNamedTypesSkipsThem) {
  TGeometry g;
  std::string error;
  ASSERT_TRUE(BuildGeometry("piece Bar: 0,0:TRBL 0,1:TRBL\n", g, error)) << error;
  const TCutTable table = BuildCutTable(g.FishkaTypes);
  EXPECT_EQ(table.FirstTry, -1);
  EXPECT_EQ(table.Tri, (std::array<int32_t, 4>{-1, -1, -1, -1}));
  EXPECT_TRUE(table.TypesBySize[0].empty());
}

}  // namespace
}  // namespace zv::test
