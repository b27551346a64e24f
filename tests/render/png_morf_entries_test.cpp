// The composition runner's entry table in both directions: which names a full archive gets in
// the compact one and back, the split pictures (alpha exact, colour within JPEG tolerance),
// the scripts run at install, loose picture files replacing entries, progress texts, the
// job list of Run, and failures that leave no half-written archive behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "render/compose/png_morf.h"
#include "tests/render/png_morf_test_util.h"

namespace zv {
namespace {

using namespace zv::test;

// Builds one job line for Run: the source and destination paths are quoted as given into the
// Source and Dest attributes of a Job element.
std::string Job(const fs::path& source, const fs::path& dest) {
  return "<Job Source=\"" + source.string() + "\" Dest=\"" + dest.string() + "\"/>";
}

// Runs one job and returns the text of the TKelException it throws, or "(no exception)" if it
// finishes, so case tables can compare messages directly; the loose-picture folder defaults to an
// empty path, as the other tests pass with {}.
std::string Failure(TPNGMorf& morf, const fs::path& source, const fs::path& dest, const fs::path& folder = {}) {
  try {
    morf.ProcessJob(source, dest, folder);
  } catch (const TKelException& e) {
    return e.what();
  }
  return "(no exception)";
}

// Takes the list by value and sorts that copy, so name lists can be compared where the test does
// not fix the order of entries.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The base ends at the first dot and the case of both parts is kept, so "a.b.png" has base "a" and
// extension "b.png", which no extension rule matches.
TEST(PngMorfNames, BaseIsCutAtTheFirstDot) {
  std::string base, ext;
  SplitEntryName("Rect1.PNG", base, ext);
  EXPECT_EQ(base, "Rect1");
  EXPECT_EQ(ext, "PNG");
  SplitEntryName("a.b.png", base, ext);
  EXPECT_EQ(base, "a");
  EXPECT_EQ(ext, "b.png");
  SplitEntryName("noext", base, ext);
  EXPECT_EQ(base, "noext");
  EXPECT_EQ(ext, "");
}

TEST(PngMorfNames, ProgressText) {
  // Two decimals and a space before the name; the number is cut, not rounded: 2 of 3 reads 66.67
  // in the text but 66 as the percent.
  EXPECT_EQ(MorfProgressText(1, 3, "a.png"), "Done: 33.33% ( a.png)");
  EXPECT_EQ(MorfProgressText(2, 3, "b"), "Done: 66.67% ( b)");
  EXPECT_EQ(MorfProgressText(1, 8, "c"), "Done: 12.50% ( c)");
  EXPECT_EQ(MorfProgressText(3, 3, "d"), "Done: 100.00% ( d)");
  EXPECT_EQ(MorfProgressPercent(2, 3), 66);
  EXPECT_EQ(MorfProgressPercent(3, 3), 100);
}

TEST(PngMorfNames, QualityIsClamped) {
  // Quality is kept within 0..100: -5 becomes 0 and 250 becomes 100.
  EXPECT_EQ(TPNGMorf(-5).Quality(), 0);
  EXPECT_EQ(TPNGMorf(250).Quality(), 100);
  EXPECT_EQ(TPNGMorf(77).Quality(), 77);
}

// Each extension rule: the entry of the source and the names it becomes.
struct RuleCase {
  // Entries written to the source archive, each a name and its bytes.
  Entries Source;
  // Names expected in the output, in the order the output archive lists them.
  std::vector<std::string> Made;
};

class PngMorfRules : public ::testing::Test {
protected:
  ScratchDir dir;
  // An 8 x 6 gradient as PNG, a one-channel 8 x 6 of value 200 to serve as an alpha partner, and
  // an 8 x 6 RGB of value 90 as JPEG.
  std::string png = PngBytes(Gradient(8, 6));
  std::string grey = PngBytes(Pic(8, 6, 1, std::vector<uint8_t>(48, 200)));
  std::string jpg = JpegBytes(Pic(8, 6, 3, std::vector<uint8_t>(144, 90)));

