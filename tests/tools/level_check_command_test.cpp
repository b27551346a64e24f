// zorvane-tool level check: prints what the level holds and whether the bot wins it; exit 0
// for a win, 1 when it cannot win, 2 for a file it cannot read or wrong arguments.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/zorvane-tool/commands.h"

namespace zv::tool {
namespace {

const std::string kPieces = std::string(ZV_SOURCE_DIR) + "/content/geometry/pieces.txt";

std::string Fixture(const std::string& name) { return std::string(ZV_TEST_FIXTURES) + "/" + name; }

struct TRun {
  int Code = -1;
  std::string Out, Err;
};

TRun RunLevelTool(const Args& words) {
  std::ostringstream out, err;
  TRun r;
  r.Code = RunTool(words, out, err);
  r.Out = out.str();
  r.Err = err.str();
  return r;
}

TEST(LevelCheck, AWinnableLevelExitsZeroAndDescribesTheLevel) {
  const TRun r = RunLevelTool({"level", "check", Fixture("rules/classic_garden.xml"), "--pieces", kPieces});
  EXPECT_EQ(r.Code, 0) << r.Out << r.Err;
  EXPECT_NE(r.Out.find("kind: Classic\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("zones: 4\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("frags: 52\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("piece weights: Tri1 1, Tri2 1, Tri3 1, Tri4 1, Half1 2"), std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("bot: wins"), std::string::npos) << r.Out;
  EXPECT_TRUE(r.Err.empty()) << r.Err;
}

TEST(LevelCheck, AStackerLevelIsPlayedByItsRules) {
  const TRun r = RunLevelTool({"level", "check", Fixture("rules/stacker_tower.xml"), "--pieces", kPieces});
  EXPECT_EQ(r.Code, 0) << r.Out << r.Err;
  EXPECT_NE(r.Out.find("kind: Stacker\n"), std::string::npos) << r.Out;
}

TEST(LevelCheck, ALevelNoPieceFitsExitsOne) {
  const TRun r =
      RunLevelTool({"level", "check", Fixture("rules/classic_impossible.xml"), "--pieces", kPieces});
  EXPECT_EQ(r.Code, 1) << r.Out << r.Err;
  EXPECT_NE(r.Out.find("bot: cannot win (lost"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("piece weights: Rect1 5\n"), std::string::npos) << r.Out;
}

TEST(LevelCheck, UnreadableFilesAndBadArgumentsExitTwo) {
  struct TCase {
    Args Words;
    std::string Expected;  // in the error output
  };
  const TCase cases[] = {
      {{"level", "check", Fixture("rules/broken_frag.xml"), "--pieces", kPieces}, "broken_frag.xml"},
      {{"level", "check", Fixture("rules/truncated.xml"), "--pieces", kPieces}, "truncated.xml"},
      {{"level", "check", "/nonexistent/level.xml", "--pieces", kPieces}, "level.xml"},
      {{"level", "check", Fixture("rules/classic_garden.xml"), "--pieces", "/nonexistent/p.txt"},
       "p.txt"},
      {{"level", "check"}, "Usage"},
      {{"level", "verify", "x.xml"}, "Usage"},
      {{"level", "check", "a.xml", "--bogus"}, "--bogus"},
  };
  for (const TCase& c : cases) {
    const TRun r = RunLevelTool(c.Words);
    EXPECT_EQ(r.Code, 2) << c.Expected << ": " << r.Out << r.Err;
    EXPECT_NE(r.Err.find(c.Expected), std::string::npos) << r.Err;
  }
}

TEST(LevelCheck, IsListedInTheToolsHelp) {
  const TRun r = RunLevelTool({"--help"});
  EXPECT_NE(r.Out.find("level check FILE"), std::string::npos) << r.Out;
  const TRun help = RunLevelTool({"level", "--help"});
  EXPECT_EQ(help.Code, 0);
  EXPECT_NE(help.Out.find("Exit 0 when the bot wins"), std::string::npos);
}

}  // namespace
}  // namespace zv::tool
