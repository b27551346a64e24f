// The Stacker campaign: its levels in the order of the first episode, the bonus entry
// played as a bonus level between them and never as a normal level, and its end.
#include <gtest/gtest.h>

#include "game/progression/between_levels.h"
#include "tests/game/progression_fixtures.h"

namespace zv::test {
namespace {

TEST(StackerCampaign, PlaysTheTowersWithTheBonusLevelBetweenThemToTheEnd) {
  TCampaignRig rig;
  ASSERT_EQ(StackerLevelCount(rig.H.Game), 3);
  ASSERT_EQ(StartCampaign(rig.P, kModeStacker, 1000), TCampaignScreen::Playing);
  EXPECT_EQ(rig.State.PlayingFile, "tower.xml");
  EXPECT_EQ(rig.H.Game.LevelMode, kModeStacker);
  EXPECT_EQ(rig.H.Level.CurrentY, -2660);
  EXPECT_EQ(rig.Host.FilesRead.back(), "BonusesStacker.xml");
  const auto& pictures = rig.Host.Pictures;
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), "StackerUnderLine.png"), pictures.end());

  ASSERT_TRUE(rig.Play().Won);
  EXPECT_EQ(rig.Screen, TCampaignScreen::LevelCompleteOverlay);
  // The entry now due is the bonus level: it comes next and the progress moves past it.
  EXPECT_EQ(rig.Player().CurrentLevelStacker, 2);
  EXPECT_TRUE(rig.Player().HighScoreStacker);
  EXPECT_EQ(rig.Stored().CurrentLevelStacker, 2);
  EXPECT_EQ(rig.Stored().CurrentScoreStacker, rig.Player().Score);
  ASSERT_EQ(ContinueAfterLevel(rig.P, rig.Now()), TCampaignScreen::BonusLevelHint);
  EXPECT_EQ(rig.State.PlayingFile, "rain.xml");
  rig.Player().Fire = 4;  // an element the player owns
  ASSERT_EQ(StartBonusLevel(rig.P, rig.Now()), TCampaignScreen::Playing);
  // A bonus level has no element buttons: their counters stay hidden under its panels.
  EXPECT_EQ(rig.H.Host.PropertyOf("WGame_LFireCount", "Visible"), "False");
  ASSERT_TRUE(rig.Play().Won);
  EXPECT_EQ(rig.Screen, TCampaignScreen::BonusLevelComplete);

  // After the bonus level: the next tower's screen.
  ASSERT_EQ(AfterBonusLevel(rig.P, true, rig.Now()), TCampaignScreen::StackerBetweenLevels);
  EXPECT_EQ(rig.H.Game.GameState, kStateBetweenLevels);
  EXPECT_TRUE(rig.FormShown("WBetweenLevelStacker"));
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevelStacker_LTitle", "Caption"), "2. High tower");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevelStacker_LSmallBack", "Picture"),
            "previewfragtower2.png");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevelStacker_LGoldCount", "Caption"),
            std::to_string(rig.Player().Money));
  ASSERT_EQ(PlayCurrentLevel(rig.P, rig.Now()), TCampaignScreen::Playing);
  EXPECT_EQ(rig.State.PlayingFile, "tower2.xml");
  ASSERT_TRUE(rig.Play().Won);
  EXPECT_EQ(rig.Screen, TCampaignScreen::GameComplete);
  EXPECT_EQ(rig.Player().CurrentLevelStacker, 2);  // stays at the last level
  EXPECT_TRUE(rig.H.Host.LogLines.empty()) << rig.H.Host.LogLines.front();
}

TEST(StackerCampaign, ABonusEntryIsNeverPlayedAsANormalLevel) {
  TCampaignRig rig;
  rig.H.Session.Extra.Rezim = 2;
  rig.Player().CurrentLevelStacker = 1;  // the bonus entry
  ASSERT_EQ(PlayCurrentLevel(rig.P, 1000), TCampaignScreen::Playing);
  EXPECT_EQ(rig.State.PlayingFile, "tower2.xml");
  EXPECT_EQ(rig.Player().CurrentLevelStacker, 2);
  EXPECT_EQ(rig.H.Game.LevelMode, kModeStacker);
}

TEST(StackerCampaign, AFailedBonusLevelGoesOnToTheNextLevelWithTheOldScore) {
  TCampaignRig rig;
  ASSERT_EQ(StartCampaign(rig.P, kModeStacker, 1000), TCampaignScreen::Playing);
  ASSERT_TRUE(rig.Play().Won);
  const int32_t score = rig.Player().Score;
  ASSERT_EQ(ContinueAfterLevel(rig.P, rig.Now()), TCampaignScreen::BonusLevelHint);
  ASSERT_EQ(StartBonusLevel(rig.P, rig.Now()), TCampaignScreen::Playing);
  rig.Player().Score += 99;
  ASSERT_EQ(AfterBonusLevel(rig.P, false, rig.Now()), TCampaignScreen::StackerBetweenLevels);
  EXPECT_EQ(rig.Player().Score, score);
  EXPECT_EQ(rig.Player().CurrentLevelStacker, 2);
}

TEST(StackerCampaign, ABonusLevelThatEndsTheCampaignEndsTheGameAfterIt) {
  TCampaignRig rig;
  rig.Host.Files["AllLevelsByEpisodStacker.xml"] = R"(<NewMirrowLevels>
	<Episod Name="Short" KolLevel="1" Map="">
		<Level Name="tower.xml"/>
		<Level Name="rain.xml" Bonus="true"/>
	</Episod>
</NewMirrowLevels>
)";
  LoadEpisodes(rig.P);
  ASSERT_EQ(StartCampaign(rig.P, kModeStacker, 1000), TCampaignScreen::Playing);
  ASSERT_TRUE(rig.Play().Won);
  EXPECT_EQ(rig.Screen, TCampaignScreen::LevelCompleteOverlay);
  ASSERT_EQ(ContinueAfterLevel(rig.P, rig.Now()), TCampaignScreen::BonusLevelHint);
  ASSERT_EQ(StartBonusLevel(rig.P, rig.Now()), TCampaignScreen::Playing);
  ASSERT_TRUE(rig.Play().Won);
  EXPECT_EQ(AfterBonusLevel(rig.P, true, rig.Now()), TCampaignScreen::GameComplete);
  EXPECT_TRUE(rig.FormShown("WGameComplete"));
  EXPECT_EQ(rig.Player().CurrentLevelStacker, 0);  // the last level that can be played
}

}  // namespace
}  // namespace zv::test
