// Losing, retrying and aborting levels, failing a bonus level, a level that cannot be read,
// an empty campaign, and the continue question of the title.
#include <gtest/gtest.h>

#include "game/progression/player_modes.h"
#include "tests/game/progression_fixtures.h"

namespace zv::test {
namespace {

// A Classic campaign whose first level nothing fits.
constexpr const char* kImpossibleCampaign = R"(<NewMirrowLevels>
	<Episod Name="Hard" KolLevel="2" Map="MapHard.jpg">
		<Level Name="impossible.xml" XInMap="1" YInMap="1"/>
		<Level Name="meadow.xml" XInMap="2" YInMap="1"/>
		<Level Name="rain.xml" Bonus="true"/>
	</Episod>
</NewMirrowLevels>
)";

// Sets the working and the Prev values alike, so the values expected after a loss or abort are
// exactly these numbers.
void GiveScore(TPlayer& p, int32_t score, int32_t gold) {
  p.Score = p.PrevScore = score;
  p.Money = p.PrevMoney = gold;
}

TEST(LevelOutcome, LosingALevelGivesBackTheScoreAndGoldOfItsStartAndRetriesIt) {
  TCampaignRig rig;
  // The override replaces the fixture's Classic episode file; LoadEpisodes must run again because
  // the rig already loaded the episodes in its constructor.
  rig.Host.Files["AllLevelsByEpisodClassic.xml"] = kImpossibleCampaign;
  LoadEpisodes(rig.P);
  GiveScore(rig.Player(), 500, 70);
  ASSERT_EQ(PlayCurrentLevel(rig.P, 1000), TCampaignScreen::Playing);
  // Added after the level began, standing for pay the loss must take back.
  rig.Player().Score += 40;  // what the level paid before it was lost
  rig.Player().Money += 9;
  const TBotResult r = rig.Play();
  ASSERT_TRUE(r.Lost) << r.Reason;
  EXPECT_TRUE(rig.FormShown("WGameOver"));
  ASSERT_FALSE(rig.Host.LogLines.empty());
  const std::string& line = rig.Host.LogLines.back().first;
  // The statistics line of a lost level ends in LOSE.
  EXPECT_EQ(line.substr(line.size() - 5), " LOSE");

  // The retry restores the Prev values GiveScore set, 500 and 70, rather than 540 and 79, and
  // replays the same file with no pieces left over. Progress stays at level 0.
  ASSERT_EQ(RetryAfterLose(rig.P, rig.Now()), TCampaignScreen::Playing);
  EXPECT_EQ(rig.Player().Score, 500);
  EXPECT_EQ(rig.Player().Money, 70);
  EXPECT_EQ(rig.State.PlayingFile, "impossible.xml");
  EXPECT_EQ(rig.H.Game.GameState, kStatePlaying);
  EXPECT_TRUE(rig.H.Play.Fishkas.empty());
  EXPECT_EQ(rig.Player().CurrentLevel, 0);
}

TEST(LevelOutcome, AbortingAClassicLevelReturnsToTheMapWithTheStartValues) {
  TCampaignRig rig;
  GiveScore(rig.Player(), 300, 20);
  ASSERT_EQ(PlayCurrentLevel(rig.P, 1000), TCampaignScreen::Playing);
  // Lets the level run so the bot has a piece to place, giving the abort pay to undo.
  rig.Advance(4000);
  TBotResult moves;
  ASSERT_TRUE(BotMove(rig.H, moves));  // a piece on the board, paid for
  EXPECT_GT(rig.Player().Score, 300);
  // Aborting in Classic restores 300 and 20, empties the board and the pieces, and shows the
  // episode map without moving the progress.
  ASSERT_EQ(AbortLevel(rig.P, rig.Now()), TCampaignScreen::BetweenLevels);
  EXPECT_EQ(rig.Player().Score, 300);
  EXPECT_EQ(rig.Player().Money, 20);
  EXPECT_EQ(rig.Player().CurrentLevel, 0);
  EXPECT_TRUE(rig.H.Level.Frags.empty());
  EXPECT_TRUE(rig.H.Play.Fishkas.empty());
  EXPECT_EQ(rig.H.Game.GameState, kStateBetweenLevels);
  EXPECT_TRUE(rig.FormShown("WBetweenLevel"));
}

TEST(LevelOutcome, AbortingAStackerLevelShowsTheSameLevelAgain) {
  TCampaignRig rig;
  rig.Host.Stored->ShowInstructions = false;
  // Rezim 2, the value the title sets for Stacker, makes PlayCurrentLevel play the Stacker
  // campaign, as the screen the abort returns shows.
  rig.H.Session.Extra.Rezim = 2;
  GiveScore(rig.Player(), 100, 5);
  ASSERT_EQ(PlayCurrentLevel(rig.P, 1000), TCampaignScreen::Playing);
  rig.Player().Score += 77;
  ASSERT_EQ(AbortLevel(rig.P, rig.Now()), TCampaignScreen::StackerBetweenLevels);
  EXPECT_EQ(rig.Player().Score, 100);
  EXPECT_EQ(rig.Player().CurrentLevelStacker, 0);
  // The caption is the level's shown number, 1, followed by its title.
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevelStacker_LTitle", "Caption"), "1. Low tower");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevelStacker_LScoreCount", "Caption"), "100");
  EXPECT_EQ(rig.H.Host.PropertyOf("WBetweenLevelStacker_LGoldCount", "Caption"), "5");
}

