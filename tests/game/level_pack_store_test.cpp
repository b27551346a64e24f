// The packs folder: what the custom list shows (damaged packs included, foreign files left
// out), names refused or taken, levels saved, moved and deleted by pack name, and saves under
// a full disk or a read-only folder that leave the old pack whole.
#include "game/packs/level_pack_store.h"

#include <gtest/gtest.h>

#include "core/files/file_save.h"
#include "game/catalogues/xml_files.h"
#include "game/levels/level_text.h"
#include "game/packs/level_pack_files.h"
#include "tests/core/save_faults.h"
#include "tests/game/geometry/test_geometry.h"

namespace zv {
namespace {

using test::ShippedGeometry;
using test::TTempFolder;
const auto Fixture = test::FixtureLevel;

// Returns the whole text of a file, so a pack can be compared byte for byte before and after an
// operation. A failed read is recorded as a test failure.
std::string FileText(const std::filesystem::path& path) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(path, text)) << path;
  return text;
}

// Returns level names in pack order, so contents and order are checked in one comparison.
std::vector<std::string> LevelNames(const TLevelPack& pack) {
  std::vector<std::string> names;
  for (const auto& l : pack.Levels) names.push_back(l.Name);
  return names;
}

// A folder with two packs (levels A, B, C in "Spring"), a damaged pack, a shape file and
// other files that are no packs.
struct PackFolder {
  TTempFolder temp{"packs_store"};
  // LevelPacksFolder gives the packs folder under the temp root. Later checks confirm that nothing
  // is written to the root itself.
  std::filesystem::path folder = LevelPacksFolder(temp.Path());
  std::string error;
  TLevelPack pack;

  PackFolder() {
    // Spring is a classic pack that gets three levels. autumn is a Stacker pack with date 0 and
    // stays empty until a test saves into it.
    EXPECT_TRUE(CreateLevelPack(folder, "Spring", kPackClassic, "Ann", DayNumber(2026, 3, 1), error)) << error;
    EXPECT_TRUE(CreateLevelPack(folder, "autumn", kPackStacker, "Bo", 0, error)) << error;
    TLevel level = Fixture("classic_two_columns.xml");
    for (const char* name : {"A", "B", "C"})
      EXPECT_TRUE(SaveLevelInPack(folder, "Spring", name, level, ShippedGeometry().FishkaTypes, nullptr, pack, error))
          << error;
    // Broken opens like a pack but stops inside an element, so the list shows it as damaged rather
    // than leaving it out.
    EXPECT_TRUE(SaveFileAtomically(folder / "Broken.xml", "<LevelsPack Name=\"Broken\"><Levels><Level"));
    // CustomShapes.xml is not a pack, yet its name still counts as taken when a pack is created.
    EXPECT_TRUE(SaveFileAtomically(folder / "CustomShapes.xml", "<Zones>\r\n</Zones>\r\n"));
    // notes.txt holds pack text but lacks the .xml ending, and it appears neither among the packs
    // nor among the skipped names.
    EXPECT_TRUE(SaveFileAtomically(folder / "notes.txt", "<LevelsPack>"));
    // This pack's file name contains a quote, and the listing reports it as skipped instead of
    // showing it.
    EXPECT_TRUE(SaveFileAtomically(folder / "Quote\"d.xml", "<LevelsPack Name=\"x\"/>"));
  }
};

