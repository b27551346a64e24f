// Campaign lookups: the episode of a level counted from the episodes' own lists, progress
// kept inside the campaigns, level file and preview names, and the statistics line.
#include <gtest/gtest.h>

#include "game/catalogues/episode_files.h"
#include "game/progression/campaign.h"

namespace zv::test {
namespace {

// Classic: episodes of 2 and 3 campaign levels, whose KolLevel says 1 and 9; Stacker: a
// bonus entry between two levels and one at the end.
TGame TwoCampaigns() {
  // Starts empty; each pass of the loop below adds one mode's campaign to it.
  TGame game;
  // Episode A lists two playable levels around a bonus entry, and B lists three with a bonus entry
  // at the end. Their KolLevel values of 1 and 9 match neither count, so lookups driven by
  // KolLevel would give different answers below.
  const char* classic = R"(<NewMirrowLevels>
	<Episod Name="A" KolLevel="1" Map="a.jpg">
		<Level Name="a1.xml" XInMap="1" YInMap="1"/>
		<Level Name="ab.xml" Bonus="true"/>
		<Level Name="a2.xml" XInMap="2" YInMap="1"/>
	</Episod>
	<Episod Name="B" KolLevel="9" Map="b.jpg">
		<Level Name="b1.xml" XInMap="1" YInMap="1"/>
		<Level Name="b2.xml" XInMap="2" YInMap="1"/>
		<Level Name="b3.xml" XInMap="3" YInMap="1"/>
		<Level Name="bb.xml" Bonus="true"/>
	</Episod>
</NewMirrowLevels>)";
  // The bonus entries sit at list positions 1 and 3: one between two levels, and one with nothing
  // playable after it.
  const char* stacker = R"(<NewMirrowLevels>
	<Episod Name="S" KolLevel="2" Map="">
		<Level Name="s1.xml"/>
		<Level Name="sb1.xml" Bonus="true"/>
		<Level Name="s2.xml"/>
		<Level Name="sb2.xml" Bonus="true"/>
	</Episod>
</NewMirrowLevels>)";
  for (const auto& [mode, text] : {std::pair<uint8_t, const char*>{kModeClassic, classic},
                                   {kModeStacker, stacker}}) {
    TEpisodeFile file;
    std::string error;
    // EXPECT, not ASSERT: a failed read is reported with the reader's message, and SetCampaign
    // still runs with whatever the file holds.
    EXPECT_TRUE(ReadEpisodeText(text, "episodes.xml", mode, file, error)) << error;
    SetCampaign(game, mode, std::move(file));
  }
  return game;
}

TEST(Campaign, TheEpisodeOfALevelCountsTheLevelsListedNotKolLevel) {
  const TGame game = TwoCampaigns();
  // 2 playable levels in A plus 3 in B; the bonus entries are not counted.
  ASSERT_EQ(ClassicLevelCount(game), 5);
  // Level is the campaign-wide index over playable levels. Worked case: level 4 minus A's 2
  // playable levels is index 2 in B, which is b3.xml. Past either end the file name is empty,
  // while level 5 still names episode 1 and level -1 episode 0.
  const struct {
    int32_t Level, Episode, InEpisode;
    const char* File;
  } cases[] = {{0, 0, 0, "a1.xml"}, {1, 0, 1, "a2.xml"}, {2, 1, 0, "b1.xml"},
               {4, 1, 2, "b3.xml"}, {5, 1, 0, ""},       {-1, 0, 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Level);
    EXPECT_EQ(EpisodeOfClassicLevel(game, c.Level), c.Episode);
    EXPECT_EQ(LevelInEpisodeOf(game, c.Level), c.InEpisode);
    EXPECT_EQ(ClassicLevelFile(game, c.Level), c.File);
  }
  // The bonus file is looked up per episode; episode 2 does not exist and gives an empty name.
  EXPECT_EQ(EpisodeBonusLevelFile(game, 0), "ab.xml");
  EXPECT_EQ(EpisodeBonusLevelFile(game, 1), "bb.xml");
  EXPECT_EQ(EpisodeBonusLevelFile(game, 2), "");
  // A game with no campaign loaded still answers episode 0.
  EXPECT_EQ(EpisodeOfClassicLevel(TGame{}, 3), 0);
}

TEST(Campaign, StackerNumbersSkipBonusEntries) {
  const TGame game = TwoCampaigns();
  // The count takes all four entries, bonus ones included.
  ASSERT_EQ(StackerLevelCount(game), 4);
  EXPECT_EQ(NextStackerPlayable(game, 0), 0);
  // Index 1 is sb1, a bonus entry, so the next playable is s2 at 2. From sb2 at 3 nothing playable
  // follows, and the answer is 4, one past the list.
  EXPECT_EQ(NextStackerPlayable(game, 1), 2);
  EXPECT_EQ(NextStackerPlayable(game, 3), 4);
  EXPECT_EQ(LastStackerPlayable(game), 2);
  // Shown numbers count playable entries only, starting from 1: s2 at index 2 is number 2 because
  // sb1 is skipped.
  EXPECT_EQ(StackerLevelNumber(game, 0), 1);
  EXPECT_EQ(StackerLevelNumber(game, 2), 2);
  EXPECT_TRUE(CampaignPlayable(game, kModeStacker));
  // A game with nothing loaded is playable in neither mode.
  EXPECT_FALSE(CampaignPlayable(TGame{}, kModeStacker));
  EXPECT_FALSE(CampaignPlayable(TGame{}, kModeClassic));
}