TEST(LevelOutcome, AFailedClassicBonusLevelReturnsToTheMapWithScoreAndGoldOfBefore) {
  // The failed dialog's button (AfterBonusLevel) and the game-over path (RetryAfterLose).
  for (const bool viaRetry : {false, true}) {
    // Both ways out of the failed bonus level must end the same: the map, the score and gold of
    // before, and the Classic mode back.
    SCOPED_TRACE(viaRetry ? "RetryAfterLose" : "AfterBonusLevel");
    TCampaignRig rig;
    ASSERT_EQ(StartCampaign(rig.P, kModeClassic, 1000), TCampaignScreen::Playing);
    ASSERT_TRUE(rig.Play().Won);
    // Taken after the first level's win and before the bonus level: the values the failure must
    // return to.
    const int32_t score = rig.Player().Score, gold = rig.Player().Money;
    ASSERT_EQ(ContinueAfterLevel(rig.P, rig.Now()), TCampaignScreen::BonusLevelHint);
    ASSERT_EQ(StartBonusLevel(rig.P, rig.Now()), TCampaignScreen::Playing);
    rig.Player().Score += 15;  // paid during the bonus level
    // 125 s in 100 ms steps passes the 120 s the hint showed as 2 : 00, so the bonus level is lost
    // on time.
    rig.Advance(125 * 1000, 100);  // the bonus level's 120 s run out
    ASSERT_TRUE(rig.H.Lost());
    EXPECT_TRUE(rig.FormShown("WBonusLevelFailed"));
    const TCampaignScreen screen = viaRetry ? RetryAfterLose(rig.P, rig.Now())
                                            : AfterBonusLevel(rig.P, false, rig.Now());
    EXPECT_EQ(screen, TCampaignScreen::BetweenLevels);
    EXPECT_TRUE(rig.Host.Jingles.empty());  // the win jingle only after a bonus level won
    EXPECT_EQ(rig.Player().Score, score);
    EXPECT_EQ(rig.Player().Money, gold);
    // The level won before the bonus stays won; only the bonus level's pay is undone.
    EXPECT_EQ(rig.Player().CurrentLevel, 1);
    EXPECT_EQ(rig.H.Game.PlaySource, kPlayCampaign);
    EXPECT_EQ(rig.H.Game.LevelMode, kModeClassic);
  }
}

