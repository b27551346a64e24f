// The Classic campaign played through by the bot: two episodes with the bonus level between
// them, the episode map, the mosaic, the end of the campaign, and what the player record
// keeps on the way.
#include <gtest/gtest.h>

#include "game/progression/between_levels.h"
#include "tests/game/progression_fixtures.h"

namespace zv::test {
namespace {

TEST(ClassicCampaign, PlaysBothEpisodesWithTheBonusLevelBetweenThemToTheEnd) {
  TCampaignRig rig;
  ASSERT_EQ(ClassicLevelCount(rig.H.Game), 2);

  // The title's play button: no progress, no instructions, so a new game starts.
  ASSERT_EQ(StartCampaign(rig.P, kModeClassic, 1000), TCampaignScreen::Playing);
  EXPECT_EQ(rig.H.Game.GameState, kStatePlaying);
  EXPECT_EQ(rig.H.Game.PlaySource, kPlayCampaign);
  EXPECT_EQ(rig.Host.Rezim, 1);
  EXPECT_EQ(rig.State.PlayingFile, "meadow.xml");
  EXPECT_EQ(rig.Host.Music.back(), "meadow.mo3");
  EXPECT_EQ(rig.Host.FilesRead.back(), "BonusesClassic.xml");
  EXPECT_EQ(rig.H.Host.PropertyOf("WGame_BContinue", "Visible"), "False");
  EXPECT_EQ(rig.H.Host.PropertyOf("WGame_BSave", "Visible"), "False");
  EXPECT_EQ(rig.H.Host.SoundCount("LevelBegin"), 1);

  // Episode 1, its only level.
  ASSERT_TRUE(rig.Play().Won);
  EXPECT_EQ(rig.Screen, TCampaignScreen::LevelCompleteOverlay);
  EXPECT_EQ(rig.H.Game.GameState, kStateLevelCompleted);
  EXPECT_EQ(rig.H.Host.PropertyOf("WGame_BContinue", "Visible"), "True");
  EXPECT_EQ(rig.H.Host.PropertyOf("WGame_LLevelComplete", "Visible"), "True");
  EXPECT_EQ(rig.H.Host.PropertyOf("WGame_BMenu", "Visible"), "False");
  EXPECT_EQ(rig.H.Level.TrackSpeed, 0);
  const TPlayer& p = rig.Player();
  EXPECT_EQ(p.CurrentLevel, 1);
  EXPECT_EQ(p.CurrentEpisod, 1);
  EXPECT_EQ(p.CurrentEpisodTemp, 0);
  EXPECT_TRUE(p.HighScoreClassic);
  EXPECT_GT(p.Score, 0);
  EXPECT_EQ(p.PrevScore, p.Score);
  EXPECT_EQ(p.PrevMoney, p.Money);
  ASSERT_EQ(p.MapFrags.size(), 1u);
  ASSERT_EQ(p.MapFrags[0].size(), 1u);
  EXPECT_EQ(p.MapFrags[0][0].Column, 1);  // XInMap 2
  EXPECT_EQ(p.MapFrags[0][0].Row, 2);     // YInMap 3
  ASSERT_EQ(p.FishkiInMap.size(), 1u);
  EXPECT_FALSE(p.FishkiInMap[0].empty());
  // The player is saved with the new progress.
  EXPECT_EQ(rig.Stored().CurrentLevel, 1);
  EXPECT_EQ(rig.Stored().CurrentScore, p.Score);
  EXPECT_EQ(rig.Host.SaveStates.back(), kStateLevelCompleted);
  ASSERT_FALSE(rig.Host.LogLines.empty());
  EXPECT_EQ(rig.Host.LogLines.back().second, "Stat.log");
  EXPECT_EQ(rig.Host.LogLines.back().first.rfind("Player: ", 0), 0u);
  EXPECT_NE(rig.Host.LogLines.back().first.find(", Classic Level:"), std::string::npos);

  // The episode changed: its bonus level comes before the map.
  const int32_t goldBefore = p.Money;
  ASSERT_EQ(ContinueAfterLevel(rig.P, rig.Now()), TCampaignScreen::BonusLevelHint);
  EXPECT_TRUE(rig.FormShown("WHintBeforeBonusLevel"));
  EXPECT_EQ(rig.H.Host.PropertyOf("WHintBeforeBonusLevel_LShapesCount", "Caption"), "4");
  EXPECT_EQ(rig.H.Host.PropertyOf("WHintBeforeBonusLevel_LTimeCount", "Caption"), "2 : 00");
  EXPECT_EQ(rig.H.Host.PropertyOf("WHintBeforeBonusLevel_LPrizeCount", "Caption"), "250");
  EXPECT_EQ(rig.H.Game.PlaySource, kPlayBonusLevel);
  ASSERT_EQ(StartBonusLevel(rig.P, rig.Now()), TCampaignScreen::Playing);
  EXPECT_EQ(rig.H.Game.LevelMode, kModeBonusLevel);
  EXPECT_EQ(rig.Host.FilesRead.back(), "BonusesBonusLevel.xml");
  EXPECT_EQ(rig.H.Host.PropertyOf("WGame_LBonusLevel", "Visible"), "True");
  ASSERT_TRUE(rig.Play().Won);
  EXPECT_EQ(rig.Screen, TCampaignScreen::BonusLevelComplete);
  EXPECT_EQ(rig.H.Host.PropertyOf("WBonusLevelComplete_LPrizeCount", "Caption"), "+250");
  EXPECT_GE(rig.Player().Money, goldBefore + 250);
  EXPECT_EQ(rig.Player().PrevMoney, rig.Player().Money);
  EXPECT_NE(rig.Host.LogLines.back().first.find(", BONUS   Level:"), std::string::npos);

  // The map of the finished episode, with the arrow to the next one.
  ASSERT_EQ(AfterBonusLevel(rig.P, true, rig.Now()), TCampaignScreen::BetweenLevels);
  EXPECT_EQ(rig.H.Game.GameState, kStateBetweenLevels);
  EXPECT_EQ(rig.H.Game.PlaySource, kPlayCampaign);
  EXPECT_EQ(rig.H.Game.LevelMode, kModeClassic);
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_LEpisod", "Caption"), "Meadow");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_LLevelCount", "Caption"), "2");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_BArrowLeft", "Visible"), "False");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_BArrowRight", "Visible"), "True");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_BPlay", "Visible"), "True");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_LAllWon", "Visible"), "False");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_LGoldCount", "Caption"), std::to_string(rig.Player().Money));
  EXPECT_EQ(rig.Host.Music.back(), kTitleMusic);
  ASSERT_FALSE(rig.Host.Jingles.empty());
  EXPECT_EQ(rig.Host.Jingles.back(), kWinJingle);
  ShowEpisode(rig.P, +1);
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_LEpisod", "Caption"), "Hills");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_BArrowRight", "Visible"), "False");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_LSmallBack", "Picture"), "previewfraghills.png");
  ShowEpisode(rig.P, +1);  // no episode beyond the one reached
  EXPECT_EQ(rig.Player().CurrentEpisodTemp, 1);
  // The episode icons: those reached show their map, one still ahead does nothing.
  EXPECT_TRUE(ShowEpisodeAt(rig.P, 0));
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_LEpisod", "Caption"), "Meadow");
  EXPECT_FALSE(ShowEpisodeAt(rig.P, 2));
  EXPECT_EQ(rig.Player().CurrentEpisodTemp, 0);
  EXPECT_TRUE(ShowEpisodeAt(rig.P, 1));

  // Episode 2, the last level: the campaign is complete.
  ASSERT_EQ(PlayCurrentLevel(rig.P, rig.Now()), TCampaignScreen::Playing);
  EXPECT_EQ(rig.State.PlayingFile, "hills.xml");  // named "hills" in the episode file
  ASSERT_TRUE(rig.Play().Won);
  EXPECT_EQ(rig.Screen, TCampaignScreen::GameComplete);
  EXPECT_TRUE(rig.FormShown("WGameComplete"));
  EXPECT_EQ(rig.H.Host.PropertyOf("WGameComplete_EName", "Caption"), "Ann");
  EXPECT_EQ(rig.H.Host.PropertyOf("WGameComplete_LYourScoreCount", "Caption"),
            std::to_string(rig.Player().Score));
  EXPECT_EQ(rig.Player().CurrentLevel, 1);  // stays at the last level
  EXPECT_EQ(rig.H.Game.GameState, kStateModal);
  EXPECT_FALSE(rig.State.BonusLevelNext);  // no bonus level after the last episode

  // Both levels are mosaic pieces now.
  const TEpisodeMapView meadow = EpisodeMapView(rig.H.Game, 0, -1);
  ASSERT_EQ(meadow.Cells.size(), 1u);
  EXPECT_EQ(meadow.Cells[0].State, TMapCellState::Played);
  EXPECT_EQ(meadow.Cells[0].Picture, "previewfishmeadow.png");
  const TEpisodeMapView hills = EpisodeMapView(rig.H.Game, 1, -1);
  ASSERT_EQ(hills.Cells.size(), 1u);
  EXPECT_EQ(hills.Cells[0].State, TMapCellState::Played);
  EXPECT_TRUE(rig.H.Host.LogLines.empty()) << rig.H.Host.LogLines.front();

  // The map of the finished campaign names no next level and offers none to play; its
  // preview is the last level as the player filled it.
  ASSERT_EQ(ShowBetweenLevels(rig.P), TCampaignScreen::BetweenLevels);
  EXPECT_TRUE(ClassicCampaignFinished(rig.H.Game));
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_LAllWon", "Visible"), "True");
  for (const char* hidden : {"WBetweenLevel_BPlay", "WBetweenLevel_LLevel", "WBetweenLevel_LLevelCount",
                             "WBetweenLevel_LTitle"})
    EXPECT_EQ(rig.H.Host.PropertyOf(hidden, "Visible"), "False") << hidden;
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_LSmallBack", "Picture"), "previewfishhills.png");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevel_LScoreCount", "Caption"), std::to_string(rig.Player().Score));
}

