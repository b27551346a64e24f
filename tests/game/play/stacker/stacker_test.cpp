// Stacker: zones fall row by row until blocked, completed zones vanish with their pieces,
// pieces across zones that part are cut, and falling zones land after their fall.
#include <gtest/gtest.h>

#include "game/play/stacker/stacker.h"
#include "tests/game/play/play_fixtures.h"

namespace zv::test {
namespace {

using TZoneCells = std::vector<std::pair<int32_t, int32_t>>;

std::unique_ptr<TPlayHarness> Stacker(const std::vector<TZoneCells>& zones) {
  TLevel level = MakeStackerLevel(zones, {{"Sqr1", 1}, {"Rect1", 1}});
  level.TrackSpeed = 0;
  level.AddFishka = 1000000;
  return StartedHarness(level);
}

TIntegers Cells(const TZoneCells& cells) {
  TIntegers frags;
  for (const auto& [row, column] : cells)
    for (int32_t f : CellFrags(row, column)) frags.push_back(f);
  return frags;
}

int32_t OwnerOf(const TPlayHarness& h, int32_t frag) {
  const int32_t i = LevelFragIndex(h.Level, frag);
  return i < 0 ? -2 : h.Level.FragOwner[i];
}

TEST(Gravity, AFloatingZoneFallsUntilItRestsOnAnother) {
  auto h = Stacker({{{89, 2}, {89, 3}, {89, 4}}, {{86, 4}}, {{80, 10}}});
  // Zone 1 rests on the floor two rows lower; zone 2 falls to the board's last row.
  EXPECT_EQ(h->Level.ZonesStatus[1].Frags, CellFrags(88, 4));
  EXPECT_EQ(h->Level.ZonesStatus[1].Bottom, CellFrags(88, 4));
  EXPECT_EQ(h->Level.ZonesStatus[2].Frags, CellFrags(89, 10));
  EXPECT_EQ(h->Level.ZonesStatus[0].Frags, Cells({{89, 2}, {89, 3}, {89, 4}}));
  const TZon& z = h->Level.Zons[1];
  EXPECT_EQ(z.State, kZonWaitingToFall);
  EXPECT_DOUBLE_EQ(z.FallY, 86 * 35 + 70);
  EXPECT_DOUBLE_EQ(z.FallFromY, 86 * 35);
  EXPECT_EQ(z.FFrag, FragNumber(88, 4, 0));
  EXPECT_GT(z.FallStart, h->Now());
  for (int32_t f : CellFrags(88, 4)) EXPECT_GE(LevelFragIndex(h->Level, f), 0);
  for (int32_t f : CellFrags(86, 4)) EXPECT_EQ(LevelFragIndex(h->Level, f), -1);
  EXPECT_EQ(h->Level.Zons[2].FallY, 89 * 35);

  // The fall itself: it waits, then accelerates and lands with a click.
  h->Advance(5000);
  EXPECT_EQ(h->Level.Zons[1].State, kZonResting);
  EXPECT_DOUBLE_EQ(h->Level.Zons[1].Y, 88 * 35);
  EXPECT_EQ(h->Level.Zons[2].State, kZonResting);
  EXPECT_EQ(h->Host.SoundCount("Click"), 2);
}

TEST(Gravity, BlockingRulesOfTheBottomFrags) {
  std::vector<int32_t> zoneAt(kFragCount, -1);
  auto set = [&](int32_t row, int32_t column, int32_t kind, int32_t zone) {
    zoneAt[FragNumber(row, column, kind)] = zone;
  };
  set(10, 5, kFragBottom, 2);   // another zone in the cell of a top triangle
  set(21, 5, kFragLeft, 2);     // another zone in the cell below a bottom triangle
  set(30, 5, kFragBottom, 2);   // beside a right triangle: not in its way
  set(41, 5, kFragRight, 2);    // the frag directly below a right triangle
  set(50, 5, kFragBottom, 1);   // the zone's own triangle beside its top triangle
  struct TCase {
    int32_t Frag;
    bool Blocked;
  };
  const TCase cases[] = {
      {FragNumber(10, 5, kFragTop), true},     {FragNumber(20, 5, kFragBottom), true},
      {FragNumber(30, 5, kFragRight), false},  {FragNumber(40, 5, kFragRight), true},
      {FragNumber(50, 5, kFragTop), false},    {FragNumber(88, 5, kFragLeft), false},
      {FragNumber(89, 5, kFragLeft), true},    {FragNumber(89, 22, kFragLeft), true},
  };
  for (const TCase& c : cases) EXPECT_EQ(BottomFragBlocked(zoneAt, c.Frag, 1), c.Blocked) << c.Frag;
}

TEST(Vanishing, APieceHalfOnTheVanishingZoneKeepsOnlyTheRestingHalf) {
  auto h = Stacker({{{89, 2}, {89, 3}}, {{89, 4}, {89, 5}}});
  AddTrayPiece(*h, "Rect1", 100);
  AddTrayPiece(*h, "Sqr1", 300);
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Rect1", Cells({{89, 3}, {89, 4}})));
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Sqr1", CellFrags(89, 2)));
  // Zone 0 is complete: it vanishes, its frags leave the level, the Sqr1 on it goes, and the
  // Rect1 becomes a Sqr1 on zone 1's cell.
  EXPECT_EQ(h->Host.SoundCount("ZonStackerComplete"), 1);
  EXPECT_EQ(h->Level.Zons[0].State, kZonGone);
  EXPECT_TRUE(h->Level.ZonesStatus[0].Frags.empty());
  EXPECT_EQ(h->Level.ZonesStatus[0].FragsCount, 0);
  EXPECT_EQ(h->Level.Frags, Cells({{89, 4}, {89, 5}}));
  ASSERT_EQ(h->Play.Fishkas.size(), 1u);
  const TFishka& cut = h->Play.Fishkas[0];
  EXPECT_EQ(cut.FishkaType, TypeNamed("Sqr1"));
  EXPECT_EQ(cut.State, kFishkaOnBoard);
  EXPECT_EQ(cut.X, 4 * 35);
  EXPECT_EQ(cut.Y, 89 * 35);
  EXPECT_TRUE(cut.Scored);  // its parent's put-down score was paid
  for (int32_t f : CellFrags(89, 4)) EXPECT_EQ(OwnerOf(*h, f), 0);
  for (int32_t f : CellFrags(89, 5)) EXPECT_EQ(OwnerOf(*h, f), -1);
  EXPECT_EQ(h->Host.FadingPictures.size(), 4u);  // "ZZ" and "Z" for each of the two pieces
  EXPECT_FALSE(h->Level.AllZonesComplete);
  EXPECT_TRUE(h->Host.LogLines.empty());
}

TEST(Vanishing, AFallThatPartsAPieceCutsIt) {
  // Floor zones 0 (89,2..3) and 4 (89,4..5); zone 1 (88,2) and zone 2 (87..88,3) rest on
  // zone 0; zone 3 (87..88,4) rests on zone 4. A Rect1 lies across zones 2 and 3.
  auto h = Stacker({{{89, 2}, {89, 3}}, {{88, 2}}, {{87, 3}, {88, 3}}, {{87, 4}, {88, 4}},
                    {{89, 4}, {89, 5}}});
  for (const TZon& z : h->Level.Zons) ASSERT_EQ(z.State, kZonResting);
  AddTrayPiece(*h, "Rect1", 100);
  AddTrayPiece(*h, "Rect1", 300);
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Rect1", Cells({{88, 3}, {88, 4}})));
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Rect1", Cells({{89, 2}, {89, 3}})));
  // Zone 0 vanished; zones 1 and 2 fall a row; zone 3 stays.
  EXPECT_EQ(h->Level.Zons[0].State, kZonGone);
  EXPECT_EQ(h->Level.Zons[1].State, kZonWaitingToFall);
  EXPECT_EQ(h->Level.Zons[2].State, kZonWaitingToFall);
  EXPECT_EQ(h->Level.Zons[3].State, kZonResting);
  EXPECT_EQ(h->Level.ZonesStatus[2].Frags, Cells({{88, 3}, {89, 3}}));
  ASSERT_EQ(h->Play.Fishkas.size(), 2u);
  const TFishka& falling = h->Play.Fishkas[0];
  const TFishka& resting = h->Play.Fishkas[1];
  EXPECT_EQ(falling.FishkaType, TypeNamed("Sqr1"));
  EXPECT_EQ(falling.State, kFishkaFallingWithZon);
  EXPECT_EQ(falling.FallTargetY, 89 * 35);
  EXPECT_EQ(resting.FishkaType, TypeNamed("Sqr1"));
  EXPECT_EQ(resting.State, kFishkaOnBoard);
  for (int32_t f : CellFrags(89, 3)) EXPECT_EQ(OwnerOf(*h, f), 0);
  for (int32_t f : CellFrags(88, 4)) EXPECT_EQ(OwnerOf(*h, f), 1);
  for (int32_t f : CellFrags(88, 3)) EXPECT_EQ(OwnerOf(*h, f), -1);
  EXPECT_EQ(h->Level.Zons[2].Riders, (TIntegers{0}));
  h->Advance(4000);
  EXPECT_EQ(h->Level.Zons[2].State, kZonResting);
  EXPECT_EQ(h->Play.Fishkas[0].State, kFishkaOnBoard);
  EXPECT_EQ(h->Play.Fishkas[0].Y, 89 * 35);
  EXPECT_TRUE(h->Level.Zons[2].Riders.empty());
}

// A vanishing zone gets the parts of its animation, one after the other.
TEST(Vanishing, ACompletedZoneGetsItsVanishingParts) {
  auto h = Stacker({{{89, 2}}, {{89, 4}}});
  AddTrayPiece(*h, "Sqr1", 100);
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Sqr1", CellFrags(89, 2)));
  const TZon& z = h->Level.Zons[0];
  ASSERT_EQ(z.State, kZonGone);
  ASSERT_EQ(z.Parts.size(), 3u);
  EXPECT_LT(z.Parts[0].StartAt, z.Parts[1].StartAt);
  EXPECT_LT(z.Parts[1].StartAt, z.Parts[2].StartAt);
  EXPECT_NE(z.Parts[0].Angle, 0);
}

// The creature on top of the tower falls onto what is left under it when the zones beneath
// vanish, and lands with its sparkle.
TEST(Creature, FallsOntoWhatIsLeftUnderItAndLands) {
  TLevel level = MakeStackerLevel({{{88, 4}, {88, 5}}, {{89, 4}, {89, 5}}}, {{"Sqr1", 1}});
  level.TrackSpeed = 0;
  level.AddFishka = 1000000;
  level.Creature = "CreatureOwl.png";
  level.CreatureRect = {0, 0, 70, 35};
  TZon creature;
  creature.IsCreature = 1;
  creature.X = 4 * 35;
  creature.Y = 87 * 35;  // on zone 0
  creature.FragsCount = 1;
  level.Zons.push_back(creature);
  auto h = StartedHarness(level);
  const TZon& c = h->Level.Zons.back();
  ASSERT_TRUE(c.IsCreature);
  EXPECT_EQ(c.State, kZonResting);  // it sits on the tower
  // The floor zone is completed: zone 0 falls a row and the creature with it.
  AddTrayPiece(*h, "Sqr1", 100);
  AddTrayPiece(*h, "Sqr1", 300);
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Sqr1", CellFrags(89, 4)));
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Sqr1", CellFrags(89, 5)));
  ASSERT_EQ(h->Level.Zons[1].State, kZonGone);
  EXPECT_EQ(c.State, kZonWaitingToFall);
  EXPECT_EQ(c.FallY, 88 * 35);
  h->Advance(3000);
  EXPECT_EQ(c.State, kZonResting);
  EXPECT_EQ(c.Y, 88 * 35);
  EXPECT_GE(h->Host.EffectCount("efSparkleFishka.xml"), 1);
  // Zone 0 done too: nothing is left under it, it comes down to the floor.
  AddTrayPiece(*h, "Rect1", 100);
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Rect1", Cells({{89, 4}, {89, 5}})));
  // The level is won now; the falling zones still move while it finishes.
  for (int32_t t = 0; t < 200; ++t) h->Tick(h->Now() + 20);
  EXPECT_EQ(c.State, kZonResting);
  EXPECT_EQ(c.Y, 90 * 35 - 35);
}

TEST(Cutting, FragsNoPieceFitsBecomeSingleTriangles) {
  // One cell whose top and bottom triangles are zone 0 and whose sides are zone 1.
  TLevel level = MakeStackerLevel({}, {{"Sqr1", 1}});
  const TIntegers cell = CellFrags(89, 6);
  level.Frags = cell;
  level.FragZones = {0, 1, 0, 1};
  level.FragZonesCopy = level.FragZones;
  level.FragOwner.assign(4, -1);
  auto h = StartedHarness(level);
  TFishka sqr;
  sqr.FishkaType = TypeNamed("Sqr1");
  sqr.State = kFishkaOnBoard;
  h->Play.Fishkas.push_back(sqr);
  h->Level.FragOwner.assign(4, 0);
  PicesFishka(h->Session, 0, -1);
  ASSERT_EQ(h->Play.Fishkas.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const int32_t owner = h->Level.FragOwner[i];
    ASSERT_GE(owner, 0);
    const std::string name = ShippedGeometry().FishkaTypes[h->Play.Fishkas[owner].FishkaType].Name;
    EXPECT_EQ(name, "Tri" + std::to_string(FragKindOf(cell[i]) + 1));
  }
  // A piece wholly on one zone is not cut.
  TLevel whole = MakeStackerLevel({{{89, 2}}}, {{"Sqr1", 1}});
  auto w = StartedHarness(whole);
  w->Play.Fishkas.push_back(sqr);
  w->Level.FragOwner.assign(4, 0);
  w->Level.ZonesStatus[0].Complete = 0;
  PicesFishka(w->Session, 0, -1);
  EXPECT_EQ(w->Play.Fishkas.size(), 1u);
}

}  // namespace
}  // namespace zv::test
