// zorvane-tool pack-level: level files become a pack the game reads back level for level;
// nothing is written for a bad level or an existing pack without --add.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/files/file_save.h"
#include "game/geometry/geometry_builder.h"
#include "game/packs/level_pack_files.h"
#include "game/packs/level_pack_store.h"
#include "tests/tools/tool_run.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {
namespace {

namespace fs = std::filesystem;

// The piece-set file RunPackLevelTool appends to every run.
const std::string kPieces = std::string(ZV_SOURCE_DIR) + "/content/geometry/pieces.txt";

std::string Fixture(const std::string& name) { return std::string(ZV_TEST_FIXTURES) + "/" + name; }

using test::TRun;

// Takes the words by value and wraps them: {out, level} becomes {"pack-level", out, level,
// "--pieces", kPieces}, so options a case gives, such as "--add", sit before --pieces.
TRun RunPackLevelTool(Args words) {
  words.insert(words.begin(), "pack-level");
  words.insert(words.end(), {"--pieces", kPieces});
  return test::RunCaptured(words);
}

// A scratch folder per test, named from the process id and the running test's name so tests and
// concurrent runs never share one.
struct TFolder {
  fs::path Path = fs::temp_directory_path() / ("zv_pack_level_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Clears anything left from an earlier run, so the checks that the folder is empty start from
  // nothing.
  TFolder() {
    fs::remove_all(Path);
    fs::create_directories(Path);
  }
  // Removes the folder when the test returns, also after a failed ASSERT.
  ~TFolder() { fs::remove_all(Path); }
};

// Builds the geometry from the piece-set file once, on first use, and hands the same object to
// every load after.
const TGeometry& Geometry() {
  static const TGeometry g = [] {
    TGeometry built;
    std::string text, error;
    EXPECT_TRUE(ReadWholeFile(kPieces, text));
    EXPECT_TRUE(BuildGeometry(text, built, error)) << error;
    return built;
  }();
  return g;
}

TEST(PackLevel, LevelFilesBecomeAPackThatPlaysTheSameLevels) {
  TFolder f;
  const fs::path out = f.Path / "Garden pack.xml";
  // The garden level is given twice to exercise the naming of a repeated level.
  const TRun r = RunPackLevelTool({out.string(), Fixture("rules/classic_garden.xml"), Fixture("rules/classic_garden.xml"),
                      Fixture("levels/classic_triangles.xml"), "--author", "Tess"});
  ASSERT_EQ(r.Code, 0) << r.Out << r.Err;
  // The summary names the pack's path, its kind and how many levels it took.
  EXPECT_NE(r.Out.find("pack: " + out.string() + ", Classic, 3 levels"), std::string::npos) << r.Out;

  const TPackFolderListing list = ListLevelPacks(f.Path);
  ASSERT_EQ(list.Packs.size(), 1u);
  const TLevelPack& pack = list.Packs[0].Pack;
  // The pack's title is its file name without ".xml".
  EXPECT_EQ(list.Packs[0].Title, "Garden pack");
  EXPECT_EQ(pack.Author, "Tess");
  EXPECT_GT(pack.Date, 0);
  ASSERT_EQ(pack.Levels.size(), 3u);
  EXPECT_EQ(pack.Levels[1].Name, pack.Levels[0].Name + " (2)");  // a name given twice
  EXPECT_EQ(pack.Levels[2].Name, "Triangles");                     // the level's title

  // Each distinct level loaded straight from its file must match the one loaded from the pack; the
  // repeated garden level is not loaded on its own.
  for (const auto& [file, name] : {std::pair{"rules/classic_garden.xml", pack.Levels[0].Name},
                                   std::pair{"levels/classic_triangles.xml", pack.Levels[2].Name}}) {
    TLevel original, packed;
    TLevelLoadResult result;
    ASSERT_TRUE(LoadLevel(Fixture(file), nullptr, Geometry(), {}, original, result)) << result.Error;
    ASSERT_TRUE(LoadLevelOfPack(f.Path, "Garden pack", name, Geometry(), {}, packed, result)) << result.Error;
    EXPECT_EQ(packed.Frags, original.Frags) << file;
    EXPECT_EQ(packed.FragZones, original.FragZones) << file;
    EXPECT_EQ(packed.FishkaWeights, original.FishkaWeights) << file;
    EXPECT_EQ(packed.AddFishka, original.AddFishka) << file;
    EXPECT_EQ(packed.Music, original.Music) << file;
  }
}

TEST(PackLevel, NothingIsWrittenForWhatAPackCannotHold) {
  TFolder f;
  const fs::path out = f.Path / "P.xml";
  struct Case {
    const char* what;
    Args words;
    const char* says;
  };
  // Each case must fail with exit 1, give its reason on the error stream, and leave the folder
  // empty; the name "..xml" has the stem "..", which would name the parent folder.
  const Case cases[] = {
      {"missing level", {out.string(), Fixture("levels/no_such.xml")}, "no_such.xml"},
      {"bonus level", {out.string(), Fixture("levels/bonus_level.xml")}, "bonus level"},
      {"Stacker level in a Classic pack",
       {out.string(), Fixture("levels/classic_triangles.xml"), Fixture("levels/stacker_three_zones.xml")},
       "Classic pack cannot hold"},
      {"unknown type", {out.string(), Fixture("levels/classic_triangles.xml"), "--type", "Puzzle"}, "--type"},
      {"name that leaves the folder", {(f.Path / "..xml").string(), Fixture("levels/classic_triangles.xml")},
       "cannot name"},
      {"no level", {out.string()}, "Usage"},
  };
  for (const Case& c : cases) {
    const TRun r = RunPackLevelTool(c.words);
    EXPECT_EQ(r.Code, 1) << c.what;
    EXPECT_NE(r.Err.find(c.says), std::string::npos) << c.what << ": " << r.Err;
    // The folder must still be empty: no pack and no other file left behind.
    EXPECT_TRUE(fs::is_empty(f.Path)) << c.what;
  }

  // An existing pack is kept unless --add asks to add to it.
  ASSERT_EQ(RunPackLevelTool({out.string(), Fixture("levels/stacker_three_zones.xml")}).Code, 0);
  std::string before, after;
  ASSERT_TRUE(ReadWholeFile(out, before));
  // Writing to an existing pack without --add must fail, name --add in the error, and leave the
  // file byte for byte as it was.
  const TRun again = RunPackLevelTool({out.string(), Fixture("levels/stacker_three_zones.xml")});
  EXPECT_EQ(again.Code, 1);
  EXPECT_NE(again.Err.find("--add"), std::string::npos) << again.Err;
  ASSERT_TRUE(ReadWholeFile(out, after));
  EXPECT_EQ(after, before);
  // With --add the same level goes in a second time, making two.
  const TRun added = RunPackLevelTool({out.string(), Fixture("levels/stacker_three_zones.xml"), "--add"});
  ASSERT_EQ(added.Code, 0) << added.Err;
  EXPECT_NE(added.Out.find("Stacker, 2 levels"), std::string::npos) << added.Out;
}

}  // namespace
}  // namespace zv::tool