TEST(LevelOutcome, ALevelThatCannotBeReadReturnsToTheTitleAndSaysWhy) {
  TCampaignRig rig;
  // Overrides meadow.xml with a text the level reader rejects.
  rig.Host.Files["meadow.xml"] = "<NewMirrowLevels><Level Num=\"0\"></NewMirrowLevels>";
  // The campaign falls back to the title instead of playing, and both the log and the player get
  // the file's name.
  EXPECT_EQ(StartCampaign(rig.P, kModeClassic, 1000), TCampaignScreen::Title);
  EXPECT_EQ(rig.H.Game.GameState, kStateTitle);
  EXPECT_TRUE(rig.FormShown("WTitle"));
  ASSERT_FALSE(rig.H.Host.LogLines.empty());
  EXPECT_EQ(rig.H.Host.LogLines.back().rfind("Error LoadLevel: meadow.xml", 0), 0u)
      << rig.H.Host.LogLines.back();
  // The player is told, not only the log.
  ASSERT_EQ(rig.Host.Told.size(), 1u);
  EXPECT_NE(rig.Host.Told[0].find("This level cannot be played"), std::string::npos) << rig.Host.Told[0];
  EXPECT_NE(rig.Host.Told[0].find("meadow.xml"), std::string::npos) << rig.Host.Told[0];

  rig.Host.Files.erase("meadow.xml");
  // With the override gone and no folders, meadow.xml cannot be found at all, which gives a
  // second, different message.
  rig.Host.Folders.clear();  // no level files at all
  EXPECT_EQ(PlayCurrentLevel(rig.P, 1000), TCampaignScreen::Title);
  EXPECT_NE(rig.H.Host.LogLines.back().find("meadow.xml: the level file is missing"),
            std::string::npos);
  ASSERT_EQ(rig.Host.Told.size(), 2u);
  EXPECT_NE(rig.Host.Told[1].find("the level file is missing"), std::string::npos) << rig.Host.Told[1];
}

TEST(LevelOutcome, AnEmptyCampaignReturnsToTheTitle) {
  TCampaignRig rig;
  // Without folders the episode files are not found, so both campaigns load empty and the log
  // names the missing Classic file.
  rig.Host.Folders.clear();
  LoadEpisodes(rig.P);
  EXPECT_TRUE(rig.H.Game.ClassicLevels.empty());
  EXPECT_TRUE(rig.H.Game.StackerEpisodes.empty());
  EXPECT_EQ(rig.H.Host.LogLines.front(),
            "Error LoadEpisodes: AllLevelsByEpisodClassic.xml is missing; the campaign is empty");
  // Stored progress far past an empty campaign; the starts below must leave it as it is.
  rig.Host.Stored->CurrentLevel = 7;  // progress the missing file's campaign knows
  rig.Host.Stored->CurrentLevelStacker = 3;
  EXPECT_EQ(StartCampaign(rig.P, kModeClassic, 1000), TCampaignScreen::Title);
  EXPECT_EQ(rig.H.Game.GameState, kStateTitle);
  EXPECT_EQ(StartCampaign(rig.P, kModeStacker, 1000), TCampaignScreen::Title);
  EXPECT_EQ(PlayCurrentLevel(rig.P, 1000), TCampaignScreen::Title);
  // Nothing was reset or saved: the progress is there when the files come back.
  EXPECT_EQ(rig.Player().CurrentLevel, 7);
  EXPECT_EQ(rig.Player().CurrentLevelStacker, 3);
  EXPECT_TRUE(rig.Host.SaveStates.empty());
}

TEST(CampaignStart, TheTitleAsksToContinueOrShowsTheInstructionsFirst) {
  TCampaignRig rig;
  rig.Host.Stored->ShowInstructions = true;
  // The instructions come first when the stored player asks for them, and the game waits in the
  // modal state.
  EXPECT_EQ(StartCampaign(rig.P, kModeClassic, 1000), TCampaignScreen::Instructions);
  EXPECT_EQ(rig.H.Game.GameState, kStateModal);
  // After the instructions the play button starts a new game.
  EXPECT_EQ(StartNewGame(rig.P, 1000), TCampaignScreen::Playing);

  // Stacker progress past the first level turns the play button into the Continue question, under
  // Stacker's Rezim 2.
  rig.Host.Stored->CurrentLevelStacker = 1;  // Stacker progress
  EXPECT_EQ(StartCampaign(rig.P, kModeStacker, 1000), TCampaignScreen::Continue);
  EXPECT_TRUE(rig.FormShown("WContinue"));
  EXPECT_EQ(rig.Host.Rezim, 2);
  // Cancelling the question goes back to the title.
  EXPECT_EQ(CancelContinue(rig.P), TCampaignScreen::Title);
  EXPECT_EQ(rig.H.Game.GameState, kStateTitle);
}

