// Levels the editor saves come back as they were painted; the bot's check tells a level that
// can be won from one that cannot.
#include <gtest/gtest.h>

#include "editor/level_check.h"
#include "editor/level_painting.h"
#include "editor/level_store.h"
#include "game/geometry/frag_numbers.h"
#include "game/levels/level_files.h"
#include "game/packs/level_pack_store.h"
#include "tests/game/geometry/test_geometry.h"

namespace zv {
namespace {

// A small Classic level of whole cells in three regions, with pieces that fill it.
TLevel PaintedLevel() {
  const TGeometry& g = test::ShippedGeometry();
  TLevel level;
  level.Kind = kLevelClassic;
  level.TrackSpeed = 100;
  level.AddFishka = 2000;
  level.DropSection = 5000;
  level.TimerLose = 30000;
  level.TimeBonusFishka = 0.1;
  level.PictureName = "LevelBack1.jpg";
  level.PictureInFolder = 1;
  level.Music = "zorvane-meadow.xm";
  level.GridAlpha = 60;
  level.FishkaWeights.assign(g.FishkaTypes.size(), 0);
  level.FishkaWeights[static_cast<size_t>(FishkaTypeByName(g.FishkaTypes, "Sqr1"))] = 5;
  for (int32_t row = 3; row < 5; ++row)
    for (int32_t column = 4; column < 9; ++column) {
      TIntegers cell;
      for (int32_t kind = 0; kind < 4; ++kind) cell.push_back(FragNumber(row, column, kind));
      AddFragsToLevel(level, cell, column / 3);
    }
  return level;
}

TEST(LevelStore, ALevelSavedInAPackLoadsBackAsPainted) {
  test::TTempFolder folder("editor_store");
  const TGeometry& g = test::ShippedGeometry();
  const auto packs = folder.Path() / "levelspacks";
  std::string error;
  ASSERT_TRUE(EnsureOwnPack(packs, kOwnPackName, "Ann", error)) << error;
  // Made once: a second call finds it.
  ASSERT_TRUE(EnsureOwnPack(packs, kOwnPackName, "Ann", error)) << error;
  auto store = OpenPackStore(packs, kOwnPackName, g, error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->Mode(), kModeClassic);
  TLevel painted = PaintedLevel();
  ASSERT_TRUE(store->Save("Lantern", painted, error)) << error;
  ASSERT_TRUE(store->Save("Second", painted, error)) << error;
  EXPECT_EQ(store->LevelNames(), (t_Strings{"Lantern", "Second"}));

  TLevel loaded;
  ASSERT_TRUE(store->Load("Lantern", loaded, error)) << error;
  EXPECT_EQ(loaded.Frags, painted.Frags);
  EXPECT_EQ(loaded.FragZones, painted.FragZones);
  EXPECT_EQ(loaded.Kind, kLevelClassic);
  EXPECT_EQ(loaded.TrackSpeed, painted.TrackSpeed);
  EXPECT_EQ(loaded.AddFishka, painted.AddFishka);
  EXPECT_EQ(loaded.TimerLose, painted.TimerLose);
  EXPECT_EQ(loaded.DropSection, painted.DropSection);
  EXPECT_DOUBLE_EQ(loaded.TimeBonusFishka, painted.TimeBonusFishka);
  EXPECT_EQ(loaded.FishkaWeights, painted.FishkaWeights);
  EXPECT_EQ(loaded.PictureName, painted.PictureName);
  EXPECT_EQ(loaded.Music, painted.Music);

  // What the test play and the check use is the same level.
  TLevel asSaved;
  ASSERT_TRUE(LevelAsSaved(painted, g, kModeClassic, false, asSaved, error)) << error;
  EXPECT_EQ(asSaved.Frags, loaded.Frags);
  EXPECT_EQ(asSaved.FragZones, loaded.FragZones);

  ASSERT_TRUE(store->Delete("Lantern", error)) << error;
  EXPECT_EQ(store->LevelNames(), (t_Strings{"Second"}));
  EXPECT_FALSE(store->Load("Lantern", loaded, error));
}

// A Stacker column laid stroke by stroke: each stroke is a zone of its own, at the foot of
// the 90-row board, far below the Classic board's rows.
TEST(LevelStore, AStackerColumnSavedInAPackLoadsBackAsLaid) {
  test::TTempFolder folder("editor_stack");
  const TGeometry& g = test::ShippedGeometry();
  std::string error;
  ASSERT_TRUE(CreateLevelPack(folder.Path(), "Tower", kPackStacker, "Ann", 739963, error)) << error;
  auto store = OpenPackStore(folder.Path(), "Tower", g, error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->Mode(), kModeStacker);

  TLevel laid = PaintedLevel();
  ClearPaintedLevel(laid);
  laid.Kind = kLevelStacker;
  EXPECT_EQ(NextZoneNumber(laid), 0);
  // Two rows of three cells, then a single triangle on top: three zones.
  const struct { int32_t Row, FirstColumn, Columns; } strokes[] = {{89, 5, 3}, {88, 6, 3}};
  for (const auto& stroke : strokes) {
    TIntegers frags;
    for (int32_t c = 0; c < stroke.Columns; ++c)
      for (int32_t kind = 0; kind < kFragsPerCell; ++kind) frags.push_back(FragNumber(stroke.Row, stroke.FirstColumn + c, kind));
    const int32_t zone = NextZoneNumber(laid);
    StartStackerZone(laid, zone, 4);
    EXPECT_EQ(AddFragsToLevel(laid, frags, zone), 12);
    AnchorStackerZones(laid);
  }
  StartStackerZone(laid, 2, 9);
  EXPECT_EQ(AddFragsToLevel(laid, {FragNumber(87, 7, kFragBottom)}, 2), 1);
  AnchorStackerZones(laid);
  EXPECT_EQ(NextZoneNumber(laid), 3);
  EXPECT_EQ(laid.Zons[1].FFrag, FragNumber(88, 6, kFragTop));
  EXPECT_EQ(laid.Zons[1].Y, 88 * kCellSize);

  ASSERT_TRUE(store->Save("Column", laid, error)) << error;
  TLevel loaded;
  ASSERT_TRUE(store->Load("Column", loaded, error)) << error;
  EXPECT_EQ(loaded.Kind, kLevelStacker);
  EXPECT_EQ(loaded.Frags, laid.Frags);
  EXPECT_EQ(loaded.FragZones, laid.FragZones);
  ASSERT_EQ(loaded.Zons.size(), 3U);
  for (size_t z = 0; z < 3; ++z) {
    EXPECT_EQ(loaded.Zons[z].FFrag, laid.Zons[z].FFrag) << z;
    EXPECT_EQ(loaded.Zons[z].X, laid.Zons[z].X) << z;
    EXPECT_EQ(loaded.Zons[z].Y, laid.Zons[z].Y) << z;
    EXPECT_EQ(loaded.Zons[z].FragImage, laid.Zons[z].FragImage) << z;
  }
  EXPECT_EQ(loaded.TrackSpeed, laid.TrackSpeed);
  EXPECT_EQ(loaded.AddFishka, laid.AddFishka);
  EXPECT_EQ(loaded.FishkaWeights, laid.FishkaWeights);
  EXPECT_EQ(loaded.PictureName, laid.PictureName);

  // The test play plays the same column.
  TLevel asSaved;
  ASSERT_TRUE(LevelAsSaved(laid, g, kModeStacker, false, asSaved, error)) << error;
  EXPECT_EQ(asSaved.Frags, loaded.Frags);
  EXPECT_EQ(asSaved.FragZones, loaded.FragZones);
}

TEST(LevelStore, NamesThePackCannotHoldAreRefused) {
  test::TTempFolder folder("editor_names");
  std::string error;
  ASSERT_TRUE(EnsureOwnPack(folder.Path(), "p", "Ann", error)) << error;
  auto store = OpenPackStore(folder.Path(), "p", test::ShippedGeometry(), error);
  ASSERT_NE(store, nullptr) << error;
  TLevel level = PaintedLevel();
  for (const std::string& name : t_Strings{"", "a\"b", "<x>", "tab\there", std::string(65, 'a')}) {
    EXPECT_FALSE(store->Save(name, level, error)) << name;
  }
  EXPECT_TRUE(store->LevelNames().empty());
  // A pack that is not there is not made up.
  EXPECT_EQ(OpenPackStore(folder.Path(), "missing", test::ShippedGeometry(), error), nullptr);
  EXPECT_TRUE(IsSafeLevelName("Level zero"));
  EXPECT_TRUE(IsSafeLevelName("Уровень 1"));
}

TEST(LevelCheck, TheBotWinsAPaintedLevelAndGivesUpOnOneWithoutPieces) {
  const TGeometry& g = test::ShippedGeometry();
  TLevel level;
  std::string error;
  ASSERT_TRUE(LevelAsSaved(PaintedLevel(), g, kModeClassic, true, level, error)) << error;
  TLevelCheck check(g, level, 1);
  int frames = 0;
  int32_t lastProgress = 0;
  while (check.Step()) {
    EXPECT_GE(check.Progress(), lastProgress);
    lastProgress = check.Progress();
    ASSERT_LT(++frames, 2000);
  }
  EXPECT_TRUE(check.Won()) << check.Result().Reason;
  EXPECT_EQ(check.Progress(), 100);

  // No piece can ever come: the check ends, lost or given up, and says so.
  TLevel empty = level;
  empty.FishkaWeights.assign(g.FishkaTypes.size(), 0);
  TLevelCheck hopeless(g, empty, 1);
  while (hopeless.Step()) {
  }
  EXPECT_FALSE(hopeless.Won());
  EXPECT_FALSE(hopeless.Result().Reason.empty());
}

}  // namespace
}  // namespace zv