  // Writes the source, removes the previous output so each case starts without a destination, runs
  // the job at quality 90, and checks that MorfedEntryNames predicts the same names from the
  // source folder alone.
  std::vector<std::string> Names(const Entries& source) {
    WriteArchive(dir.Path / "src.zxc", source);
    fs::remove(dir.Path / "out.zxc");
    TPNGMorf morf(90);
    morf.ProcessJob(dir.Path / "src.zxc", dir.Path / "out.zxc", {});
    const std::vector<std::string> made = EntryNames(dir.Path / "out.zxc");
    EXPECT_EQ(made, MorfedEntryNames(TFileFolder::OpenFolder(dir.Path / "src.zxc")));
    return made;
  }
};

TEST_F(PngMorfRules, EveryExtensionInBothDirections) {
  // The rules depend on the exact case of the extension: "PNG" splits into _JPG colour and _PNG
  // alpha, "PnG" beside a "jpg" keeps the jpg and adds _PnG and _jpg, and install joins each pair
  // back; "Png", "_png" and a two-dot name match no rule and are copied.
  const RuleCase cases[] = {
      // Made compact.
      {{{"a.PNG", png}}, {"a._JPG", "a._PNG"}},
      {{{"d.jpg", jpg}, {"d.PnG", png}}, {"d.jpg", "d._PnG", "d._jpg"}},
      {{{"s.aim", "<AutoImage name=\"x\">"}}, {"s._aim"}},
      // Installed.
      {{{"a._JPG", jpg}, {"a._PNG", grey}}, {"a.PNG"}},
      {{{"d._jpg", jpg}, {"d._PnG", grey}}, {"d.PnG"}},
      {{{"s._aim", "nothing to do"}}, {"s.aim"}},
      // Never copied: partners and script results.
      {{{"x._jpg", jpg}, {"y._JPG", jpg}, {"z.pNg", png}}, {}},
      // Everything else unchanged, also near-misses of the special extensions.
      {{{"b.png", png}, {"c.xml", "<x/>"}, {"noext", "1"}, {"e.Png", png}, {"f.b.PNG", png}, {"g._png", grey}},
       {"b.png", "c.xml", "noext", "e.Png", "f.b.PNG", "g._png"}},
  };
  // The message names the first entry of the case, so a failing row can be found.
  for (const RuleCase& c : cases) EXPECT_EQ(Names(c.Source), c.Made) << c.Source.front().first;
}

TEST_F(PngMorfRules, CopiedEntriesKeepBytesAndKind) {
  // Kinds 7 and 1 must survive the job, and so must the order of entries: c.xml stays first.
  TFileFolder f = TFileFolder::NewFolder(dir.Path / "src.zxc");
  f.AddFile("c.xml", 7, TMemoryStream(std::string_view("<x/>")));
  f.AddFile("s.aim", 1, TMemoryStream(std::string_view("script")));
  f.Save();
  TPNGMorf(90).ProcessJob(dir.Path / "src.zxc", dir.Path / "out.zxc", {});
  TFileFolder out = TFileFolder::OpenFolder(dir.Path / "out.zxc");
  ASSERT_EQ(out.Dir.size(), 2u);
  EXPECT_EQ(out.Dir[0].Kind, 7);
  EXPECT_EQ(out.Dir[1].Name, "s._aim");
  EXPECT_EQ(out.Dir[1].Kind, 1);
  EXPECT_EQ(Entry(dir.Path / "out.zxc", "c.xml"), "<x/>");
  EXPECT_EQ(Entry(dir.Path / "out.zxc", "s._aim"), "script");
}

TEST_F(PngMorfRules, MissingPartnersAndLongNamesFailWithoutADestination) {
  // Each case must fail before anything is written. The long name is 28 characters of base plus
  // "._JPG", 33 in all, one over the limit; the pair's alpha is 2 x 2 against an 8 x 6 colour
  // picture.
  const struct {
    Entries Source;
    std::string Message;
  } cases[] = {
      {{{"a._PNG", grey}}, "File a._JPG does not exist! (a._PNG needs it)"},
      {{{"a._PnG", grey}}, "File a._jpg does not exist! (a._PnG needs it)"},
      {{{"a.PnG", png}}, "File a.jpg does not exist! (a.PnG needs it)"},
      {{{"abcdefghijklmnopqrstuvwxyz12.PNG", png}},
       "Entry name abcdefghijklmnopqrstuvwxyz12._JPG is longer than 32 characters"},
      // A joined pair whose alpha is smaller than its colour is refused, not read past.
      {{{"a._JPG", jpg}, {"a._PNG", PngBytes(Pic(2, 2, 1, {1, 2, 3, 4}))}},
       "Cannot rebuild a.PNG from a._JPG and a._PNG: alpha picture 2 x 2 is smaller than the colour picture 8 x 6"},
  };
  for (const auto& c : cases) {
    WriteArchive(dir.Path / "src.zxc", c.Source);
    TPNGMorf morf(90);
    EXPECT_EQ(Failure(morf, dir.Path / "src.zxc", dir.Path / "out.zxc"), c.Message);
    // No destination file may remain after any failure.
    EXPECT_FALSE(fs::exists(dir.Path / "out.zxc")) << c.Message;
  }
}

TEST_F(PngMorfRules, APictureThatCannotBeSplitIsSkippedAndReported) {
  // An entry that cannot be decoded is left out of the output rather than stopping the job; its
  // name goes to Skipped and a line to the log.
  WriteArchive(dir.Path / "src.zxc", {{"bad.PNG", "not a picture"}, {"c.xml", "<x/>"}});
  TPNGMorf morf(90);
  morf.ProcessJob(dir.Path / "src.zxc", dir.Path / "out.zxc", {});
  EXPECT_EQ(EntryNames(dir.Path / "out.zxc"), (std::vector<std::string>{"c.xml"}));
  EXPECT_EQ(morf.Skipped, (std::vector<std::string>{"bad.PNG"}));
  const auto& log = KelLog().RecentLines();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("Picture bad.PNG skipped: it cannot be split") != std::string::npos;
  }));
}

