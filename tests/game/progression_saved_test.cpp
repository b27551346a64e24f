// A level saved in progress: the board goes into the player record, "WContinue" brings it
// back with its pieces and paid zones, play goes on to the win, and saved data that does
// not fit the level is left out.
#include <gtest/gtest.h>

#include "game/progression/player_modes.h"
#include "game/progression/saved_level_play.h"
#include "tests/game/progression_fixtures.h"

namespace zv::test {
namespace {

// Puts pieces with the bot until at least `pieces` lie on the board.
void PutPieces(TCampaignRig& rig, size_t pieces) {
  TBotResult r;
  for (int i = 0; i < 400 && rig.H.Game.GameState == kStatePlaying; ++i) {
    size_t onBoard = 0;
    for (const TFishka& f : rig.H.Play.Fishkas) onBoard += f.State == kFishkaOnBoard;
    if (onBoard >= pieces) return;
    BotMove(rig.H, r);
    GameTick(rig.H.Session, rig.H.Now() + 100);
  }
  FAIL() << "the bot could not put " << pieces << " pieces";
}

TEST(SavedLevel, AClassicLevelSavedInProgressContinuesWhereItWasLeft) {
  TCampaignRig rig;
  ASSERT_EQ(StartCampaign(rig.P, kModeClassic, 1000), TCampaignScreen::Playing);
  PutPieces(rig, 2);
  SaveLevelInProgress(rig.P);
  const int32_t score = rig.Player().Score, gold = rig.Player().Money;
  const TSavedLevel& saved = rig.Stored().SavedClassic;
  ASSERT_TRUE(saved.Present);
  EXPECT_EQ(saved.LevelFile, "meadow.xml");
  ASSERT_GE(saved.Fishkas.size(), 2u);
  EXPECT_EQ(rig.Host.SaveStates.back(), kStatePlaying);
  EXPECT_EQ(rig.Stored().CurrentScore, score);
  EXPECT_EQ(rig.H.Host.PropertyOf("WGame_BSave", "Visible"), "False");
  std::vector<TIntegers> busy;
  for (const TSavedFishka& f : saved.Fishkas) busy.push_back(f.FragsBusy);

  // The player quits to the title; the next play button asks, and the saved level comes back.
  ReturnToTitle(rig.P);
  rig.Player() = TPlayer{};
  ASSERT_EQ(StartCampaign(rig.P, kModeClassic, 50000), TCampaignScreen::Continue);
  EXPECT_TRUE(rig.Player().SavedGame);
  ASSERT_EQ(ContinueSavedGame(rig.P, 50000), TCampaignScreen::Playing);
  EXPECT_EQ(rig.State.PlayingFile, "meadow.xml");
  EXPECT_EQ(rig.Player().Score, score);  // nothing paid twice
  EXPECT_EQ(rig.Player().Money, gold);
  ASSERT_EQ(rig.H.Play.Fishkas.size(), saved.Fishkas.size());
  for (size_t i = 0; i < busy.size(); ++i) {
    EXPECT_EQ(rig.H.Play.Fishkas[i].State, kFishkaOnBoard);
    for (int32_t frag : busy[i]) {
      const int32_t at = LevelFragIndex(rig.H.Level, frag);
      ASSERT_GE(at, 0);
      EXPECT_EQ(rig.H.Level.FragOwner[at], static_cast<int32_t>(i));
    }
  }
  // A zone complete before the save stays complete and paid.
  for (int32_t zone : saved.CompleteZones) {
    EXPECT_TRUE(rig.H.Level.ZonesStatus[zone].Complete);
    EXPECT_TRUE(rig.H.Level.ZonesStatus[zone].Rewarded);
  }

  // Play goes on to the win; the saved level is gone from the record.
  ASSERT_TRUE(rig.Play().Won);
  EXPECT_EQ(rig.Screen, TCampaignScreen::LevelCompleteOverlay);
  EXPECT_EQ(rig.Player().CurrentLevel, 1);
  EXPECT_FALSE(rig.Stored().SavedClassic.Present);
  EXPECT_FALSE(rig.Stored().SavedGame);
}

TEST(SavedLevel, ShadowFragsComeBackAsZonesAndBadSavedDataIsLeftOut) {
  TCampaignRig rig;
  ASSERT_TRUE(LoadCampaignLevel(rig.P, "hills.xml", kModeClassic));
  const size_t frags = rig.H.Level.Frags.size();
  TSavedLevel saved;
  saved.Present = true;
  saved.LevelFile = "hills.xml";
  // Two separate shadow cells beside the level, one frag off the board, one already in it.
  saved.FragsShadow = {FragNumber(5, 3, 0), FragNumber(5, 3, 1), FragNumber(5, 3, 2),
                       FragNumber(5, 3, 3), FragNumber(7, 9, 0), 99999, 288};
  const int32_t sqr1 = FishkaTypeByName(ShippedGeometry().FishkaTypes, "Sqr1");
  saved.Fishkas = {
      {sqr1, 105, 105, {288, 289, 290, 291}},  // fits: cell (3,3)
      {sqr1, 105, 105, {288, 289, 290, 291}},  // the same frags again: left out
      {999, 0, 0, {292}},                      // unknown type: left out
      {sqr1, 0, 0, {5000}},                    // a frag outside the level: left out
  };
  RestoreSavedBoard(rig.H.Session, saved);
  EXPECT_EQ(rig.H.Level.Frags.size(), frags + 5);
  EXPECT_EQ(rig.H.Level.FragZones.back(), 2);  // zone 0 is the level's; the cells 1 and 2
  EXPECT_EQ(rig.H.Level.FragZones[frags], 1);
  StartLevel(rig.P, 1000);
  EXPECT_EQ(rig.H.Level.ZonesStatus.size(), 3u);
  EXPECT_EQ(RestoreSavedPieces(rig.H.Session, saved), 1);
  ASSERT_EQ(rig.H.Play.Fishkas.size(), 1u);
  EXPECT_EQ(rig.H.Level.ZonesStatus[0].FreeCount, 4);
  EXPECT_FALSE(rig.H.Level.ZonesStatus[0].Complete);

  // Captured again, the board gives the same saved data (bad entries gone).
  const TSavedLevel again = CaptureSavedLevel(rig.H.Session, "hills.xml");
  EXPECT_EQ(again.FragsShadow.size(), 5u);
  ASSERT_EQ(again.Fishkas.size(), 1u);
  EXPECT_EQ(again.Fishkas[0].FragsBusy, (TIntegers{288, 289, 290, 291}));
}

TEST(SavedLevel, AStackerLevelKeepsItsRestingZonesAndPieces) {
  TCampaignRig rig;
  rig.H.Session.Extra.Rezim = 2;
  ASSERT_EQ(PlayCurrentLevel(rig.P, 1000), TCampaignScreen::Playing);
  PutPieces(rig, 1);
  rig.Advance(3000);
  const TSavedLevel saved = CaptureSavedLevel(rig.H.Session, rig.State.PlayingFile);
  ASSERT_FALSE(saved.Zones.empty());
  const size_t pieces = saved.Fishkas.size();
  ASSERT_GE(pieces, 1u);

  rig.Player().SavedStacker = saved;
  ASSERT_TRUE(LoadCampaignLevel(rig.P, saved.LevelFile, kModeStacker));
  RestoreSavedBoard(rig.H.Session, saved);
  EXPECT_EQ(rig.H.Level.Zons.size(), saved.Zones.size());
  StartLevel(rig.P, 90000);
  EXPECT_EQ(RestoreSavedPieces(rig.H.Session, saved), static_cast<int32_t>(pieces));
  const TSavedLevel again = CaptureSavedLevel(rig.H.Session, saved.LevelFile);
  EXPECT_EQ(again.Zones.size(), saved.Zones.size());
  EXPECT_EQ(again.Fishkas, saved.Fishkas);
}

TEST(SavedLevel, SavingBetweenLevelsDropsTheSavedLevelOfTheMode) {
  TCampaignRig rig;
  TPlayer& stored = *rig.Host.Stored;
  stored.SavedClassic.Present = true;
  stored.SavedClassic.LevelFile = "meadow.xml";
  stored.SavedStacker.Present = true;
  LoadCampaignLevel(rig.P, "meadow.xml", kModeClassic);
  rig.Player() = stored;
  SaveCampaignPlayer(rig.P, kStateBetweenLevels);
  EXPECT_FALSE(rig.Stored().SavedClassic.Present);
  EXPECT_TRUE(rig.Stored().SavedStacker.Present);  // the other mode's stays
}

}  // namespace
}  // namespace zv::test
