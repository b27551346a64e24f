// Painting a Classic level: brushes, regions, paint mode, moving the drawing, undo and redo,
// the parameters' units.
#include <gtest/gtest.h>

#include "editor/edit_history.h"
#include "editor/level_painting.h"
#include "editor/level_parameters.h"
#include "game/geometry/frag_numbers.h"
#include "tests/game/geometry/test_geometry.h"

namespace zv {
namespace {

// Puts a brush of the type with its corner on the cell's corner; true when it added frags.
bool Brush(TLevel& level, const std::string& type, int32_t row, int32_t column, int32_t region) {
  const TGeometry& g = test::ShippedGeometry();
  const TFitResult fit = BrushFit(g, level, FishkaTypeByName(g.FishkaTypes, type), FragCellCorner(FragNumber(row, column, 0)));
  return fit.Fits && AddFragsToLevel(level, fit.Placement, region) > 0;
}

TEST(LevelPainting, BrushesAddTheirFragsWithTheRegionAndNeverTwice) {
  TLevel level;
  ASSERT_TRUE(Brush(level, "Sqr1", 2, 3, 4));
  EXPECT_EQ(level.Frags, (TIntegers{FragNumber(2, 3, 0), FragNumber(2, 3, 1), FragNumber(2, 3, 2), FragNumber(2, 3, 3)}));
  EXPECT_EQ(level.FragZones, (TIntegers{4, 4, 4, 4}));
  // The cell is taken: the same brush does not fit there again.
  EXPECT_FALSE(Brush(level, "Sqr1", 2, 3, 5));
  // A triangle beside it goes in with its own region and the list stays sorted.
  ASSERT_TRUE(Brush(level, "Tri1", 2, 2, 7));
  EXPECT_EQ(level.Frags.size(), 5u);
  EXPECT_TRUE(std::is_sorted(level.Frags.begin(), level.Frags.end()));
  EXPECT_EQ(level.FragZones[static_cast<size_t>(LevelFragIndex(level, level.Frags.front()))], 7);
  EXPECT_EQ(level.FragOwner, TIntegers(5, -1));
  EXPECT_EQ(level.FragZonesCopy, level.FragZones);
}

TEST(LevelPainting, PaintModeRecoloursOnlyTheConnectedGroupOfOneRegion) {
  TLevel level;
  ASSERT_TRUE(Brush(level, "Sqr1", 1, 1, 0));
  ASSERT_TRUE(Brush(level, "Sqr1", 1, 2, 0));
  ASSERT_TRUE(Brush(level, "Sqr1", 1, 3, 1));
  ASSERT_TRUE(Brush(level, "Sqr1", 1, 5, 0));  // apart from the others
  EXPECT_TRUE(PaintConnectedRegion(level, FragNumber(1, 1, 2), 9));
  for (size_t i = 0; i < level.Frags.size(); ++i) {
    const int32_t column = FragColumn(level.Frags[i]);
    const int32_t expected = column <= 2 ? 9 : column == 3 ? 1 : 0;
    EXPECT_EQ(level.FragZones[i], expected) << "frag " << level.Frags[i];
  }
  // A frag outside the level, or the same colour again, changes nothing.
  const TIntegers before = level.FragZones;
  EXPECT_FALSE(PaintConnectedRegion(level, FragNumber(6, 6, 0), 3));
  EXPECT_FALSE(PaintConnectedRegion(level, FragNumber(1, 1, 0), 9));
  EXPECT_EQ(level.FragZones, before);
}

TEST(LevelPainting, CtrlArrowsMoveTheDrawingRoundTheEditorBoard) {
  struct TCase {
    int32_t Frag, Delta, Expected;
  } cases[] = {{1359, 4, 3}, {50, -92, 1318}, {0, -4, 1356}, {100, 92, 192}};
  for (const TCase& c : cases) {
    TLevel level;
    AddFragsToLevel(level, {c.Frag}, 2);
    ShiftPaintedLevel(level, c.Delta);
    EXPECT_EQ(level.Frags, (TIntegers{c.Expected})) << c.Frag << " by " << c.Delta;
    EXPECT_EQ(level.FragZones, (TIntegers{2}));
  }
}

TEST(LevelPainting, ClearAndFlat) {
  TLevel level;
  ASSERT_TRUE(Brush(level, "Sqr1", 0, 0, 3));
  ASSERT_TRUE(Brush(level, "Sqr1", 0, 1, 6));
  FlattenRegions(level);
  EXPECT_EQ(level.FragZones, TIntegers(8, 0));
  ClearPaintedLevel(level);
  EXPECT_TRUE(level.Frags.empty());
  EXPECT_TRUE(level.FragZones.empty());
}

TEST(EditHistory, UndoesAndRedoesMoreThanAHundredSteps) {
  TLevel level;
  TEditHistory history;
  constexpr int kSteps = 150;
  for (int i = 0; i < kSteps; ++i) {
    history.Record(level);
    AddFragsToLevel(level, {i * 4}, i % kEditorRegions);
  }
  EXPECT_EQ(level.Frags.size(), static_cast<size_t>(kSteps));
  for (int i = 0; i < kSteps; ++i) ASSERT_TRUE(history.Undo(level)) << i;
  EXPECT_TRUE(level.Frags.empty());
  EXPECT_FALSE(history.Undo(level));
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(history.Redo(level));
  EXPECT_EQ(level.Frags.size(), 100u);
  // A new step after undoing forgets what could be redone.
  history.Record(level);
  ClearPaintedLevel(level);
  EXPECT_FALSE(history.CanRedo());
  ASSERT_TRUE(history.Undo(level));
  EXPECT_EQ(level.Frags.size(), 100u);
}

TEST(EditHistory, KeepsAtMostItsStepsDroppingTheOldest) {
  TLevel level;
  TEditHistory history;
  for (size_t i = 0; i < kEditHistorySteps + 20; ++i) {
    history.Record(level);
    AddFragsToLevel(level, {static_cast<int32_t>(i) * 4}, 0);
  }
  EXPECT_EQ(history.UndoSteps(), kEditHistorySteps);
  while (history.Undo(level)) {
  }
  EXPECT_EQ(level.Frags.size(), 20u);
}

TEST(LevelParameters, SlidersShowSecondsAndPercent) {
  TLevel level;
  level.TrackSpeed = 120;
  level.AddFishka = 2000;
  level.DropSection = 5000;
  level.TimerLose = 15000;
  level.TimeBonusFishka = 0.12;
  level.TimeShadowFishka = 0.05;
  EXPECT_EQ(ParameterPositions(level), (TParameterPositions{120, 2, 5, 15, 12, 5}));
  ApplyParameterPositions(level, {80, 5, 70, 30, 37, 0});
  EXPECT_EQ(level.TrackSpeed, 80);
  EXPECT_EQ(level.AddFishka, 5000);
  EXPECT_EQ(level.DropSection, 65535);  // 70 s does not fit the 16-bit timer: kept at its top
  EXPECT_EQ(level.TimerLose, 30000);
  EXPECT_DOUBLE_EQ(level.TimeBonusFishka, 0.37);
  EXPECT_DOUBLE_EQ(level.TimeShadowFishka, 0.0);
}

}  // namespace
}  // namespace zv
