// Bonus levels: falling zones placed apart, covered by pieces, lost at the bottom, and the
// level's clock.
#include <gtest/gtest.h>

#include <cmath>

#include "game/geometry/board_transform.h"
#include "game/play/board/fit_test.h"
#include "game/play/bonuses/bonus_level.h"
#include "tests/game/play/play_fixtures.h"

namespace zv::test {
namespace {

// Builds a bonus-mode level with no board cells, where pieces and zones never arrive on their own
// timer (1000000 ms) and zones fall at 30 pixels a second; the 40 in ZonesBonus is the gold that
// covering a zone pays in the covering test.
std::unique_ptr<TPlayHarness> BonusLevel(int32_t zonesCount = 3, int32_t seconds = 90) {
  TLevel level = MakeLevel({}, {{"Sqr1", 1}}, kLevelBonus);
  level.TrackSpeed = 0;
  level.AddFishka = 1000000;
  level.AddZona = 1000000;
  level.ZonesSpeed = 30;
  level.ZonesCount = zonesCount;
  level.TimerLevel = seconds * 1000;
  // One weight per piece type, all zero but Sqr1, so every random zone takes the Sqr1 shape of 35
  // by 35.
  level.ZonesWeights.assign(ShippedGeometry().FishkaTypes.size(), 0);
  level.ZonesWeights[TypeNamed("Sqr1")] = 1;
  auto h = StartedHarness(level);
  h->Game.Bonuses.ZonesBonus = {{40}, {1}, {0}, {"efZoneGold.xml"}};
  return h;
}

TEST(BonusLevel, StartsWithTheZonesToCoverAndNoSaveButton) {
  auto h = BonusLevel(6);
  EXPECT_EQ(h->Game.LevelMode, kModeBonusLevel);
  EXPECT_EQ(h->Level.ZonesLeft, 6);
  EXPECT_EQ(h->Host.PropertyOf("WGame_LZonesCount", "Caption"), "6");
  // One zone entry already exists after start, while the counter still shows all six to cover.
  EXPECT_EQ(h->Level.Zons.size(), 1u);
  EXPECT_EQ(h->Level.ZonesStatus.size(), 1u);
  EXPECT_FALSE(h->Play.ShowSaveButton);
}

TEST(BonusLevel, NewZonesKeepTheirDistance) {
  auto h = BonusLevel();
  int32_t added = 0;
  // Twelve tries, of which the distance rule may refuse some, so only three zones are required.
  for (int i = 0; i < 12; ++i) added += AddRandomZona(h->Session) >= 0;
  EXPECT_GE(added, 3);
  const TZons& z = h->Level.Zons;
  for (size_t a = 0; a < z.size(); ++a)
    for (size_t b = a + 1; b < z.size(); ++b)
      EXPECT_GE(std::lround(std::hypot(z[a].X - z[b].X, z[a].Y - z[b].Y)), 150) << a << "," << b;
  // Entry 0 is the zone present from the start, so the shape checks begin at the first added one.
  for (size_t a = 1; a < z.size(); ++a) {
    EXPECT_EQ(z[a].State, kZonFalling);
    EXPECT_EQ(z[a].BoardFrags, CellFrags(0, 0));  // a Sqr1 shape
    EXPECT_EQ(z[a].Width, 35);
    EXPECT_EQ(z[a].Height, 35);
    EXPECT_EQ(z[a].FallSpeed, 30);
    EXPECT_EQ(z[a].FallAccel, 0);
    EXPECT_GE(z[a].FragImage, 1);
    EXPECT_LE(z[a].FragImage, 11);
  }
  EXPECT_EQ(h->Level.ZonesStatus.size(), z.size());
}

// The blockers stand above the board every 130 pixels from x 70 and at two heights; as gone zones
// they count for nothing yet still refuse nearby places.
TEST(BonusLevel, NoZoneIsAddedAfterAHundredRefusedPlaces) {
  auto h = BonusLevel();
  // Blockers within 150 pixels of every place a zone may take.
  for (int32_t x = 70; x <= 600; x += 130)
    for (int32_t y : {-140, -10}) {
      TZon z;
      z.X = x;
      z.Y = y;
      z.State = kZonGone;
      h->Level.Zons.push_back(z);
      // ZonesStatus is kept as long as Zons, as the adding code expects.
      h->Level.ZonesStatus.emplace_back();
    }
  const size_t before = h->Level.Zons.size();
  // When every try is refused, -1 comes back and neither list grows.
  EXPECT_EQ(AddRandomZona(h->Session), -1);
  EXPECT_EQ(h->Level.Zons.size(), before);
  EXPECT_EQ(h->Level.ZonesStatus.size(), before);
}

TEST(BonusLevel, CoveringAZoneCountsItAndTheLastOneWins) {
  auto h = BonusLevel(1);
  const int32_t zone = AddRandomZona(h->Session);
  ASSERT_GE(zone, 0);
  // Moved onto the board so a piece can be put at its corner.
  h->Level.Zons[zone].Y = 105;  // on the board now
  AddTrayPiece(*h, "Sqr1", 100);
  ASSERT_TRUE(h->TakeTrayPiece(0));
  const TZon& z = h->Level.Zons[zone];
  ASSERT_TRUE(h->PutAtCorner({static_cast<int32_t>(z.X), static_cast<int32_t>(z.Y)}));
  EXPECT_EQ(h->Play.Fishkas[0].State, kFishkaOnVanishingZon);  // the zone is gone with it
  EXPECT_EQ(h->Level.Zons[zone].State, kZonGone);
  EXPECT_EQ(h->Level.ZonesLeft, 0);
  EXPECT_EQ(h->Host.PropertyOf("WGame_LZonesCount", "Caption"), "0");
  EXPECT_EQ(h->Host.SoundCount("ZonStackerComplete"), 1);
  EXPECT_EQ(h->Game.Player.Money, 40);
  // The win is only seen on the next tick.
  h->Tick(h->Now() + 20);
  EXPECT_TRUE(h->Won());
}

TEST(BonusLevel, APieceRidesItsZoneAndAZoneLeavingTheBoardIsLost) {
  auto h = BonusLevel(2);
  TIntegers frags = CellFrags(0, 0);
  for (int32_t f : CellFrags(0, 1)) frags.push_back(f);
  const int32_t zone = AddRandomZona(h->Session);
  ASSERT_GE(zone, 0);
  TZon& z = h->Level.Zons[zone];
  // Widened to two cells, the zone holds a piece placed on one of them.
  z.BoardFrags = frags;  // a two-cell zone
  z.Frags = frags;
  z.Width = 70;
  z.Y = 300;
  // One owner slot per frag of the two cells, -1 marking each free.
  h->Session.Extra.ZoneOwners[zone].assign(8, -1);
  AddTrayPiece(*h, "Sqr1", 100);
  ASSERT_TRUE(h->TakeTrayPiece(0));
  ASSERT_TRUE(h->PutAtCorner({static_cast<int32_t>(z.X), 300}));
  EXPECT_EQ(h->Play.Fishkas[0].State, kFishkaOnFallingBonusZon);
  EXPECT_EQ(h->Level.ZonesLeft, 2);
  const int32_t y0 = h->Play.Fishkas[0].Y;
  h->Advance(1000);
  // One second at a zone speed of 30 moves the piece by about 30 pixels.
  EXPECT_NEAR(h->Play.Fishkas[0].Y - y0, 30, 1);  // 30 pixels a second, with its zone
  h->Advance(10000);  // past the bottom: lost, fading, its piece carried away
  EXPECT_EQ(h->Level.Zons[zone].State, kZonGone);
  EXPECT_EQ(h->Level.Zons[zone].Alpha, 0);
  EXPECT_EQ(h->Play.Fishkas[0].State, kFishkaOnVanishingZon);
  // A zone lost at the bottom leaves the count to cover unchanged, so the level is not won.
  EXPECT_EQ(h->Level.ZonesLeft, 2);
  EXPECT_FALSE(h->Won());
}

TEST(BonusLevel, TheClockShowsTheTimeLeftAndEndsTheLevel) {
  auto h = BonusLevel(3, 90);
  h->Tick(1020);
  // The caption shows minutes, then seconds, after the 90 seconds start counting down.
  EXPECT_EQ(h->Host.PropertyOf("WGame_LTimeLeftCount", "Caption"), "1 : 29");
  h->Advance(60000 - 20, 100);
  EXPECT_EQ(h->Host.PropertyOf("WGame_LTimeLeftCount", "Caption"), "0 : 30");
  // The last 30 seconds run the clock out: the level is lost and only the failure form is opened.
  h->Advance(30000, 100);
  EXPECT_TRUE(h->Lost());
  EXPECT_EQ(h->Host.Forms, (std::vector<std::string>{"WBonusLevelFailed"}));
}

TEST(BonusLevel, NewZonesComeEveryAddZona) {
  auto h = BonusLevel();
  // With a 4000 ms period, nothing is added at 3900 ms and one zone is added once 4000 ms have
  // passed.
  h->Level.AddZona = 4000;
  h->Tick(1020);  // the first zone comes at once
  const size_t first = h->Level.Zons.size();
  EXPECT_EQ(first, 2u);
  h->Advance(3900, 100);
  EXPECT_EQ(h->Level.Zons.size(), first);
  h->Advance(200, 100);
  EXPECT_EQ(h->Level.Zons.size(), first + 1);
}

}  // namespace
}  // namespace zv::test
