// The command line, the data and user folders, safe names, lookups ignoring case with the
// user folder first, and the game log's line format.
#include <gtest/gtest.h>

#include <map>

#include "core/files/file_save.h"
#include "shell/startup/command_line.h"
#include "shell/startup/game_folders.h"
#include "shell/startup/game_log.h"
#include "shell/startup/system_info.h"
#include "tests/shell/shell_test_util.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Takes the vector by value so the tests can pass brace lists straight in.
bool Parse(std::vector<std::string> args, TCommandLine& out, std::string& error) {
  return ParseCommandLine(args, out, error);
}

TEST(CommandLine, ReadsEveryOption) {
  TCommandLine c;
  std::string error;
  ASSERT_TRUE(Parse({"--fullscreen", "--data-dir", "/tmp/d", "--seed", "42", "--headless",
                     "--script", "a.txt", "--shots", "out", "--record", "run.txt"},
                    c, error))
      << error;
  // FullScreen is optional: --fullscreen sets it true, --windowed false, and it stays empty when
  // neither is given.
  EXPECT_EQ(c.FullScreen, true);
  EXPECT_EQ(c.DataDir, "/tmp/d");
  EXPECT_EQ(c.Seed, 42u);
  EXPECT_TRUE(c.Headless);
  EXPECT_EQ(c.Script, "a.txt");
  EXPECT_EQ(c.Shots, "out");
  EXPECT_EQ(c.Record, "run.txt");
  // Parsing again into the same object; --record alone is accepted, while --headless, --script and
  // --shots alone are among the refused cases below.
  ASSERT_TRUE(Parse({"--record", "bug.txt"}, c, error)) << error;  // the window's runs too
  EXPECT_EQ(c.Record, "bug.txt");
  ASSERT_TRUE(Parse({"--windowed"}, c, error));
  EXPECT_EQ(c.FullScreen, false);
  ASSERT_TRUE(Parse({}, c, error));
  EXPECT_FALSE(c.FullScreen.has_value());
  // An unknown option makes parsing fail even when --help follows it.
  ASSERT_TRUE(Parse({"--bogus", "--help"}, c, error) == false);
  // With --help present, --windowed and --fullscreen together are accepted, though the same pair
  // without --help is refused.
  ASSERT_TRUE(Parse({"--help", "--windowed", "--fullscreen"}, c, error));
  EXPECT_TRUE(c.Help);
}