TEST_F(PngMorfRules, ComposeAndInstallGiveBackThePictures) {
  // A full round trip: compact then install, checked against the original pixels.
  const TRawPicture picture = Gradient(24, 16);
  const TRawPicture colour = Pic(24, 16, 3, std::vector<uint8_t>(24 * 16 * 3, 120));
  WriteArchive(dir.Path / "full.zxc",
               {{"Gem.PNG", PngBytes(picture)},
                {"Back.jpg", JpegBytes(colour, 100)},
                {"Back.PnG", PngBytes(picture)},
                {"plain.png", PngBytes(picture)},
                {"Zorvane.li", "<Interface/>"},
                {"Tinted.aim",
                 "<AutoImage name=\"Tinted\" autosize=\"true\">\r\n"
                 "<AddImage name=\"gem.png\" colorvalue=\"255\" color=\"255 0 0\"/>\r\n"}});
  std::vector<std::pair<std::string, int>> progress;
  // The callback gets the progress text and the cut percent; 1 of 6 entries gives 16.67 in the
  // text and 16 as the number.
  TPNGMorf compose(95, {}, [&](const std::string& t, int p) { progress.emplace_back(t, p); });
  compose.ProcessJob(dir.Path / "full.zxc", dir.Path / "game.zxc", {});
  EXPECT_EQ(Sorted(EntryNames(dir.Path / "game.zxc")),
            Sorted({"Gem._JPG", "Gem._PNG", "Back.jpg", "Back._PnG", "Back._jpg", "plain.png", "Zorvane.li",
                    "Tinted._aim"}));
  ASSERT_EQ(progress.size(), 6u);  // one per entry, no script runs while making compact
  EXPECT_EQ(progress[0], std::make_pair(std::string("Done: 16.67% ( Gem.PNG)"), 16));
  EXPECT_EQ(progress[5], std::make_pair(std::string("Done: 100.00% ( Tinted.aim)"), 100));

  progress.clear();
  TPNGMorf install(100, {}, [&](const std::string& t, int p) { progress.emplace_back(t, p); });
  // Install turns the 8 compact entries back into 7 and then runs the one script, which adds
  // Tinted.pNg, a name whose case no split rule matches.
  install.ProcessJob(dir.Path / "game.zxc", dir.Path / "temp" / "game.zxc", {});
  const fs::path work = dir.Path / "temp" / "game.zxc";
  EXPECT_EQ(Sorted(EntryNames(work)),
            Sorted({"Gem.PNG", "Back.jpg", "Back.PnG", "plain.png", "Zorvane.li", "Tinted.aim", "Tinted.pNg"}));
  ASSERT_EQ(progress.size(), 9u);  // 8 entries, then 1 script
  EXPECT_EQ(progress.back(), std::make_pair(std::string("Done: 100.00% ( Tinted.aim)"), 100));

  // Alpha exact, colour within JPEG tolerance; the game finds the picture by its lower-case name.
  const TRawPicture gem = DecodeAny(Entry(work, "Gem.png"));
  ASSERT_EQ(gem.Channels, 4u);
  EXPECT_EQ(MaxChannelDiff(gem, picture, 3, 1), 0);
  EXPECT_LE(MaxChannelDiff(gem, picture, 0, 3), 8);
  // "PnG": colour from the JPEG entry, alpha from the picture.
  const TRawPicture back = DecodeAny(Entry(work, "Back.png"));
  ASSERT_EQ(back.Channels, 4u);
  EXPECT_EQ(MaxChannelDiff(back, picture, 3, 1), 0);
  // Back's colour comes from the JPEG of flat 120 saved at quality 100, hence the tighter
  // tolerance of 2 against that colour widened to four channels.
  EXPECT_LE(MaxChannelDiff(back, ConvertChannels(colour, 4), 0, 3), 2);
  // Untouched entries are byte for byte what they were.
  EXPECT_EQ(Entry(work, "plain.png"), PngBytes(picture));
  EXPECT_EQ(Entry(work, "Zorvane.li"), "<Interface/>");
  // The script ran on the installed picture: red where the gem is, with the gem's alpha.
  const TRawPicture tinted = DecodeAny(Entry(work, "Tinted.png"));
  ASSERT_EQ(tinted.Channels, 4u);
  EXPECT_EQ(MaxChannelDiff(tinted, picture, 3, 1), 0);
  // Every pixel that is not fully transparent must carry the red and green of the tint colour 255
  // 0 0; blue is not checked.
  for (uint32_t y = 0; y < tinted.Height; ++y)
    for (uint32_t x = 0; x < tinted.Width; ++x)
      if (tinted.Row(y)[x * 4 + 3] > 0) {
        EXPECT_EQ(tinted.Row(y)[x * 4], 255);
        EXPECT_EQ(tinted.Row(y)[x * 4 + 1], 0);
      }
}

