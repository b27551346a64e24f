// The drop section: dropping a piece closes the bin, Earth shortens the closed time, and the
// Earth amulets let the dropped piece be taken back.
#include <gtest/gtest.h>

#include "game/play/tray/drop_section.h"
#include "game/play/board/placing.h"
#include "tests/game/play/play_fixtures.h"

namespace zv::test {
namespace {

const TPoint kInBin{40, 140};

std::unique_ptr<TPlayHarness> WithAmulets(std::initializer_list<const char*> owned) {
  TLevel level = MakeLevel({{2, 3, 0}}, {{"Sqr1", 1}});
  level.TrackSpeed = 0;
  level.AddFishka = 1000000;
  level.DropSection = 8000;
  auto h = std::make_unique<TPlayHarness>(ShippedGeometry(), 3);
  h->Game.Amulets = {Amulet("Earth1", 0, 60), Amulet("Earth2", 0, 40), Amulet("Earth3"),
                     Amulet("Earth4")};
  for (const char* name : owned) h->Game.Player.ActiveAmulets.push_back(name);
  h->SetLevel(level);
  EXPECT_TRUE(h->Start(1000));
  return h;
}

bool DropTrayPiece(TPlayHarness& h, const std::string& type) {
  AddTrayPiece(h, type, 300);
  if (!h.TakeTrayPiece(h.TraySize() - 1)) return false;
  h.MouseTo(kInBin);
  h.Click();
  return h.Play.Held < 0;
}

TEST(DropSection, ADroppedPieceIsGoneAndTheBinClosesForDropSection) {
  auto h = WithAmulets({});
  ASSERT_TRUE(DropTrayPiece(*h, "Sqr1"));
  EXPECT_TRUE(h->Play.Fishkas.empty());
  EXPECT_FALSE(h->Play.DropOpen);
  EXPECT_EQ(h->Host.SoundCount("PutOnDropPlase"), 1);
  h->Advance(380);
  EXPECT_EQ(h->Host.SoundCount("DropPlaseClose"), 0);
  h->Advance(40);
  EXPECT_EQ(h->Host.SoundCount("DropPlaseClose"), 1);  // 400 ms after the drop
  EXPECT_EQ(h->Host.BackgroundPictures.front(), "DropSectionOff.png");
  EXPECT_EQ(h->Host.EffectCount("efDropPlace.xml"), 1);
  // Closed: a held piece over the bin is not dropped.
  AddTrayPiece(*h, "Sqr1", 300);
  ASSERT_TRUE(h->TakeTrayPiece(0));
  h->MouseTo(kInBin);
  h->Click();
  EXPECT_GE(h->Play.Held, 0);
  EXPECT_EQ(h->Host.SoundCount("NoPlase"), 1);
  // Open again 8000 ms after it closed (the drop + 400 ms).
  h->Advance(1400 + 8000 - 20 - h->Now(), 20);
  EXPECT_FALSE(h->Play.DropOpen);
  h->Advance(40);
  EXPECT_TRUE(h->Play.DropOpen);
  EXPECT_EQ(h->Host.SoundCount("DropPlaseOpen"), 1);
}

TEST(DropSection, EarthOneHundredHalvesTheClosedTime) {
  auto h = WithAmulets({"Earth1", "Earth2"});
  ASSERT_EQ(h->Game.Player.Earth, 100);
  ASSERT_TRUE(DropTrayPiece(*h, "Sqr1"));
  const int32_t closedAt = h->Now() + 400;
  h->Advance(closedAt + 4000 - h->Now());
  EXPECT_FALSE(h->Play.DropOpen);  // exactly 4000 ms: not yet above 8000
  h->Advance(20);
  EXPECT_TRUE(h->Play.DropOpen);
}

TEST(DropSection, WithoutAnEarthAmuletNothingComesBack) {
  auto h = WithAmulets({"Earth1"});
  ASSERT_TRUE(DropTrayPiece(*h, "Sqr1"));
  h->MouseTo({40, 120});
  h->Click();
  EXPECT_EQ(h->Play.Held, -1);
  EXPECT_FALSE(TakeFromDropPlase(h->Session));
}

TEST(DropSection, EarthThreeGivesThePieceBackAndOpensTheBin) {
  auto h = WithAmulets({"Earth3"});
  ASSERT_TRUE(DropTrayPiece(*h, "Half2"));
  h->MouseTo({40, 120});
  h->Click();
  ASSERT_GE(h->Play.Held, 0);
  EXPECT_EQ(h->Held()->FishkaType, TypeNamed("Half2"));
  EXPECT_FALSE(h->Held()->Shadow);
  EXPECT_TRUE(h->Play.DropOpen);
  EXPECT_EQ(h->Host.SoundCount("TakeFromDropPlase"), 1);
  // Dropped again, it can be taken again.
  h->MouseTo(kInBin);
  h->Click();
  ASSERT_EQ(h->Play.Held, -1);
  h->MouseTo({40, 120});
  h->Click();
  EXPECT_GE(h->Play.Held, 0);
}

TEST(DropSection, EarthFourTurnsANormalPieceIntoAShadowAndKeepsTheBinClosed) {
  auto h = WithAmulets({"Earth4"});
  const int32_t f = AddTrayPiece(*h, "Sqr1", 300);
  h->Play.Fishkas[f].BonusGem = kBonusGem;
  ASSERT_TRUE(h->TakeTrayPiece(0));
  h->MouseTo(kInBin);
  h->Click();
  ASSERT_EQ(h->Play.Held, -1);
  EXPECT_EQ(h->Host.SoundCount("DropPlaseTransform"), 1);
  EXPECT_TRUE(h->Host.EffectRunning("DropFishkaBonus"));
  ASSERT_TRUE(TakeFromDropPlase(h->Session));
  EXPECT_TRUE(h->Held()->Shadow);
  EXPECT_EQ(h->Held()->BonusGem, kBonusGem);
  EXPECT_FALSE(h->Play.DropOpen);
  EXPECT_FALSE(h->Host.EffectRunning("DropFishkaBonus"));
  // The bin stays closed, but what was in it can be taken once only.
  ASSERT_TRUE(h->ReturnToTray(400));
  EXPECT_FALSE(TakeFromDropPlase(h->Session));
}

TEST(DropSection, ABurningPieceBurnsOnForTheTimeItHadLeft) {
  auto h = WithAmulets({"Earth3"});
  const int32_t f = AddTrayPiece(*h, "Sqr1", 300);
  h->Play.Fishkas[f].Burning = 1;
  h->Play.Fishkas[f].BurnAt = h->Now() + 5000;
  // A burning piece cannot be taken from the tray; move it to the hand as the drop section
  // would receive it from an element power.
  h->Play.TStack.clear();
  h->Play.Fishkas[f].State = kFishkaHeld;
  h->Play.Held = f;
  h->Advance(1000);
  h->MouseTo(kInBin);
  h->Click();
  ASSERT_EQ(h->Play.Held, -1);
  EXPECT_EQ(h->Session.Extra.Drop.BurnLeft, 4000);
  ASSERT_TRUE(TakeFromDropPlase(h->Session));
  EXPECT_TRUE(h->Held()->Burning);
  EXPECT_EQ(h->Held()->BurnAt, h->Now() + 4000);
  // Its fires are back on it, and stay on its frags when it turns.
  EXPECT_EQ(h->Held()->BurnPoints.size(), 2u);
  ASSERT_TRUE(TurnHeld(h->Session, false));
  EXPECT_EQ(h->Held()->BurnPoints.size(), 2u);
  EXPECT_TRUE(h->Held()->ElementEffects[1]);
  h->Advance(4100);
  EXPECT_EQ(h->Play.Held, -1);  // burnt away in the hand
  EXPECT_TRUE(h->Play.Fishkas.empty());
}

}  // namespace
}  // namespace zv::test