TEST(CommandLine, RefusesWhatItCannotRunWithAReason) {
  // Each case is a missing value, an unknown option, a seed that is not a number, negative or too
  // large, both window modes at once, an option given without the ones it needs, or an empty
  // script name.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},         {"--data-dir"},          {"--seed", "x"},
      {"--seed", "-1"},    {"--seed", "99999999999"}, {"--windowed", "--fullscreen"},
      {"--headless"},      {"--script", "a"},       {"--shots", "d"},
      {"--script", ""},    {"--record"}};
  for (const auto& args : bad) {
    TCommandLine c;
    std::string error;
    EXPECT_FALSE(Parse(args, c, error)) << args[0];
    // Every refusal must carry a reason, so a silent false fails the test.
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(Folders, SafeRelativeNames) {
  struct Case {
    const char* name;
    const char* path;  // nullptr: refused
  };
  // Backslashes become slashes, and "." parts and doubled separators drop out; a name that climbs
  // above its root, is absolute, starts with two backslashes or a drive letter, is empty or just
  // ".", or holds a newline is refused.
  const Case cases[] = {{"temp\\game.zxc", "temp/game.zxc"}, {"levels1/./a.xml", "levels1/a.xml"},
                        {"a//b", "a/b"},                    {"..\\x", nullptr},
                        {"a/../../x", nullptr},             {"/etc/passwd", nullptr},
                        {"\\\\server\\x", nullptr},         {"C:\\x", nullptr},
                        {"", nullptr},                      {".", nullptr},
                        {"a\nb", nullptr}};
  for (const Case& c : cases) {
    const auto p = SafeRelativePath(c.name);
    if (c.path == nullptr)
      EXPECT_FALSE(p.has_value()) << c.name;
    else
      EXPECT_EQ(p.value_or("?"), fs::path(c.path)) << c.name;
  }
  EXPECT_TRUE(IsPlainFileName("Stat.log"));
  // A plain file name must be non-empty, not "..", and free of either slash and of control
  // characters such as the tab.
  for (const char* bad : {"", "..", "a/b", "a\\b", "x\ty"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

TEST(Folders, UserFolderFirstThenDataFolderIgnoringCase) {
  test::TTempFolder root;
  TGameFolders f{root.Path() / "data", root.Path() / "user"};
  fs::create_directories(f.Data / "lng");
  fs::create_directories(f.User / "LNG");
  ASSERT_TRUE(SaveFileAtomically(f.Data / "lng" / "enu_1.lng", std::string_view("data")));
  ASSERT_TRUE(SaveFileAtomically(f.Data / "AddLogo.xml", std::string_view("data")));
  ASSERT_TRUE(SaveFileAtomically(f.User / "LNG" / "ENU_1.LNG", std::string_view("user")));
  ASSERT_TRUE(SaveFileAtomically(f.Data / "Players.dat", std::string_view("p")));

  // Both folders hold the language file with different letter case; the user folder's copy wins.
  EXPECT_EQ(f.FindFile("lng\\enu_1.lng"), f.User / "LNG" / "ENU_1.LNG");
  EXPECT_EQ(f.FindFile("addlogo.XML"), f.Data / "AddLogo.xml");
  // "players.dat" finds "Players.dat", which exists only in the data folder.
  EXPECT_EQ(f.FindFile("players.dat"), f.Data / "Players.dat");
  EXPECT_FALSE(f.FindFile("missing.xml"));
  // user/../data/AddLogo.xml does exist on disk, yet the name is refused because it climbs out of
  // the folder.
  EXPECT_FALSE(f.FindFile("../data/AddLogo.xml"));
  // UserFile only builds the path under the user folder; the file need not exist.
  EXPECT_EQ(f.UserFile("temp\\game.zxc"), f.User / "temp" / "game.zxc");
  EXPECT_FALSE(f.UserFile("../x"));
}

TEST(Folders, DataFolderIsWhereTheArchiveIs) {
  test::TTempFolder root;
  const fs::path bin = root.Path() / "prefix" / "bin";
  const fs::path share = root.Path() / "prefix" / "share" / "zorvane";
  const fs::path installed = root.Path() / "elsewhere";
  fs::create_directories(bin);
  fs::create_directories(share);
  fs::create_directories(installed);
  // With no archive anywhere, the program's own folder is returned.
  EXPECT_EQ(FindDataFolder(bin, installed), bin);  // nothing anywhere: the program's folder
  ASSERT_TRUE(SaveFileAtomically(installed / "game.zxc", std::string_view("x")));
  // The archive is looked for first beside the program, then in prefix/share/zorvane next to bin,
  // then in the installed folder; each step here adds one copy higher in that order.
  EXPECT_EQ(FindDataFolder(bin, installed), installed);
  ASSERT_TRUE(SaveFileAtomically(share / "game.zxc", std::string_view("x")));
  EXPECT_EQ(FindDataFolder(bin, installed), share);
  ASSERT_TRUE(SaveFileAtomically(bin / "game.zxc", std::string_view("x")));
  EXPECT_EQ(FindDataFolder(bin, installed), bin);
}

TEST(Folders, UserFolderFromOptionXdgOrHome) {
  std::map<std::string, std::string> env;
  auto get = [&](const char* k) -> const char* {
    auto it = env.find(k);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  // With no option and no HOME, the result is an empty path.
  EXPECT_EQ(FindUserFolder({}, get), fs::path());
  env["HOME"] = "/home/p";
  EXPECT_EQ(FindUserFolder({}, get), "/home/p/.local/share/zorvane");
  // An XDG_DATA_HOME that is not absolute is ignored, and HOME is used instead.
  env["XDG_DATA_HOME"] = "relative";  // not absolute: ignored
  EXPECT_EQ(FindUserFolder({}, get), "/home/p/.local/share/zorvane");
  env["XDG_DATA_HOME"] = "/xdg";
  EXPECT_EQ(FindUserFolder({}, get), "/xdg/zorvane");
  // An explicit folder wins over every variable and is used as given, with no "zorvane" added.
  EXPECT_EQ(FindUserFolder("/mine", get), "/mine");
}

TEST(GameLog, LinesAreStampedFromTheStartAndAppended) {
  // The stamp is {minutes:seconds:milliseconds} without padding: 83456 ms is 1 minute, 23 s and
  // 456 ms.
  EXPECT_EQ(TGameLog::Line(83456, "Bass init Ok..."), "{1:23:456} Bass init Ok...");
  EXPECT_EQ(TGameLog::Line(61001, "x"), "{1:1:1} x");
  EXPECT_EQ(TGameLog::Line(0, "x"), "{0:0:0} x");
  test::TTempFolder folder;
  uint32_t now = 5000;
  ASSERT_TRUE(SaveFileAtomically(folder.Path() / kGameLogName, std::string_view("old line\r\n")));
  // Stamps count from the start time given here, so the first line at now = 5000 reads {0:0:0} and
  // the lines after +61001 read {1:1:1}.
  TGameLog log(folder.Path(), 5000, [&] { return now; });
  log.WriteLog("one");
  now += 61001;
  log.WriteLog("two");
  // The second argument names another file in the same folder; "../escape.log" is not a plain file
  // name, and nothing is written outside.
  log.WriteLog("stat", "Stat.log");
  log.WriteLog("escape", "../escape.log");
  std::string text;
  ASSERT_TRUE(ReadWholeFile(folder.Path() / kGameLogName, text));
  // The existing content stays, and each new line is appended with a CRLF ending.
  EXPECT_EQ(text, "old line\r\n{0:0:0} one\r\n{1:1:1} two\r\n");
  ASSERT_TRUE(ReadWholeFile(folder.Path() / "Stat.log", text));
  EXPECT_EQ(text, "{1:1:1} stat\r\n");
  EXPECT_FALSE(fs::exists(folder.Path().parent_path() / "escape.log"));
  ASSERT_EQ(log.RecentLines().size(), 2u);
}

TEST(SystemInfo, PrettyNameOfOsRelease) {
  // Surrounding quotes are dropped and a CRLF ending is handled; without PRETTY_NAME the result is
  // "".
  EXPECT_EQ(OsReleasePrettyName("NAME=x\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(OsReleasePrettyName("PRETTY_NAME=Plain\r\n"), "Plain");
  EXPECT_EQ(OsReleasePrettyName("NAME=x\n"), "");
  // These two read the running machine, so only a non-empty and a positive result are checked.
  EXPECT_FALSE(OperatingSystemDescription().empty());
  EXPECT_GT(TotalMemoryBytes(), 0u);
}

}  // namespace
}  // namespace zv
