// The headless script reader: words and quoted texts, comments, every command's arguments,
// and the line-numbered reasons for lines it refuses.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/headless/headless_script.h"
#include "shell/headless/script_probes.h"

namespace zv {
namespace {

TEST(HeadlessScript, ReadsCommandsWithQuotedTextsAndSkipsComments) {
  THeadlessScript s;
  std::string error;
  ASSERT_TRUE(ParseHeadlessScript("# start\r\n\r\nwait 500\n  click 400 300 right\nkey alt+Return down\n"
                                  "text \"say \\\"hi\\\" \\\\o/\"\nexpect prop WTitle_BPlay Caption \"Classic game\"\n"
                                  "expect pixel 10 20 FFaa00 3\nshot title\nfocus lost\n"
                                  "click @WTitle_BPlay right\nmove @WTitle_BQuit+3-4\n"
                                  "expect pixel @WTitle_BPlay+10+25 654125 12\nquit",
                                  "s.txt", s, error))
      << error;
  // The twelve commands, in order: wait, click, key, text, expect prop, expect pixel, shot, focus,
  // click, move, expect pixel, quit.
  ASSERT_EQ(s.Commands.size(), 12u);
  EXPECT_EQ(s.Commands[0].Verb, "wait");
  EXPECT_EQ(s.Commands[0].Line, 3);
  EXPECT_EQ(s.Commands[1].Args, (std::vector<std::string>{"400", "300", "right"}));
  EXPECT_EQ(s.Commands[3].Args[0], "say \"hi\" \\o/");
  EXPECT_EQ(s.Commands[4].Args.back(), "Classic game");
  EXPECT_EQ(s.Commands[8].Args, (std::vector<std::string>{"@WTitle_BPlay", "right"}));
  EXPECT_EQ(s.Commands[11].Verb, "quit");
}

// Unknown verbs, missing or extra arguments, bad numbers, key names, colours, paths with folders
// and broken "@" references are all refused.
TEST(HeadlessScript, RefusesBadLinesNamingFileAndLine) {
  const char* bad[] = {"jump 3",          "wait",           "wait -5",          "wait x",
                       "move 1",          "click 1 2 thumb", "down sideways",   "wheel",
                       "key",             "key hyper+a",    "key f13",          "key a sideways",
                       "text",            "text \"open",    "shot ../x",        "shot a/b",
                       "expect",          "expect nothing 1", "expect state",   "expect prop W 1",
                       "expect pixel 1 2 GGGGGG", "expect pixel 1 2", "focus maybe", "quit now",
                       "move @",          "move @W+3",      "click @W+x+1",     "expect pixel @W",
                       "bot",             "bot 0",          "bot 5 6",          "bot soon"};
  for (const char* line : bad) {
    THeadlessScript s;
    std::string error;
    EXPECT_FALSE(ParseHeadlessScript(std::string("wait 1\n") + line, "bad.txt", s, error)) << line;
    EXPECT_EQ(error.rfind("bad.txt:2: ", 0), 0u) << line << " -> " << error;
  }
}

// Each probe must have help text and be the one its own name finds; the sort and adjacent_find
// then check that no name appears twice.
TEST(HeadlessScript, EveryProbeIsNamedOnceAndDescribed) {
  std::vector<std::string> names;
  for (const TScriptProbe& p : ScriptProbes()) {
    EXPECT_FALSE(p.Help.empty()) << p.Name;
    EXPECT_EQ(FindScriptProbe(p.Name), &p) << p.Name;
    names.emplace_back(p.Name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// The error names the script file that could not be read.
TEST(HeadlessScript, MissingFileIsAClearError) {
  THeadlessScript s;
  std::string error;
  EXPECT_FALSE(LoadHeadlessScript("/no/such/script.txt", s, error));
  EXPECT_NE(error.find("script.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace zv
