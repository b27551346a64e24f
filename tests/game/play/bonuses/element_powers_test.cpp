// The element powers: Fire destroys and burns tray pieces, Air gives gems, Water rains
// pieces into small free regions; each spends its counter and waits for its effect.
#include <gtest/gtest.h>

#include "game/play/bonuses/bonus_payout.h"
#include "game/play/bonuses/element_powers.h"
#include "game/play/bonuses/fire_points.h"
#include "game/play/session/game_tick.h"
#include "tests/game/play/play_fixtures.h"

namespace zv::test {
namespace {

// A started Classic level of two separate single cells and a tray of `pieces` pieces.
std::unique_ptr<TPlayHarness> TrayOf(int32_t pieces, const std::string& type = "Sqr1") {
  auto h = StartedHarness(MakeLevel({{3, 3, 0}, {3, 8, 1}}, {{"Sqr1", 10}}));
  for (int32_t i = 0; i < pieces; ++i) AddTrayPiece(*h, type, 100.0 + 90 * i);
  return h;
}

void Own(TPlayHarness& h, const TAmulet& amulet) {
  h.Game.Amulets.push_back(amulet);
  h.Game.Player.ActiveAmulets.push_back(amulet.Name);
}

TEST(ElementPowers, FireDestroysThreePlusItsAmuletsPowersAndBurnsWithFire4) {
  const struct {
    int32_t Pieces, Fire1Power, Fire4Power, Destroyed, Burning;
  } cases[] = {
      {6, 0, 0, 3, 0},  // three by default
      {6, 2, 0, 5, 0},  // Fire1 of power 2: five
      {3, 2, 2, 3, 0},  // only three in the tray: all three, none left to burn
      {6, 0, 2, 3, 2},  // Fire4 of power 2 burns two of the rest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Pieces << " pieces, Fire1 " << c.Fire1Power);
    auto h = TrayOf(c.Pieces);
    if (c.Fire1Power) Own(*h, Amulet("Fire1", c.Fire1Power));
    if (c.Fire4Power) Own(*h, Amulet("Fire4", c.Fire4Power));
    h->Game.Player.Fire = 2;
    ASSERT_TRUE(UseElementPower(h->Session, kElementFire));
    EXPECT_EQ(h->Game.Player.Fire, 1);
    EXPECT_EQ(static_cast<int32_t>(h->TraySize()), c.Pieces - c.Destroyed);
    int32_t burning = 0;
    for (size_t i = 0; i < h->TraySize(); ++i) {
      burning += h->TrayPiece(i)->Burning;
      if (h->TrayPiece(i)->Burning) {
        EXPECT_EQ(h->TrayPiece(i)->BurnAt, h->Now() + kBurnTime);
      }
    }
    EXPECT_EQ(burning, c.Burning);
    EXPECT_EQ(h->Host.EffectCount("efExplosure.xml"), c.Destroyed);
    EXPECT_EQ(h->Host.SoundCount(c.Fire4Power ? "FireFishPlusFire" : "FireFish"), 1);
    EXPECT_EQ(h->Host.PropertyOf("WGame_LFireCount", "Caption"), "1");
  }
}

// A burning piece carries a fire (an element effect) at the middle of every other frag, up
// to four; the fires stand inside the piece and follow it when it turns in the hand.
TEST(ElementPowers, ABurningPieceHasItsFiresOnItsFrags) {
  const struct {
    const char* Type;
    size_t Fires;
  } cases[] = {{"Tri1", 1}, {"Half1", 1}, {"Sqr1", 2}, {"Flag1", 3}, {"Rect1", 4}, {"Long1", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Type);
    auto h = TrayOf(0);
    const int32_t index = AddTrayPiece(*h, c.Type, 300);
    TFishka& f = h->Play.Fishkas[static_cast<size_t>(index)];
    PlaceFirePoints(h->Session, f);
    EXPECT_TRUE(f.BurnPoints.empty()) << "a piece that does not burn has no fires";
    f.Burning = 1;
    PlaceFirePoints(h->Session, f);
    ASSERT_EQ(f.BurnPoints.size(), c.Fires);
    for (size_t k = 0; k < kElementEffectSlots; ++k) EXPECT_EQ(f.ElementEffects[k], k < c.Fires) << k;
    for (const TPoint& p : f.BurnPoints) {
      EXPECT_TRUE(p.X > 0 && p.X < f.Width && p.Y > 0 && p.Y < f.Height) << p.X << "," << p.Y;
    }
    for (size_t k = 1; k < f.BurnPoints.size(); ++k) EXPECT_LE(f.BurnPoints[k - 1].X, f.BurnPoints[k].X);
  }
  // Set burning by Fire4, each piece gets its fires.
  auto h = TrayOf(6);
  Own(*h, Amulet("Fire4", 2));
  h->Game.Player.Fire = 1;
  ASSERT_TRUE(UseElementPower(h->Session, kElementFire));
  for (size_t i = 0; i < h->TraySize(); ++i)
    EXPECT_EQ(h->TrayPiece(i)->BurnPoints.empty(), !h->TrayPiece(i)->Burning) << i;
}

TEST(ElementPowers, FireWaitsForItsCounterAndItsFog) {
  auto h = TrayOf(4);
  EXPECT_FALSE(UseElementPower(h->Session, kElementFire));  // counter 0
  h->Game.Player.Fire = 2;
  ASSERT_TRUE(UseElementPower(h->Session, kElementFire));
  EXPECT_TRUE(h->Host.EffectRunning("Fog"));
  EXPECT_FALSE(UseElementPower(h->Session, kElementFire));  // the fog still runs
  h->Host.EndEffect("Fog");
  EXPECT_TRUE(UseElementPower(h->Session, kElementFire));
  EXPECT_EQ(h->Game.Player.Fire, 0);
  EXPECT_EQ(h->Host.PropertyOf("WGame_LFireCount", "Visible"), "False");
  EXPECT_FALSE(h->Play.ElementAvailable[0]);
}

TEST(ElementPowers, Fire3DestroysTheBiggestPieceFirst) {
  auto h = TrayOf(0);
  AddTrayPiece(*h, "Sqr1", 100);
  const int32_t big = AddTrayPiece(*h, "Rect1", 200);
  AddTrayPiece(*h, "Sqr1", 400);
  const TFishka bigPiece = h->Play.Fishkas[big];
  TAmulet fire3 = Amulet("Fire3");
  fire3.FireBigFish = true;
  Own(*h, fire3);
  h->Game.Player.Fire = 1;
  CollapsStack(h->Session, 1, 0, true);
  ASSERT_EQ(h->TraySize(), 2u);
  for (size_t i = 0; i < h->TraySize(); ++i)
    EXPECT_NE(h->TrayPiece(i)->FishkaType, bigPiece.FishkaType);
}

TEST(ElementPowers, AirGivesGemsToPiecesWithoutOneAndNeverMoreThanThereAre) {
  auto h = TrayOf(2);
  h->Game.Player.Air = 1;
  h->Game.Player.BigBonusChance = 0;
  ASSERT_TRUE(UseElementPower(h->Session, kElementAir));  // count 3, two pieces
  EXPECT_EQ(h->TrayPiece(0)->BonusGem, kBonusGem);
  EXPECT_EQ(h->TrayPiece(1)->BonusGem, kBonusGem);
  EXPECT_EQ(h->Host.SoundCount("WindBonus"), 1);
  EXPECT_EQ(h->Host.EffectCount("efSparkleFishka.xml"), 2);
  EXPECT_EQ(h->Game.Player.Air, 0);

  auto big = TrayOf(4);
  big->Game.Player.Air = 1;
  big->Game.Player.BigBonusChance = 100;
  ASSERT_TRUE(UseElementPower(big->Session, kElementAir));
  int32_t bigGems = 0;
  for (size_t i = 0; i < big->TraySize(); ++i) bigGems += big->TrayPiece(i)->BonusGem == kBigBonusGem;
  EXPECT_EQ(bigGems, 3);
  EXPECT_EQ(big->Host.SoundCount("WindBigBonus"), 1);
  // Every piece has a gem now: the next wind has nothing to do.
  big->Game.Player.Air = 1;
  AddTrayPiece(*big, "Sqr1", 500);
  for (const char* wind : {"Air1", "Air2", "Air3"}) big->Host.EndEffect(wind);
  EXPECT_TRUE(UseElementPower(big->Session, kElementAir));
  EXPECT_FALSE(UseElementPower(big->Session, kElementAir));  // counter spent
}

TEST(ElementPowers, WaterRainsPiecesIntoTheSmallRegionsAndTheZonesCompleteWhenTheyLand) {
  auto h = TrayOf(0);
  h->Game.Player.Water = 1;
  ASSERT_TRUE(UseElementPower(h->Session, kElementWater));
  EXPECT_EQ(h->Game.Player.Water, 0);
  // Both single cells got a falling piece of four frags; their frags are taken at once.
  TIntegers rain;
  for (size_t i = 0; i < h->Play.Fishkas.size(); ++i)
    if (h->Play.Fishkas[i].State == kFishkaMoving) rain.push_back(static_cast<int32_t>(i));
  ASSERT_EQ(rain.size(), 2u);
  for (int32_t owner : h->Level.FragOwner) EXPECT_GE(owner, 0);
  EXPECT_TRUE(h->Game.Locations.empty());
  h->Advance(kRainFallTime + 100);
  for (int32_t i : rain) EXPECT_EQ(h->Play.Fishkas[i].State, kFishkaOnBoard);
  EXPECT_TRUE(h->Level.AllZonesComplete);
  EXPECT_TRUE(h->Won());
}

// The play background shows the elements the player owns: every power that spends its
// counter asks for it to be drawn again (the last one spent takes its picture away).
TEST(ElementPowers, SpendingAnElementRedrawsThePlayBackground) {
  const struct {
    int32_t Element;
    const char* Name;
  } cases[] = {{kElementFire, "Fire"}, {kElementWater, "Water"}, {kElementAir, "Air"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto h = TrayOf(4);
    h->Game.Player.Fire = h->Game.Player.Water = h->Game.Player.Air = 1;
    const int32_t before = h->Host.FullRedraws;
    ASSERT_TRUE(UseElementPower(h->Session, c.Element));
    EXPECT_GT(h->Host.FullRedraws, before);
    // A power that does nothing spends nothing and redraws nothing.
    const int32_t after = h->Host.FullRedraws;
    EXPECT_FALSE(UseElementPower(h->Session, c.Element));
    EXPECT_EQ(h->Host.FullRedraws, after);
  }
}

// Water3 rains the tray's own pieces: a piece of the region's size leaves the tray, turned
// until it fits. Without it a new piece falls and the tray keeps its piece.
TEST(ElementPowers, Water3RainsFromTheTrayTurningThePieceUntilItFits) {
  for (const bool water3 : {false, true}) {
    SCOPED_TRACE(water3 ? "with Water3" : "without");
    TLevel level = MakeLevel({}, {{"Sqr1", 10}});
    for (int32_t kind : {0, 1}) {  // a free region of two triangles: the top and the right one
      level.Frags.push_back(FragNumber(3, 3, kind));
      level.FragZones.push_back(0);
    }
    level.FragZonesCopy = level.FragZones;
    level.FragOwner.assign(level.Frags.size(), -1);
    auto h = StartedHarness(level);
    const int32_t piece = AddTrayPiece(*h, "Half3", 200);  // the bottom and the left one
    if (water3) Own(*h, Amulet("Water3"));
    h->Game.Player.Water = 1;
    const size_t before = h->Play.Fishkas.size();
    ASSERT_TRUE(UseElementPower(h->Session, kElementWater));
    EXPECT_EQ(h->Host.SoundCount("Rain"), water3 ? 1 : 0);
    if (water3) {
      EXPECT_EQ(h->TraySize(), 0u);
      EXPECT_EQ(h->Play.Fishkas.size(), before);
      EXPECT_EQ(h->Play.Fishkas[piece].State, kFishkaMoving);
      EXPECT_EQ(h->Play.Fishkas[piece].FishkaType, TypeNamed("Half1"));
    } else {
      EXPECT_EQ(h->TraySize(), 1u);
      EXPECT_EQ(h->Play.Fishkas.size(), before + 1);
    }
    h->Advance(kRainFallTime + 100);
    EXPECT_TRUE(h->Level.AllZonesComplete);
  }
}

// Water4 in Classic sets shadow pieces beside the level: their triangles join it as new
// empty zones after a delay below 2.5 s. Without it, or in Stacker, the level keeps its frags.
TEST(ElementPowers, Water4AddsShadowTrianglesBesideTheLevel) {
  for (const bool water4 : {false, true}) {
    SCOPED_TRACE(water4 ? "with Water4" : "without");
    auto h = StartedHarness(MakeLevel({{4, 4, 0}, {4, 5, 0}}, {{"Sqr1", 10}, {"Half1", 10}}));
    if (water4) {
      Own(*h, Amulet("Water4", 2));
      ApplyAmulets(h->Session);
      EXPECT_EQ(h->Game.Player.ElementPower, 2);
    }
    h->Game.Player.Water = 1;
    const size_t frags = h->Level.Frags.size();
    ASSERT_TRUE(UseElementPower(h->Session, kElementWater));
    EXPECT_EQ(h->Level.Frags.size(), frags);  // not yet
    h->Advance(2600);
    if (!water4) {
      EXPECT_EQ(h->Level.Frags.size(), frags);
      continue;
    }
    ASSERT_GT(h->Level.Frags.size(), frags);
    int32_t shadowZones = 0;
    for (const TZonStatus& st : h->Level.ZonesStatus) {
      if (!st.IsShadow) continue;
      ++shadowZones;
      for (int32_t f : st.Frags) {
        EXPECT_LT(FragColumn(f), 20);
        EXPECT_LE(f, 1288);
      }
    }
    EXPECT_GE(shadowZones, 1);
    EXPECT_LE(shadowZones, 2);
    EXPECT_GE(h->Host.SoundCount("PutShadowOnLevel"), 1);
    EXPECT_FALSE(h->Level.AllZonesComplete);
  }
}

TEST(ElementPowers, Water4AddsNothingInStacker) {
  auto h = StartedHarness(MakeStackerLevel({{{10, 4}, {10, 5}}}, {{"Sqr1", 10}}));
  Own(*h, Amulet("Water4", 2));
  ApplyAmulets(h->Session);
  h->Game.Player.Water = 1;
  const size_t frags = h->Level.Frags.size();
  ASSERT_TRUE(UseElementPower(h->Session, kElementWater));
  h->Advance(2600);
  EXPECT_EQ(h->Level.Frags.size(), frags);
}

}  // namespace
}  // namespace zv::test
