// docs/levels.md, the table zv-levelstats writes of the levels measured by the bot, reads back
// what it holds.
#include <gtest/gtest.h>

#include "tools/levelstats/levels_table.h"

namespace zv::test {
namespace {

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