TEST(CampaignStart, ANewGameStartsTheModeFromNothingAndKeepsTheOtherMode) {
  TCampaignRig rig;
  TPlayer& stored = *rig.Host.Stored;
  stored.CurrentLevel = 1;
  stored.CurrentEpisod = 1;
  stored.CurrentScore = 900;
  stored.CurrentMoney = 40;
  stored.PowerFire = 2;
  stored.Amulets = {"Fire1"};
  stored.MapFrags = {{{1, 1, 2}}};
  stored.HighScoreClassic = true;
  stored.CurrentScoreStacker = 1234;
  stored.AmuletsStacker = {"Air1"};
  // Stored Classic progress asks to continue and already loads the Classic values into the player:
  // CurrentScore into Score, PowerFire into Fire.
  ASSERT_EQ(StartCampaign(rig.P, kModeClassic, 1000), TCampaignScreen::Continue);
  EXPECT_EQ(rig.Player().Score, 900);
  EXPECT_EQ(rig.Player().Fire, 2);
  // The new game clears the Classic values checked below, while the Stacker score and amulets in
  // the stored record stay.
  ASSERT_EQ(StartNewGame(rig.P, 1000), TCampaignScreen::Playing);
  EXPECT_EQ(rig.State.PlayingFile, "meadow.xml");
  const TPlayer& p = rig.Player();
  EXPECT_EQ(p.CurrentLevel, 0);
  EXPECT_EQ(p.Score, 0);
  EXPECT_EQ(p.Money, 0);
  EXPECT_EQ(p.Fire, 0);
  EXPECT_TRUE(p.ActiveAmulets.empty());
  EXPECT_TRUE(p.MapFrags.empty());
  EXPECT_FALSE(p.HighScoreClassic);
  EXPECT_EQ(rig.Stored().CurrentScoreStacker, 1234);
  EXPECT_EQ(rig.Stored().AmuletsStacker, t_Strings{"Air1"});
  // The first recorded save was made in the modal state, not the playing one.
  EXPECT_EQ(rig.Host.SaveStates.front(), kStateModal);
}

TEST(PlayerModes, EachModeKeepsItsOwnScoreGoldPowersAndAmulets) {
  TPlayer p;
  p.CurrentScore = 10;
  p.CurrentMoney = 11;
  p.ClassicPrevScore = 8;
  p.ClassicPrevMoney = 9;
  p.PowerWater = 3;
  p.Amulets = {"Water1"};
  p.CurrentScoreStacker = 20;
  p.PrevScoreStacker = 18;
  p.PowerAirStacker = 4;
  // Selecting mode 2 copies the Stacker fields into the working ones; Water reads 0 because only
  // the Classic water was set.
  SelectPlayerMode(p, 2);
  EXPECT_EQ(p.Score, 20);
  EXPECT_EQ(p.PrevScore, 18);
  EXPECT_EQ(p.Air, 4);
  EXPECT_EQ(p.Water, 0);
  p.Score = 25;
  p.PrevScore = 21;
  // Writes the working values back to the Stacker fields as 25 and 21. Mode 1 then loads the
  // Classic ones: Score from CurrentScore, PrevScore from ClassicPrevScore.
  StorePlayerMode(p, 2);
  SelectPlayerMode(p, 1);
  EXPECT_EQ(p.Score, 10);
  EXPECT_EQ(p.PrevScore, 8);  // the Classic value survived the Stacker game
  EXPECT_EQ(p.PrevMoney, 9);
  EXPECT_EQ(p.Water, 3);
  // The Classic amulets come back as the active list.
  EXPECT_EQ(p.ActiveAmulets, t_Strings{"Water1"});
  EXPECT_EQ(p.CurrentScoreStacker, 25);
  EXPECT_EQ(p.PrevScoreStacker, 21);
}

}  // namespace
}  // namespace zv::test