// Only files whose first line opens a LevelsPack are shown. Readable ones become packs, and
// unreadable ones become damaged entries whose error names the file. Other files are left out
// without a word, except names the list cannot show, which go to Skipped.
TEST(LevelPackStore, ListShowsPacksAndDamagedPacksAndLeavesOtherFilesOut) {
  PackFolder f;
  const TPackFolderListing list = ListLevelPacks(f.folder);
  ASSERT_EQ(list.Packs.size(), 3u);
  EXPECT_EQ(list.Packs[0].Title, "autumn");  // sorted ignoring case
  EXPECT_EQ(list.Packs[0].Pack.Type, kPackStacker);
  EXPECT_EQ(list.Packs[1].Title, "Broken");
  EXPECT_TRUE(list.Packs[1].Damaged);
  EXPECT_NE(list.Packs[1].Error.find("Broken.xml"), std::string::npos) << list.Packs[1].Error;
  EXPECT_EQ(list.Packs[2].Title, "Spring");
  EXPECT_FALSE(list.Packs[2].Damaged);
  EXPECT_EQ(LevelNames(list.Packs[2].Pack), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(list.Packs[2].Pack.Author, "Ann");
  ASSERT_EQ(list.Skipped.size(), 1u);  // the quoted name would break the list's text
  EXPECT_NE(list.Skipped[0].find("Quote"), std::string::npos);

  // A packs folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(ListLevelPacks(f.temp.Path() / "missing").Packs.empty());
  // Only the first line decides. A declaration line before LevelsPack, or a LevelsPack that comes
  // after a bare CR, does not make a pack.
  EXPECT_TRUE(FirstLineNamesLevelsPack("<LevelsPack Name=\"a\">\r\n<Levels/>"));
  EXPECT_TRUE(FirstLineNamesLevelsPack("\xEF\xBB\xBF<LevelsPack>"));
  EXPECT_FALSE(FirstLineNamesLevelsPack("<?xml version=\"1.0\"?>\n<LevelsPack>"));
  EXPECT_FALSE(FirstLineNamesLevelsPack("<Zones>\r<LevelsPack>"));
  // A pack cut short reads with the forgiving reader, so its end is what tells.
  for (const auto& [text, whole] : std::vector<std::pair<std::string, bool>>{
           {"<LevelsPack Name=\"a\">\r\n<Levels/>\r\n</LevelsPack>\r\n", true},
           {"<LevelsPack Name=\"a\" />", true},
           {"<Wrapped><LevelsPack/></Wrapped>", true},
           {"<LevelsPack Name=\"a\">\r\n<Levels/>", false},
           {"<LevelsPack><Levels><Level/>", false},
           {"<LevelsPack><Levels></Levels>", false},
       }) {
    TKelParser doc;
    std::string error;
    ASSERT_TRUE(ParseXmlText(text, doc, error)) << text;
    // The raw text is passed alongside the parsed document. A closing tag, a self-closed element,
    // or a LevelsPack inside another closed element count as whole, while text that stops before
    // the LevelsPack ends does not.
    EXPECT_EQ(LevelPackTextComplete(text, doc), whole) << text;
  }
}

// A new pack is refused when its name cannot be a file name, or when any .xml in the folder
// already has that name compared without case. Broken and CustomShapes block their names even
// though neither is a usable pack.
TEST(LevelPackStore, NamesThatEscapeOrAreTakenAreRefused) {
  PackFolder f;
  const std::string before = FileText(f.folder / "Spring.xml");
  struct Case {
    const char* name;
    const char* why;
  };
  for (const Case& c : {Case{"Spring", "already exists"}, Case{"SPRING", "already exists"},
                        Case{"Broken", "already exists"}, Case{"customshapes", "already exists"},
                        Case{"../Spring", "cannot name"}, Case{"a/b", "cannot name"}, Case{"..", "cannot name"},
                        Case{"", "cannot name"}, Case{"tab\there", "cannot name"}}) {
    std::string error;
    EXPECT_FALSE(CreateLevelPack(f.folder, c.name, kPackClassic, "", 1, error)) << c.name;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
  }
  // None of the refused names changed Spring.xml, and ../Spring left no file in the folder above.
  EXPECT_EQ(FileText(f.folder / "Spring.xml"), before);
  EXPECT_FALSE(std::filesystem::exists(f.temp.Path() / "Spring.xml"));
  // Renaming onto another pack, whatever the case, is refused; onto its own name in another
  // case it is a rename.
  EXPECT_FALSE(SetLevelPackProperties(f.folder, "Spring", "Autumn", "Ann", 5, f.error));
  EXPECT_NE(f.error.find("already exists"), std::string::npos);
  // A change of case to the pack's own name is not a clash, so it goes through as a rename and the
  // levels stay.
  ASSERT_TRUE(SetLevelPackProperties(f.folder, "Spring", "SPRING", "Cy", 5, f.error)) << f.error;
  ASSERT_TRUE(ReadLevelPackNamed(f.folder, "spring", f.pack, f.error)) << f.error;  // found ignoring case
  EXPECT_EQ(f.pack.Name, "SPRING");
  EXPECT_EQ(f.pack.Author, "Cy");
  EXPECT_EQ(f.pack.Type, kPackClassic);  // the type of a pack never changes
  EXPECT_EQ(LevelNames(f.pack), (std::vector<std::string>{"A", "B", "C"}));
}

// A damaged pack refuses every change that would rewrite it: saving, moving or deleting a level,
// and renaming it. Its bytes stay as they were, and only deleting the whole pack succeeds.
TEST(LevelPackStore, DamagedPackIsNeverRewritten) {
  PackFolder f;
  const std::string broken = FileText(f.folder / "Broken.xml");
  TLevel level = Fixture("classic_two_columns.xml");
  EXPECT_FALSE(SaveLevelInPack(f.folder, "Broken", "X", level, ShippedGeometry().FishkaTypes, nullptr, f.pack, f.error));
  EXPECT_FALSE(SetLevelPackProperties(f.folder, "Broken", "Fixed", "", 1, f.error));
  EXPECT_FALSE(MoveLevelInPack(f.folder, "Broken", "X", 1, f.pack, f.error));
  EXPECT_FALSE(DeleteLevelInPack(f.folder, "Broken", "X", f.pack, f.error));
  EXPECT_EQ(FileText(f.folder / "Broken.xml"), broken);
  EXPECT_FALSE(std::filesystem::exists(f.folder / "Fixed.xml"));
  // The player may still throw it away.
  EXPECT_TRUE(DeleteLevelPack(f.folder, "Broken", f.error)) << f.error;
  EXPECT_FALSE(std::filesystem::exists(f.folder / "Broken.xml"));
  // The second delete finds no pack of that name, and the error says so.
  EXPECT_FALSE(DeleteLevelPack(f.folder, "Broken", f.error));
  EXPECT_NE(f.error.find("no level pack"), std::string::npos);
}

// The offset moves a level one step: -1 toward the front, 1 toward the back. Starting from A B C,
// moving C up gives A C B, and then moving A down gives C A B.
TEST(LevelPackStore, LevelsMoveAndGoInThePacksMode) {
  PackFolder f;
  ASSERT_TRUE(MoveLevelInPack(f.folder, "Spring", "C", -1, f.pack, f.error)) << f.error;
  EXPECT_EQ(LevelNames(f.pack), (std::vector<std::string>{"A", "C", "B"}));
  ASSERT_TRUE(MoveLevelInPack(f.folder, "Spring", "A", 1, f.pack, f.error)) << f.error;
  EXPECT_EQ(LevelNames(f.pack), (std::vector<std::string>{"C", "A", "B"}));
  // The snapshot lets the next checks confirm that the refused moves, first level up, last level
  // down and an unknown name, leave the file unchanged.
  const std::string before = FileText(f.folder / "Spring.xml");
  EXPECT_FALSE(MoveLevelInPack(f.folder, "Spring", "C", -1, f.pack, f.error));
  EXPECT_FALSE(MoveLevelInPack(f.folder, "Spring", "B", 1, f.pack, f.error));
  EXPECT_FALSE(MoveLevelInPack(f.folder, "Spring", "Z", 1, f.pack, f.error));
  EXPECT_EQ(FileText(f.folder / "Spring.xml"), before);
  // Rereading from disk confirms that the list held in f.pack matches what was written.
  ASSERT_TRUE(ReadLevelPackNamed(f.folder, "Spring", f.pack, f.error));
  EXPECT_EQ(LevelNames(f.pack), (std::vector<std::string>{"C", "A", "B"}));

  ASSERT_TRUE(DeleteLevelInPack(f.folder, "Spring", "A", f.pack, f.error)) << f.error;
  EXPECT_EQ(LevelNames(f.pack), (std::vector<std::string>{"C", "B"}));

  // A Stacker pack keeps Stacker levels, whatever mode the level came from.
  TLevel stacker = Fixture("stacker_three_zones.xml");
  ASSERT_TRUE(SaveLevelInPack(f.folder, "autumn", "Tower", stacker, ShippedGeometry().FishkaTypes, nullptr, f.pack,
                              f.error))
      << f.error;
  // The saved pack text shows the level stored with the Stacker type.
  EXPECT_NE(FileText(f.folder / "autumn.xml").find("Type=\"Stacker\""), std::string::npos);
  TLevel back;
  TLevelLoadResult result;
  // The pack name is matched without case, so Autumn finds autumn.xml.
  ASSERT_TRUE(LoadLevelOfPack(f.folder, "Autumn", "Tower", ShippedGeometry(), {}, back, result)) << result.Error;
  EXPECT_EQ(back.Frags, stacker.Frags);
  EXPECT_EQ(back.Kind, 1);
  // An unknown pack can be neither loaded from nor saved into.
  EXPECT_FALSE(LoadLevelOfPack(f.folder, "Nowhere", "Tower", ShippedGeometry(), {}, back, result));
  EXPECT_FALSE(SaveLevelInPack(f.folder, "Nowhere", "X", stacker, ShippedGeometry().FishkaTypes, nullptr, f.pack,
                               f.error));
  EXPECT_FALSE(std::filesystem::exists(f.folder / "Nowhere.xml"));  // packs are made by CreateLevelPack only
}

// Each fault from kSaveFaults gets a fresh folder, and within it every operation is tried in turn.
// After each failed attempt Spring.xml must still hold its original bytes.
TEST(LevelPackStore, FailedSavesLeaveTheOldPackWhole) {
  for (test::TSaveFault fault : test::kSaveFaults) {
    SCOPED_TRACE(test::FaultName(fault));
    PackFolder f;
    const std::string before = FileText(f.folder / "Spring.xml");
    TLevel level = Fixture("classic_triangles.xml");
    const std::vector<std::pair<const char*, std::function<bool()>>> saves = {
        {"save level", [&] {
           return SaveLevelInPack(f.folder, "Spring", "B", level, ShippedGeometry().FishkaTypes, nullptr, f.pack,
                                  f.error);
         }},
        {"move level", [&] { return MoveLevelInPack(f.folder, "Spring", "B", 1, f.pack, f.error); }},
        {"delete level", [&] { return DeleteLevelInPack(f.folder, "Spring", "B", f.pack, f.error); }},
        {"properties", [&] { return SetLevelPackProperties(f.folder, "Spring", "Spring", "Zed", 9, f.error); }},
        {"rename", [&] { return SetLevelPackProperties(f.folder, "Spring", "Summer", "Zed", 9, f.error); }},
        {"new pack", [&] { return CreateLevelPack(f.folder, "Winter", kPackClassic, "Zed", 9, f.error); }},
    };
    for (const auto& [what, save] : saves) {
      EXPECT_EQ(test::SaveUnderFault(fault, f.folder, save), 1) << what;  // failed, and said so
      EXPECT_EQ(FileText(f.folder / "Spring.xml"), before) << what;
    }
    // After all the failures, a rename to Summer or a new Winter must have left nothing that the
    // list would show.
    const TPackFolderListing list = ListLevelPacks(f.folder);
    std::vector<std::string> titles;
    for (const auto& p : list.Packs) titles.push_back(p.Title);
    EXPECT_EQ(titles, (std::vector<std::string>{"autumn", "Broken", "Spring"}));  // no half-made pack
  }
}

}  // namespace
}  // namespace zv