TEST_F(PngMorfRules, AFailingScriptLeavesNoArchive) {
  // The script adds a picture the archive lacks, so its run fails during install.
  WriteArchive(dir.Path / "game.zxc",
               {{"c.xml", "<x/>"}, {"s._aim", "<AutoImage name=\"S\" autosize=\"true\">\n<AddImage name=\"missing.png\"/>"}});
  TPNGMorf morf(100);
  // A failing script stops the whole job, and its message reaches the caller unchanged.
  EXPECT_EQ(Failure(morf, dir.Path / "game.zxc", dir.Path / "temp" / "game.zxc"),
            "File missing.png does not exist in File Folder!");
  EXPECT_FALSE(fs::exists(dir.Path / "temp" / "game.zxc"));
}

TEST_F(PngMorfRules, LoosePictureFilesReplaceEntriesOnce) {
  const std::string mine = PngBytes(Pic(1, 1, 4, {1, 2, 3, 4}));
  fs::create_directories(dir.Path / "loose");
  {
    // The inner block closes both streams so their bytes are on disk before the job reads the
    // folder.
    std::ofstream(dir.Path / "loose" / "B.PNG", std::ios::binary) << mine;
    std::ofstream(dir.Path / "loose" / "c.xml") << "not a picture file, never used";
  }
  // Loose B.PNG matches entry b.png despite the case; loose c.xml is not a picture and is ignored;
  // Gem.PNG, with no loose file, is still split.
  WriteArchive(dir.Path / "src.zxc", {{"b.png", png}, {"c.xml", "<x/>"}, {"Gem.PNG", png}});
  TPNGMorf(90).ProcessJob(dir.Path / "src.zxc", dir.Path / "out.zxc", dir.Path / "loose");
  EXPECT_EQ(Entry(dir.Path / "out.zxc", "b.png"), mine);
  EXPECT_EQ(Entry(dir.Path / "out.zxc", "c.xml"), "<x/>");
  EXPECT_EQ(EntryNames(dir.Path / "out.zxc"), (std::vector<std::string>{"b.png", "c.xml", "Gem._JPG", "Gem._PNG"}));
}

TEST_F(PngMorfRules, RunDoesOnlyMissingDestinationsAndCreatesTheirFolders) {
  WriteArchive(dir.Path / "a.zxc", {{"c.xml", "<x/>"}});
  const fs::path deep = dir.Path / "one" / "two" / "game.zxc";
  const fs::path present = dir.Path / "present.zxc";
  { std::ofstream(present) << "old"; }
  // The empty job string is skipped, the first job creates the folders one/two, and the last finds
  // its destination present and leaves it as it was.
  TPNGMorf morf(90, {Job(dir.Path / "a.zxc", deep), "", Job(dir.Path / "a.zxc", present)});
  morf.Run({});
  EXPECT_EQ(EntryNames(deep), (std::vector<std::string>{"c.xml"}));
  std::string old;
  ASSERT_TRUE(ReadWholeFile(present, old));
  EXPECT_EQ(old, "old");

  // A missing source throws the "Can not find file" message, and no destination is made.
  TPNGMorf missing(90, {Job(dir.Path / "nope.zxc", dir.Path / "x.zxc")});
  try {
    missing.Run({});
    ADD_FAILURE() << "no exception";
  } catch (const TKelException& e) {
    EXPECT_EQ(std::string(e.what()), "Can not find file " + (dir.Path / "nope.zxc").string() + "!");
  }
  EXPECT_FALSE(fs::exists(dir.Path / "x.zxc"));
}

TEST_F(PngMorfRules, ABrokenSourceNamesTheFile) {
  { std::ofstream(dir.Path / "src.zxc") << "garbage!"; }
  TPNGMorf morf(90);
  EXPECT_EQ(Failure(morf, dir.Path / "src.zxc", dir.Path / "out.zxc"),
            (dir.Path / "src.zxc").string() + ": Cannot open FileFolder (broked label)");
  EXPECT_FALSE(fs::exists(dir.Path / "out.zxc"));
}

}  // namespace
}  // namespace zv
