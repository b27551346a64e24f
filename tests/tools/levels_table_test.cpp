// docs/levels.md describes the levels that ship: it was written from the level sources as they
// are now (their hash), lists every campaign level once, and shows each one won by the
// measuring bot on at least 8 games in 10 and passing "zorvane-tool level check". The games
// themselves are played by zv-levelstats outside the tests.
#include <gtest/gtest.h>

#include <set>

#include "core/files/file_save.h"
#include "tests/game/geometry/test_geometry.h"
#include "tools/levelstats/levels_table.h"

namespace zv::test {
namespace {

TEST(LevelsTable, IsCurrentAndEveryLevelPasses) {
  std::string text, error;
  ASSERT_TRUE(ReadWholeFile(std::string(ZV_SOURCE_DIR) + "/docs/levels.md", text, &error)) << error;
  std::string hash;
  std::vector<levelstats::TTableRow> rows;
  ASSERT_TRUE(levelstats::ReadLevelsTable(text, hash, rows));
  EXPECT_EQ(hash, levelstats::LevelSourcesHash(ZV_SOURCE_DIR))
      << "the levels changed since docs/levels.md was written: run zv-levelstats (see its header)";

  std::vector<levelstats::TCampaignLevel> campaign;
  ASSERT_TRUE(levelstats::ReadShippedCampaigns(ZV_SOURCE_DIR, ShippedGeometry(), campaign, error)) << error;
  std::multiset<std::string> listed, measured;
  for (const levelstats::TCampaignLevel& l : campaign) listed.insert(l.File);
  for (const levelstats::TTableRow& row : rows) {
    SCOPED_TRACE(row.File);
    measured.insert(row.File);
    EXPECT_GE(row.Seeds, 20);
    EXPECT_GE(row.Wins * 10, row.Seeds * 8);
    EXPECT_TRUE(row.CheckPassed);
  }
  EXPECT_EQ(measured, listed);
}

TEST(LevelsTable, ReadsBackWhatItWrites) {
  levelstats::TMeasuredLevel l;
  l.Level.File = "Level01.xml";
  l.Level.Number = 1;
  l.Level.EpisodeName = "One";
  l.Level.Level.Title = "A | B";  // a title cannot break the row it sits in
  l.Measure.Seeds = 20;
  l.Measure.Wins = 17;
  l.Measure.CheckPassed = true;
  levelstats::TMeasuredLevel bonus = l;
  bonus.Level.File = "LevelBonus1.xml";
  bonus.Level.Number = 0;
  bonus.Measure.CheckPassed = false;
  bonus.Measure.CheckReason = "not won";
  const std::string text = levelstats::LevelsTableText({l, bonus}, "00ff", {}, "levels.png");
  std::string hash;
  std::vector<levelstats::TTableRow> rows;
  ASSERT_TRUE(levelstats::ReadLevelsTable(text, hash, rows));
  EXPECT_EQ(hash, "00ff");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].File, "Level01.xml");
  EXPECT_EQ(rows[0].Wins, 17);
  EXPECT_EQ(rows[0].Seeds, 20);
  EXPECT_TRUE(rows[0].CheckPassed);
  EXPECT_FALSE(rows[1].CheckPassed);
}

}  // namespace
}  // namespace zv::test