TEST(ClassicCampaign, TheMapShowsPlayedNextAndHiddenLevels) {
  TGame game;
  TEpisod e;
  e.Name = "One";
  for (int32_t i = 0; i < 4; ++i) {
    TEpisodLevel l;
    l.FileName = "l" + std::to_string(i) + ".xml";
    l.MapColumn = i;
    l.MapRow = i == 3 ? kMapRows : 0;  // the last one lies outside the map
    l.Title = "Level " + std::to_string(i);
    e.Levels.push_back(l);
    game.ClassicLevels.push_back({l.FileName, {}});
  }
  game.ClassicEpisodes.push_back(e);
  game.Player.CurrentLevel = 1;
  game.Player.Score = 1320;
  game.Player.Money = 75;
  const TEpisodeMapView view = EpisodeMapView(game, 0, 0);
  ASSERT_EQ(view.Cells.size(), 3u);
  EXPECT_EQ(view.Cells[0].State, TMapCellState::Played);
  EXPECT_EQ(view.Cells[0].Picture, "previewfishl0.png");
  EXPECT_EQ(view.Cells[1].State, TMapCellState::Next);
  EXPECT_EQ(view.Cells[1].Picture, "previewfragl1.png");
  EXPECT_EQ(view.Cells[2].State, TMapCellState::Hidden);
  EXPECT_EQ(view.Cells[2].Picture, kHiddenLevelSign);
  EXPECT_EQ(view.FlyingLevel, 0);
  EXPECT_FALSE(view.LeftArrow);
  EXPECT_FALSE(view.RightArrow);
  EXPECT_EQ(view.LevelNumber, 2);
  EXPECT_EQ(view.NextTitle, "Level 1");
  EXPECT_EQ(view.Score, "1320");
  EXPECT_EQ(view.Gold, "75");
  EXPECT_FALSE(view.Finished);
}

TEST(ClassicCampaign, AReplayedLevelDoesNotMoveTheProgress) {
  TCampaignRig rig;
  rig.Player().CurrentLevel = 1;
  rig.Player().CurrentEpisod = 1;
  ASSERT_EQ(PlayCurrentLevel(rig.P, 1000), TCampaignScreen::Playing);
  rig.Player().CurrentLevelTemp = 0;  // as when a level before the current one is replayed
  ASSERT_TRUE(rig.Play().Won);
  EXPECT_EQ(rig.Screen, TCampaignScreen::LevelCompleteOverlay);
  EXPECT_EQ(rig.Player().CurrentLevel, 1);
  EXPECT_FALSE(rig.State.BonusLevelNext);
  EXPECT_TRUE(rig.Player().MapFrags.empty());
}

}  // namespace
}  // namespace zv::test
