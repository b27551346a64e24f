// The archive build: which files become entries and under which names, the split rules,
// the full -> compact -> installed round trip of a small content tree, the size limit, and
// the project's own rules file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/pictures/png_codec.h"
#include "render/compose/archive_install.h"
#include "tools/archivebuild/archive_build.h"
#include "tools/archivebuild/archive_sources.h"

namespace zv::archivebuild {
namespace {

namespace fs = std::filesystem;

// Scratch gives each test a folder named by process id and test name, so separate test processes
// never share files. The folder is emptied on construction and removed on destruction; removal
// errors are ignored there so the destructor cannot throw.
struct Scratch {
  // This initialiser runs before the constructor body, so Path is already set when the constructor
  // clears it.
  fs::path Path = fs::temp_directory_path() / ("zv_archivebuild_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Scratch() {
    fs::remove_all(Path);
    fs::create_directories(Path);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(Path, ec);
  }
  // Put takes a path relative to Path and creates any missing parent folders before writing.
  void Put(const fs::path& rel, const std::string& bytes) const {
    fs::create_directories((Path / rel).parent_path());
    std::ofstream(Path / rel, std::ios::binary) << bytes;
  }
};

// Each pixel's values depend on its index i, wrapping in uint8_t. Pixel 0 is (100, 80, 200, 0),
// pixel 1 is (101, 80, 199, 13), and pixel 20 has alpha 260 mod 256 = 4. If encoding fails, the
// test fails but the bytes are still returned.
std::string Png(uint32_t w, uint32_t h) {
  TRawPicture p;
  p.Width = w, p.Height = h, p.Channels = 4;
  for (uint32_t i = 0; i < w * h; ++i)
    p.Pixels.insert(p.Pixels.end(), {uint8_t(100 + i % 50), 80, uint8_t(200 - i % 60), uint8_t(i * 13)});
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodePng(p, bytes));
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> Names(const std::vector<TSourceFile>& files) {
  std::vector<std::string> n;
  for (const auto& f : files) n.push_back(f.Name);
  return n;
}

// Returns the message of a std::exception thrown by f. When nothing is thrown it returns "(no
// error)", so a comparison with an expected message fails visibly. Exceptions of other types pass
// through.
template <class F>
std::string Error(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(ArchiveSources, EveryFileOfTheFoldersSortedByName) {
  Scratch s;
  s.Put("gen/b.png", "b");
  s.Put("gen/A.xml", "a");
  s.Put("hand/levels/level1.xml", "l");
  s.Put("hand/README.md", "notes");
  s.Put("hand/.hidden", "x");
  const auto files = GatherEntries({s.Path / "gen", s.Path / "hand", s.Path / "missing"});
  // The expected list shows several rules. Files in nested folders are gathered, the missing
  // folder is skipped, README.md and .hidden become no entries, and Name is the bare file name.
  EXPECT_EQ(Names(files), (std::vector<std::string>{"A.xml", "b.png", "level1.xml"}));
  // Path keeps the full location, including the subfolder levels.
  EXPECT_EQ(files[2].Path, s.Path / "hand/levels/level1.xml");
}

// The message only has to contain the given text. Title.png and title.PNG differ only in case, yet
// they are refused as one entry.
TEST(ArchiveSources, NamesTheArchiveCannotHoldAreRefused) {
  const struct {
    const char* A;
    const char* B;
    std::string Message;
  } cases[] = {
      {"gen/abcdefghijklmnopqrstuvwxyz1234567.png", nullptr, "an entry name has at most 32 characters"},
      {"gen/x._JPG", nullptr, "the extension \"_JPG\" is kept for the parts of the compact archive"},
      {"gen/x.pNg", nullptr, "the extension \"pNg\" is kept"},
      {"gen/Title.png", "hand/title.PNG", "would be the same archive entry"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh, emptied folder, so files from earlier cases never take part.
    Scratch s;
    s.Put(c.A, "1");
    if (c.B) s.Put(c.B, "2");
    const std::string m = Error([&] { GatherEntries({s.Path / "gen", s.Path / "hand"}); });
    EXPECT_NE(m.find(c.Message), std::string::npos) << m;
  }
}

// Matching is case-sensitive. * matches any run, including an empty one, and ? matches exactly one
// character.
TEST(ArchiveSources, Patterns) {
  const struct {
    const char* Pattern;
    const char* Name;
    bool Match;
  } cases[] = {
      {"*.png", "Rect1.png", true},     {"*.png", "Rect1.PNG", false}, {"Dialog*.png", "DialogLarge.png", true},
      {"Dialog*.png", "MenuBack.png", false}, {"Rect?.png", "Rect1.png", true}, {"Rect?.png", "Rect12.png", false},
      {"*", "", true},                  {"a*b*c", "axxbyyc", true},   {"a*b*c", "axxbyy", false},
      {"KelUnicode.png", "KelUnicode.png", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesPattern(c.Pattern, c.Name), c.Match) << c.Pattern << " " << c.Name;
}

TEST(ArchiveSources, SplitRules) {
  // The text mixes a # comment, a CRLF ending, a blank line and rules in order. The patterns keep
  // the order of their lines.
  const TSplitRules r = ReadSplitRules("# notes\r\nquality 85\n\nsplit Dialog*.png\nsplit *Back.png\n", "rules");
  EXPECT_EQ(r.Quality, 85);
  EXPECT_EQ(r.Patterns, (std::vector<std::string>{"Dialog*.png", "*Back.png"}));
  EXPECT_EQ(Error([] { ReadSplitRules("quality 0", "rules"); }), "rules:1: the quality is a number from 1 to 100");
  EXPECT_EQ(Error([] { ReadSplitRules("\nquality 9x", "rules"); }), "rules:2: the quality is a number from 1 to 100");
  EXPECT_EQ(Error([] { ReadSplitRules("split a b", "rules"); }), "rules:1: expected \"quality N\" or \"split PATTERN\"");
  EXPECT_EQ(Error([] { ReadSplitRules("splat x", "rules"); }), "rules:1: unknown rule \"splat\"");
}

TEST(ArchiveSources, FullArchiveNames) {
  TSplitRules rules;
  rules.Patterns = {"*.png", "*.jpg"};
  // A name matched by a split pattern becomes base + ".PNG" in the full archive. A name matched by
  // no pattern keeps its name.
  EXPECT_EQ(FullArchiveName({"Rect1.png", "/x/Rect1.png"}, rules), "Rect1.PNG");
  EXPECT_EQ(FullArchiveName({"a.xml", "/x/a.xml"}, TSplitRules{}), "a.xml");
  EXPECT_NE(Error([&] { FullArchiveName({"Back.jpg", "/x/Back.jpg"}, rules); })
                .find("only pictures named base + \".png\" can be stored split"),
            std::string::npos);
  EXPECT_NE(Error([&] { FullArchiveName({"ShaderWave.png", "/x/ShaderWave.png"}, rules); })
                .find("shader pictures are found by their entry names"),
            std::string::npos);
  // This name has 32 characters, within the general entry limit but above the split limit.
  EXPECT_NE(Error([&] { FullArchiveName({"abcdefghijklmnopqrstuvwxyz12.png", "/x"}, rules); })
                .find("too long to be stored split (at most 27 characters"),
            std::string::npos);
}

// Gem.png is split into Gem._JPG and Gem._PNG in the shipped archive, while plain.png stays whole.
// The four entries are Gem.png, plain.png, surfaces.dat and Red.aim.
TEST(ArchiveBuild, ContentTreeToShippedArchiveAndInstall) {
  Scratch s;
  s.Put("gen/Gem.png", Png(12, 9));
  s.Put("gen/plain.png", Png(3, 3));
  s.Put("gen/surfaces.dat", "Gem.png\r\n");
  s.Put("hand/Red.aim", "<AutoImage name=\"Red\" autosize=\"true\">\n<AddImage name=\"gem.png\" colorvalue=\"255\" color=\"255 0 0\"/>\n");
  TSplitRules rules;
  rules.Patterns = {"Gem.png", "Nothing*.png"};
  const auto files = GatherEntries({s.Path / "gen", s.Path / "hand"});
  const fs::path out = s.Path / "shell" / "game.zxc";
  const TBuildReport r = BuildGameArchive(files, rules, s.Path / "full.zxc", out);
  EXPECT_EQ(r.Entries, 4u);
  EXPECT_EQ(r.SplitPictures, 1u);
  // A pattern that matched no file is reported rather than refused.
  EXPECT_EQ(r.UnusedPatterns, (std::vector<std::string>{"Nothing*.png"}));
  EXPECT_EQ(r.CompactBytes, fs::file_size(out));

  std::vector<std::string> shipped;
  for (const TDir& d : TFileFolder::OpenFolder(out).Dir) shipped.push_back(d.Name);
  EXPECT_EQ(shipped, (std::vector<std::string>{"Gem._JPG", "Gem._PNG", "plain.png", "Red._aim", "surfaces.dat"}));
  // Nothing of the build's check is left beside the archive.
  EXPECT_EQ(std::distance(fs::directory_iterator(out.parent_path()), fs::directory_iterator()), 1);

  EXPECT_EQ(CheckGameArchive(out), "");
  // Installing into the user folder gives a working archive with Gem.PNG rebuilt and Red.aim under
  // its own name. It also holds Red.pNg, an entry the shipped archive does not have.
  TArchiveInstall inst = InstallGameArchive(out.parent_path(), s.Path / "user");
  std::vector<std::string> installed;
  for (const TDir& d : TFileFolder::OpenFolder(inst.WorkingArchive).Dir) installed.push_back(d.Name);
  EXPECT_EQ(installed, (std::vector<std::string>{"Gem.PNG", "plain.png", "Red.aim", "surfaces.dat", "Red.pNg"}));
}

// The limit of 100 bytes is below any archive holding the picture, so the build throws. The
// existing three-byte game.zxc must still hold "old" afterwards.
TEST(ArchiveBuild, TooLargeAnArchiveFailsAndLeavesTheOldOne) {
  Scratch s;
  s.Put("gen/Gem.png", Png(12, 9));
  const fs::path out = s.Path / "game.zxc";
  s.Put("game.zxc", "old");
  const std::string m =
      Error([&] { BuildGameArchive(GatherEntries({s.Path / "gen"}), TSplitRules{}, s.Path / "full.zxc", out, 100); });
  EXPECT_NE(m.find("game.zxc would be"), std::string::npos) << m;
  EXPECT_NE(m.find("bytes, not below 100"), std::string::npos) << m;
  std::string old;
  ASSERT_TRUE(ReadWholeFile(out, old));
  EXPECT_EQ(old, "old");
  // With a limit of 2, CheckGameArchive reports the three-byte file.
  EXPECT_NE(CheckGameArchive(out, 2).find("is 3 bytes, not below 2"), std::string::npos);
}

// The fingerprint stays equal for unchanged input and changes when a file's content changes ("1"
// to "12") or a file is added. A missing file shows as its name, a tab and "?".
TEST(ArchiveBuild, FingerprintFollowsTheInputs) {
  Scratch s;
  s.Put("a.png", "1");
  const std::string one = InputsFingerprint({s.Path / "a.png"});
  EXPECT_EQ(one, InputsFingerprint({s.Path / "a.png"}));
  s.Put("a.png", "12");
  const std::string two = InputsFingerprint({s.Path / "a.png"});
  EXPECT_NE(two, one);
  s.Put("b.png", "3");
  EXPECT_NE(InputsFingerprint({s.Path / "a.png", s.Path / "b.png"}), two);
  EXPECT_NE(InputsFingerprint({s.Path / "gone.png"}).find("gone.png\t?"), std::string::npos);
}

// Reads the project's real rules file. ReadSplitRules throws on any bad line, so this fails when
// the file has an error or no split pattern.
TEST(ArchiveBuild, TheProjectsRulesRead) {
  std::string text;
  ASSERT_TRUE(ReadWholeFile(fs::path(ZV_SOURCE_DIR) / "content" / "compact.txt", text));
  const TSplitRules r = ReadSplitRules(text, "content/compact.txt");
  EXPECT_FALSE(r.Patterns.empty());
}

}  // namespace
}  // namespace zv::archivebuild