TEST(Campaign, ProgressFromAnotherCampaignStaysInsideThisOne) {
  const struct {
    // The first four fields are the stored progress, the Want fields what ClampProgress leaves.
    // Level and Temp clamp to 0..4, the five Classic levels, and Stacker to the playable entries 0
    // and 2.
    int32_t Level, Temp, EpisodTemp, Stacker;
    int32_t WantLevel, WantTemp, WantEpisod, WantEpisodTemp, WantStacker;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0},        // a new player
      {3, 3, 1, 2, 3, 3, 1, 1, 2},        // inside: unchanged
      {40, 77, 5, 9, 4, 4, 1, 1, 2},      // past the ends: the last levels
      {-6, -1, -2, -3, 0, 0, 0, 0, 0},    // negative: the first
      {1, 1, 1, 1, 1, 1, 0, 0, 2},        // the episode shown not beyond the current one;
                                          // the bonus entry moves on to the next level
      {0, 0, 0, 3, 0, 0, 0, 0, 2},        // a bonus entry at the end: the level before it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Level);
    // A fresh game for each case, so one case's clamped progress cannot reach the next.
    TGame game = TwoCampaigns();
    TPlayer& p = game.Player;
    p.CurrentLevel = c.Level;
    p.CurrentLevelTemp = c.Temp;
    // CurrentEpisod starts at 8 in every case, beyond both episodes; the expected values show it
    // comes back as the episode of the clamped level, e.g. level 3 (b2.xml) gives 1.
    p.CurrentEpisod = 8;
    p.CurrentEpisodTemp = c.EpisodTemp;
    p.CurrentLevelStacker = c.Stacker;
    ClampProgress(game);
    EXPECT_EQ(p.CurrentLevel, c.WantLevel);
    EXPECT_EQ(p.CurrentLevelTemp, c.WantTemp);
    EXPECT_EQ(p.CurrentEpisod, c.WantEpisod);
    EXPECT_EQ(p.CurrentEpisodTemp, c.WantEpisodTemp);
    EXPECT_EQ(p.CurrentLevelStacker, c.WantStacker);
  }
}

TEST(Campaign, LevelAndPreviewNamesStayInsideTheirFolders) {
  // File adds .xml unless the name already ends in it, in any letter case, and keeps the path. The
  // previews keep only the part after the last / or \, drop its extension and add .png. ".." and
  // the empty name get a file name but no preview.
  const struct {
    const char* Name;
    const char* File;
    const char* Frag;
    const char* Fish;
  } cases[] = {
      {"meadow.xml", "meadow.xml", "previewfragmeadow.png", "previewfishmeadow.png"},
      {"hills", "hills.xml", "previewfraghills.png", "previewfishhills.png"},
      {"Cave.XML", "Cave.XML", "previewfragCave.png", "previewfishCave.png"},
      {"../../etc/evil.xml", "../../etc/evil.xml", "previewfragevil.png", "previewfishevil.png"},
      {"levels1\\deep.xml", "levels1\\deep.xml", "previewfragdeep.png", "previewfishdeep.png"},
      {"..", "...xml", "", ""},
      {"", ".xml", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(LevelFileName(c.Name), c.File);
    EXPECT_EQ(PreviewPictureName(TPreviewKind::Frag, c.Name), c.Frag);
    EXPECT_EQ(PreviewPictureName(TPreviewKind::Fish, c.Name), c.Fish);
  }
}

TEST(Campaign, TheStatisticsLinePadsNameAndLevel) {
  const std::string name20(20, 'n');
  // 125400 ms is 125 s, shown as 2 min. 5 sec.; the player name and the level name are both padded
  // with spaces on the left.
  EXPECT_EQ(StatisticsLine(name20, TStatisticsKind::Classic, "meadow.xml", 125400, false),
            "Player:      " + name20 + ", Classic Level:               meadow.xml, Time:2 min. 5 sec.");
  // A 30-letter level name is neither padded nor cut; 999 ms rounds down to 0 sec., and a lost
  // level ends in LOSE.
  const std::string line = StatisticsLine("A", TStatisticsKind::Stacker, std::string(30, 'x'), 999, true);
  EXPECT_EQ(line, "Player: " + std::string(23, ' ') + "A, Stacker Level:" + std::string(30, 'x') +
                      ", Time:0 min. 0 sec. LOSE");
  // BONUS is padded with spaces to the width of Classic, so "Level:" lines up.
  EXPECT_NE(StatisticsLine("A", TStatisticsKind::Bonus, "rain.xml", 0, false).find(", BONUS   Level:"),
            std::string::npos);
  // Letters, not bytes, and one line whatever the name holds.
  EXPECT_EQ(StatisticsLine("Анна", TStatisticsKind::Classic, "a", 0, false).substr(0, 8 + 21), "Player: " + std::string(21, ' '));
  // Neither CR nor LF from the name or the level survives in the line.
  EXPECT_EQ(StatisticsLine("a\nb", TStatisticsKind::Classic, "x\r", 0, false).find_first_of("\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zv::test
