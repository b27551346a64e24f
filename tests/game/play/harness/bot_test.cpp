// Whole levels read from files and played headless: the bot wins a Classic, a Stacker and
// a bonus level, loses a level whose pieces fit nowhere, and a broken level never starts.
#include <gtest/gtest.h>

#include "game/play/harness/play_bot.h"
#include "tests/game/play/play_fixtures.h"

namespace zv::test {
namespace {

TBotResult PlayFixture(const std::string& file, uint64_t seed = 11) {
  TPlayHarness h(ShippedGeometry(), seed);
  std::string error;
  EXPECT_TRUE(h.LoadLevelFile(FixturePath(file), error)) << error;
  TBotLimits limits;
  limits.MaxGameMs = 20 * 60 * 1000;
  const TBotResult r = PlayWithBot(h, limits);
  EXPECT_TRUE(h.Host.LogLines.empty()) << h.Host.LogLines.front();
  return r;
}

TEST(Bot, WinsTheClassicFixtures) {
  for (const char* file : {"rules/classic_garden.xml", "levels/classic_two_columns.xml"}) {
    const TBotResult r = PlayFixture(file);
    EXPECT_TRUE(r.Won) << file << ": " << r.Reason;
    EXPECT_GT(r.PiecesPut, 0);
  }
}

TEST(Bot, WinsTheStackerFixture) {
  const TBotResult r = PlayFixture("rules/stacker_tower.xml");
  EXPECT_TRUE(r.Won) << r.Reason;
}

TEST(Bot, WinsTheBonusLevelFixture) {
  const TBotResult r = PlayFixture("rules/bonus_rain.xml");
  EXPECT_TRUE(r.Won) << r.Reason;
}

TEST(Bot, LosesWhenNoPieceFitsAnywhere) {
  const TBotResult r = PlayFixture("rules/classic_impossible.xml");
  EXPECT_FALSE(r.Won);
  EXPECT_TRUE(r.Lost) << r.Reason;
  EXPECT_EQ(r.PiecesPut, 0);
  EXPECT_GT(r.PiecesDropped, 0);  // it used the drop section before the tray filled
}

TEST(Bot, TheSameSeedPlaysTheSameGame) {
  const TBotResult a = PlayFixture("rules/classic_garden.xml", 5);
  const TBotResult b = PlayFixture("rules/classic_garden.xml", 5);
  EXPECT_EQ(a.GameMs, b.GameMs);
  EXPECT_EQ(a.PiecesPut, b.PiecesPut);
  EXPECT_EQ(a.PiecesDropped, b.PiecesDropped);
}

TEST(Harness, ABrokenLevelFileGivesAnErrorAndDoesNotStart) {
  struct TCase {
    std::string File;
    std::string Expected;  // in the error
  };
  const TCase cases[] = {
      {"rules/broken_frag.xml", "\"Frags\""},
      {"rules/no_such_level.xml", "no_such_level.xml"},
      {"rules/truncated.xml", "truncated.xml"},
  };
  for (const TCase& c : cases) {
    TPlayHarness h(ShippedGeometry());
    std::string error;
    EXPECT_FALSE(h.LoadLevelFile(FixturePath(c.File), error)) << c.File;
    EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    EXPECT_NE(error.find(FixturePath(c.File).filename().string()), std::string::npos) << error;
    EXPECT_FALSE(h.Start());
    h.Advance(5000);
    EXPECT_TRUE(h.Play.Fishkas.empty());
    EXPECT_TRUE(h.Level.Frags.empty());
  }
}

}  // namespace
}  // namespace zv::test
