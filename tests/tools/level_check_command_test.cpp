// zorvane-tool level check: prints what the level holds and whether the bot wins it; exit 0
// for a win, 1 when it cannot win, 2 for a file it cannot read or wrong arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>
#include <string>

#include "core/files/file_save.h"
#include "tests/tools/tool_run.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {
namespace {

// The piece-set file every run passes with --pieces, taken from the source tree's content folder.
const std::string kPieces = std::string(ZV_SOURCE_DIR) + "/content/geometry/pieces.txt";

// Joins a fixture's relative name to the fixture folder, e.g. "rules/classic_garden.xml" becomes
// ZV_TEST_FIXTURES + "/rules/classic_garden.xml".
std::string Fixture(const std::string& name) { return std::string(ZV_TEST_FIXTURES) + "/" + name; }

using test::TRun;
// Runs the tool with the given words; the result's Code, Out and Err are the exit code and the two
// captured output streams.
const auto RunLevelTool = test::RunCaptured;

TEST(LevelCheck, AWinnableLevelExitsZeroAndDescribesTheLevel) {
  const TRun r = RunLevelTool({"level", "check", Fixture("rules/classic_garden.xml"), "--pieces", kPieces});
  // Out and Err are streamed on failure so a wrong exit code shows what the tool printed.
  EXPECT_EQ(r.Code, 0) << r.Out << r.Err;
  // The trailing "\n" makes this a whole-line match: "kind: Classic" followed by anything more on
  // the same line would fail.
  EXPECT_NE(r.Out.find("kind: Classic\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("zones: 4\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("frags: 52\n"), std::string::npos) << r.Out;
  // No trailing newline here, so this passes as long as the line starts with these five weights.
  EXPECT_NE(r.Out.find("piece weights: Tri1 1, Tri2 1, Tri3 1, Tri4 1, Half1 2"), std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("bot: wins"), std::string::npos) << r.Out;
  EXPECT_TRUE(r.Err.empty()) << r.Err;
}

// Only the exit code and the kind line are checked for the Stacker fixture.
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
  // With the newline, Rect1 must be the only piece type the line lists for this level.
  EXPECT_NE(r.Out.find("piece weights: Rect1 5\n"), std::string::npos) << r.Out;
}

// Timers that would grow the tray without end are raised when the level is read: the check
// ends, and the limits it prints are the ones the game plays.
TEST(LevelCheck, TimersThatNeverEndALevelAreRaised) {
  std::string text;
  ASSERT_TRUE(ReadWholeFile(Fixture("rules/classic_garden.xml"), text));
  const std::string original = "AddFishka=\"2500\" DropSection=\"8000\" TimerLose=\"6000\" TrackSpeed=\"40\"";
  // The exact attribute run is required; the ASSERT stops the test before replace() could be
  // handed npos if the fixture's timers change.
  const size_t at = text.find(original);
  ASSERT_NE(at, std::string::npos);
  // The process id keeps concurrent runs of the test binary from sharing one folder.
  const auto folder = std::filesystem::temp_directory_path() / ("zv_level_timers_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Two rounds, one with zero or tiny values and one with negative ones; both must come out at the
  // same 100 ms floor for new pieces.
  for (const char* timers : {"AddFishka=\"1\" DropSection=\"0\" TimerLose=\"0\" TrackSpeed=\"0\"",
                             "AddFishka=\"-5\" DropSection=\"-5\" TimerLose=\"-5\" TrackSpeed=\"-5\""}) {
    std::string level = text;
    // Each round edits a fresh copy of the text, so the offset found once stays valid for both.
    level.replace(at, original.size(), timers);
    const auto file = folder / "level.xml";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view(level)));
    const TRun r = RunLevelTool({"level", "check", file.string(), "--pieces", kPieces});
    EXPECT_NE(r.Out.find("a new piece every 100 ms"), std::string::npos) << timers << "\n" << r.Out;
    // Only that some verdict line is printed; the exit code is not checked in either round.
    EXPECT_NE(r.Out.find("bot: "), std::string::npos) << timers << "\n" << r.Out;
  }
  std::filesystem::remove_all(folder);
}

TEST(LevelCheck, UnreadableFilesAndBadArgumentsExitTwo) {
  struct TCase {
    Args Words;
    std::string Expected;  // in the error output
  };
  // Expected is a piece of the error stream: the unreadable file's name, the usage text, or the
  // unknown option.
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
    // Parse failures, missing files and bad words all share exit 2, apart from the 1 of an
    // unwinnable level.
    EXPECT_EQ(r.Code, 2) << c.Expected << ": " << r.Out << r.Err;
    EXPECT_NE(r.Err.find(c.Expected), std::string::npos) << r.Err;
  }
}

TEST(LevelCheck, IsListedInTheToolsHelp) {
  const TRun r = RunLevelTool({"--help"});
  // The top-level help lists the command with its FILE argument.
  EXPECT_NE(r.Out.find("level check FILE"), std::string::npos) << r.Out;
  const TRun help = RunLevelTool({"level", "--help"});
  EXPECT_EQ(help.Code, 0);
  // The command's own help exits 0 and explains the exit codes.
  EXPECT_NE(help.Out.find("Exit 0 when the bot wins"), std::string::npos);
}

}  // namespace
}  // namespace zv::tool
