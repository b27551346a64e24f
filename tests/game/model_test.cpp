// The model records: clearing a level resets exactly what it should, the shop's order, and
// the lookups on fishka types and level frags.
#include <gtest/gtest.h>

#include "game/fishka_model.h"
#include "game/game_state.h"
#include "game/levels/level_model.h"
#include "tests/game/geometry/test_geometry.h"

namespace zv {
namespace {

// Every field that ClearLevel should reset is first set to a non-default value. Title, DeltaX,
// AddFishka, ZonesWeights and NearLoseSince are also set, as controls that must come through
// unchanged. A ClearLevel that clears too much or too little fails one of the expectations.
TEST(ClearLevel, EmptiesTheListedFieldsAndKeepsTheRest) {
  TLevel level;
  level.Frags = {1, 2};
  level.FragZones = {0, 0};
  level.FragZonesCopy = {0, 0};
  level.Zons.resize(2);
  level.Zons[0].Frags = {1};
  level.FishkaWeights = {3};
  level.ZonesStatus.resize(1);
  level.FragOwner = {-1, 0};
  level.OuterFrags = {5};
  level.Pictures = {"a.png"};
  level.Title = "Kept";
  level.DeltaX = 35;
  level.AddFishka = 3000;
  level.ZonesWeights = {1};
  TPlayFields play;
  play.Fishkas.resize(3);
  play.TStack = {0, 1};
  play.Held = 2;
  play.NearLose = true;
  // DropOpen starts false, so expecting true afterwards shows that ClearLevel sets it rather than
  // leaving it alone.
  play.DropOpen = false;
  play.ForcedNextType = 4;
  play.NearLoseSince = 1234;
  ClearLevel(level, play);
  EXPECT_TRUE(level.Frags.empty());
  EXPECT_TRUE(level.FragZones.empty());
  EXPECT_TRUE(level.FragZonesCopy.empty());
  EXPECT_TRUE(level.Zons.empty());
  EXPECT_TRUE(level.FishkaWeights.empty());
  EXPECT_TRUE(level.ZonesStatus.empty());
  EXPECT_TRUE(level.FragOwner.empty());
  EXPECT_TRUE(level.OuterFrags.empty());
  EXPECT_TRUE(level.Pictures.empty());
  EXPECT_TRUE(play.Fishkas.empty());
  EXPECT_TRUE(play.TStack.empty());
  // Held and ForcedNextType go back to -1, the same "nothing" value the lookups below return.
  EXPECT_EQ(play.Held, -1);
  EXPECT_FALSE(play.NearLose);
  EXPECT_TRUE(play.DropOpen);
  EXPECT_EQ(play.ForcedNextType, -1);
  // Not part of clearing.
  EXPECT_EQ(level.Title, "Kept");
  EXPECT_EQ(level.DeltaX, 35);
  EXPECT_EQ(level.AddFishka, 3000);
  EXPECT_EQ(level.ZonesWeights, (TIntegers{1}));
  EXPECT_EQ(play.NearLoseSince, 1234);
}

// The fixed positions 0, 4, 8 and 12 and the last entry pin the shop's order, so reordering the
// places fails here.
TEST(GameRecord, ShopPlacesInTheirOrder) {
  const TShop shop = NewShop();
  EXPECT_EQ(shop.Places.front().Name, "Economy1");
  EXPECT_EQ(shop.Places[4].Name, "Earth1");
  EXPECT_EQ(shop.Places[8].Name, "Fire1");
  EXPECT_EQ(shop.Places[12].Name, "Water1");
  EXPECT_EQ(shop.Places.back().Name, "Air4");
  for (const TShopPlace& p : shop.Places) EXPECT_TRUE(p.NotOwned);
  // These constants are pinned to their numbers, so renumbering any of them fails the test.
  EXPECT_EQ(kStateLevelCompleted, 9);
  EXPECT_EQ(kPlayBonusLevel, 5);
  EXPECT_EQ(kModeBonusLevel, 3);
  EXPECT_EQ(kLevelBonus, 3);
}

TEST(Lookups, FishkaTypesAndLevelFrags) {
  const TFishkaTypes& types = test::ShippedGeometry().FishkaTypes;
  EXPECT_EQ(FishkaTypeByName(types, "NoSuchPiece"), -1);
  // FishkaTypeByPicture returns -1 for an unmatched picture, just as a name lookup does.
  EXPECT_EQ(FishkaTypeByPicture(types, "Sqr1"), -1);  // pictures carry ".png"
  // Both ends of the range are guarded: -1 and types.size() give -1 rather than an index into the
  // table.
  EXPECT_EQ(NextRotation(types, -1), -1);
  EXPECT_EQ(NextRotation(types, static_cast<int32_t>(types.size())), -1);
  // Going back from Tri1 wraps round to Tri4, so a piece's rotations form a closed chain.
  EXPECT_EQ(PreviousRotation(types, FishkaTypeByName(types, "Tri1")),
            FishkaTypeByName(types, "Tri4"));
  const int32_t sqr = FishkaTypeByName(types, "Sqr1");
  // The square's chain has one member, so turning it gives the same type back.
  EXPECT_EQ(NextRotation(types, sqr), sqr);
  TLevel level;
  // Frag 8 appears twice; LevelFragIndex returns its first position, 0, and returns -1 for a frag
  // that is absent.
  level.Frags = {8, 3, 8};
  EXPECT_EQ(LevelFragIndex(level, 8), 0);
  EXPECT_EQ(LevelFragIndex(level, 3), 1);
  EXPECT_EQ(LevelFragIndex(level, 4), -1);
}

}  // namespace
}  // namespace zv
