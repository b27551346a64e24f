// Level packs: properties of new and renamed packs, saving levels into a pack with shared
// pictures, reading the pack's list and its levels, and removing levels.
#include "game/packs/level_pack_files.h"

#include <gtest/gtest.h>

#include "core/files/file_save.h"
#include "game/catalogues/xml_files.h"
#include "game/levels/level_files.h"
#include "game/levels/level_text.h"
#include "tests/game/geometry/test_geometry.h"

namespace zv {
namespace {

using test::ShippedGeometry;
using test::TTempFolder;
const auto Fixture = test::FixtureLevel;

// The pictures of a pack file: (Id, Name, Size).
std::vector<std::tuple<int32_t, std::string, int32_t>> PackPictures(const std::filesystem::path& p) {
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the enclosing function
  // and so only work in void functions. A file that fails to load is still marked as a test
  // failure, and reading then goes on with whatever the parser holds.
  TKelParser doc;
  std::string error;
  EXPECT_TRUE(LoadXmlFile(p, doc, error)) << error;
  std::vector<std::tuple<int32_t, std::string, int32_t>> out;
  // When the Pictures element is missing, the result is an empty list rather than a failure. Tests
  // can then compare a pack with no stored pictures as an empty vector.
  const TKelXMLTag* pictures = doc.FindTagDeep("Pictures");
  if (!pictures) return out;
  for (const auto& t : pictures->Tags) {
    int32_t id = -1, size = -1;
    // Each picture entry is read as Id, Name and Size in file order. This lets a test check the
    // whole picture table, Ids included, with one vector comparison.
    ReadIntText(t->FindAttribute("Id")->Value, id);
    ReadIntText(t->FindAttribute("Size")->Value, size);
    out.emplace_back(id, t->FindAttribute("Name")->Value, size);
  }
  return out;
}

// An empty old name asks for a new pack, and the file is named after the new name, here
// Spring.xml. The header must read back with its type, author and date, and the level list must
// start empty.
TEST(LevelPackProperties, NewPackHasItsHeaderAndEmptyLists) {
  TTempFolder folder("pack_new");
  std::string error;
  ASSERT_TRUE(SavePackProperties(folder.Path(), "", "Spring", kPackStacker, "Ann \"A\" <x>",
                                 DayNumber(2024, 5, 1), error))
      << error;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(folder.Path() / "Spring.xml", text));
  EXPECT_EQ(text.rfind("<LevelsPack", 0), 0u);  // the list finds packs by their first line
  TLevelPack pack;
  ASSERT_TRUE(ReadLevelPack(folder.Path() / "Spring.xml", pack, error)) << error;
  EXPECT_EQ(pack.Name, "Spring");
  EXPECT_EQ(pack.Type, kPackStacker);
  // Quotes and angle brackets are dropped from the author rather than escaped, so Ann "A" <x>
  // reads back as Ann A x.
  EXPECT_EQ(pack.Author, "Ann A x");
  EXPECT_EQ(pack.Date, DayNumber(2024, 5, 1));
  EXPECT_TRUE(pack.Levels.empty());
  // A second new pack of the same name would wipe the first: refused.
  EXPECT_FALSE(SavePackProperties(folder.Path(), "", "Spring", kPackClassic, "", 1, error));
  // The refusal is reported through error, and later checks match on the phrase already exists.
  EXPECT_NE(error.find("already exists"), std::string::npos);
}

// Refused names include path separators, a drive colon, wildcard, pipe and quote characters, angle
// brackets, the dot names, leading or trailing spaces, a trailing or leading dot, and a tab.
// Spaces inside a name, non-ASCII letters and an inner dot all pass.
TEST(LevelPackProperties, NamesThatCannotNameAPackFile) {
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "c:d", "x*", "q?", "p|", " lead", "trail ",
                          "dot.", ".hidden", "a\"b", "a<b", "tab\t"})
    EXPECT_FALSE(IsSafePackName(bad)) << bad;
  for (const char* good : {"Spring", "My pack 2", "été", "a.b"}) EXPECT_TRUE(IsSafePackName(good));
  TTempFolder folder("pack_badname");
  std::string error;
  // A name that climbs out of the folder is refused before any file is written. The next check
  // looks where ../escape would have landed, one folder up.
  EXPECT_FALSE(SavePackProperties(folder.Path(), "", "../escape", kPackClassic, "", 1, error));
  EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "escape.xml"));
}

// A rename writes the pack under its new file name and removes the old file, and the level list
// goes along. Renaming onto a pack that already exists is refused and leaves both files in place.
TEST(LevelPackProperties, RenamingKeepsLevelsAndNeverOverwritesAnotherPack) {
  TTempFolder folder("pack_rename");
  std::string error;
  ASSERT_TRUE(SavePackProperties(folder.Path(), "", "Old", kPackClassic, "A", 10, error));
  ASSERT_TRUE(SavePackProperties(folder.Path(), "", "Other", kPackClassic, "B", 10, error));
  TLevel level = Fixture("classic_two_columns.xml");
  TLevelPack pack;
  // SaveLevelToPack takes the pack file's path, not the folder. The nullptr means no picture bytes
  // are stored with the level.
  ASSERT_TRUE(SaveLevelToPack(folder.Path() / "Old.xml", "First", level,
                              ShippedGeometry().FishkaTypes, kModeClassic, nullptr, pack, error))
      << error;
  // Other.xml already exists, so this rename fails, and Old.xml with its level must survive
  // untouched.
  EXPECT_FALSE(SavePackProperties(folder.Path(), "Old", "Other", kPackClassic, "A", 11, error));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Old.xml"));
  // Author and date change together with the name, and the checks below read all three back from
  // New.xml.
  ASSERT_TRUE(SavePackProperties(folder.Path(), "Old", "New", kPackClassic, "C", 12, error))
      << error;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Old.xml"));
  ASSERT_TRUE(ReadLevelPack(folder.Path() / "New.xml", pack, error)) << error;
  EXPECT_EQ(pack.Name, "New");
  EXPECT_EQ(pack.Author, "C");
  EXPECT_EQ(pack.Date, 12);
  ASSERT_EQ(pack.Levels.size(), 1u);
  EXPECT_EQ(pack.Levels[0].Name, "First");
  // Saving the properties again under the same name is no rename.
  EXPECT_TRUE(SavePackProperties(folder.Path(), "New", "New", kPackClassic, "D", 13, error));
}

// SaveLevelToPack appends a new level name at the end and replaces a name already present in its
// place. It also refreshes the pack argument with the pack's list, so size and order can be
// checked without rereading the file.
TEST(LevelPack, LevelsSavedIntoAPackLoadBack) {
  TTempFolder folder("pack_levels");
  const auto path = folder.Path() / "Pack.xml";
  std::string error;
  TLevelPack pack;
  TLevel a = Fixture("classic_two_columns.xml");
  TLevel b = Fixture("classic_triangles.xml");
  // The pack is created when missing.
  ASSERT_TRUE(SaveLevelToPack(path, "Alpha", a, ShippedGeometry().FishkaTypes, kModeClassic,
                              nullptr, pack, error))
      << error;
  ASSERT_TRUE(SaveLevelToPack(path, "Beta", b, ShippedGeometry().FishkaTypes, kModeClassic,
                              nullptr, pack, error))
      << error;
  ASSERT_EQ(pack.Levels.size(), 2u);
  EXPECT_EQ(pack.Levels[1].Name, "Beta");
  // The list entry carries the level's own picture name over from the triangles fixture.
  EXPECT_EQ(pack.Levels[1].PictureName, "LevelBack2.jpg");

  TLevel back;
  TLevelLoadResult result;
  // The level is found by name inside the pack file, and the empty braces are the default load
  // options.
  ASSERT_TRUE(LoadLevelFromPack(path, "Beta", ShippedGeometry(), {}, back, result)) << result.Error;
  EXPECT_EQ(back.Frags, b.Frags);
  EXPECT_EQ(back.Title, "Triangles");
  // An unknown level name fails, and the error quotes the name that was asked for.
  EXPECT_FALSE(LoadLevelFromPack(path, "Gamma", ShippedGeometry(), {}, back, result));
  EXPECT_NE(result.Error.find("no level named \"Gamma\""), std::string::npos);

  // Saving under an existing name replaces that level in its place.
  b.Title = "Triangles again";
  // Alpha already exists, so b's board and new title overwrite it instead of adding a third level,
  // and the count stays at 2.
  ASSERT_TRUE(SaveLevelToPack(path, "Alpha", b, ShippedGeometry().FishkaTypes, kModeClassic,
                              nullptr, pack, error));
  ASSERT_EQ(pack.Levels.size(), 2u);
  ASSERT_TRUE(LoadLevelFromPack(path, "Alpha", ShippedGeometry(), {}, back, result));
  EXPECT_EQ(back.Title, "Triangles again");
  EXPECT_EQ(back.Frags, b.Frags);

  // Deleting keeps the order of the remaining levels. A second delete of Alpha fails because the
  // name is gone.
  ASSERT_TRUE(DeleteLevelFromPack(path, "Alpha", pack, error)) << error;
  ASSERT_EQ(pack.Levels.size(), 1u);
  EXPECT_EQ(pack.Levels[0].Name, "Beta");
  EXPECT_FALSE(DeleteLevelFromPack(path, "Alpha", pack, error));
}

// Setting PictureInFolder to 0 makes the level's picture travel as bytes stored in the pack.
// Pictures are matched by name together with byte count, each new one takes a fresh Id, and a
// picture no level uses any more is removed on the next save.
TEST(LevelPack, PicturesAreSharedByNameAndSizeAndDroppedWhenUnused) {
  TTempFolder folder("pack_pictures");
  const auto path = folder.Path() / "Pack.xml";
  std::string error;
  TLevelPack pack;
  // The sizes in the table are byte counts: sea has 4 bytes and sky has 3.
  const std::vector<uint8_t> sea{1, 2, 3, 4}, sky{9, 8, 7};
  TLevel a = Fixture("classic_two_columns.xml");
  a.PictureInFolder = 0;
  a.PictureName = "Sea.jpg";
  TLevel b = a;
  ASSERT_TRUE(SaveLevelToPack(path, "A", a, ShippedGeometry().FishkaTypes, kModeClassic, &sea,
                              pack, error));
  // B has the same picture name and bytes as A, so it reuses Id 0 instead of adding a second
  // entry.
  ASSERT_TRUE(SaveLevelToPack(path, "B", b, ShippedGeometry().FishkaTypes, kModeClassic, &sea,
                              pack, error));
  using P = std::tuple<int32_t, std::string, int32_t>;
  EXPECT_EQ(PackPictures(path), (std::vector<P>{{0, "Sea.jpg", 4}}));
  EXPECT_EQ(pack.Levels[1].PictureName, "Sea.jpg");
  EXPECT_EQ(pack.Levels[1].PictureSize, 4);

  // B changes its picture: Sea stays for A, Sky is added with the next Id.
  b.PictureName = "Sky.jpg";
  ASSERT_TRUE(SaveLevelToPack(path, "B", b, ShippedGeometry().FishkaTypes, kModeClassic, &sky,
                              pack, error));
  EXPECT_EQ(PackPictures(path), (std::vector<P>{{0, "Sea.jpg", 4}, {1, "Sky.jpg", 3}}));
  TLevel back;
  TLevelLoadResult result;
  ASSERT_TRUE(LoadLevelFromPack(path, "B", ShippedGeometry(), {}, back, result));
  EXPECT_EQ(back.PictureName, "Sky.jpg");
  // PackPicture holds the bytes stored in the pack for the loaded level, so each level gets back
  // the bytes of its own entry.
  EXPECT_EQ(result.PackPicture, sky);
  ASSERT_TRUE(LoadLevelFromPack(path, "A", ShippedGeometry(), {}, back, result));
  EXPECT_EQ(result.PackPicture, sea);

  // A changes too: nobody shows Sea any more, so it goes.
  a.PictureName = "Sky.jpg";
  ASSERT_TRUE(SaveLevelToPack(path, "A", a, ShippedGeometry().FishkaTypes, kModeClassic, &sky,
                              pack, error));
  // Sky keeps Id 1 after Sea is removed, and nothing is renumbered.
  EXPECT_EQ(PackPictures(path), (std::vector<P>{{1, "Sky.jpg", 3}}));
  // A picture of the same name but another size is another picture.
  const std::vector<uint8_t> sky2{1, 1, 1, 1, 1};
  ASSERT_TRUE(SaveLevelToPack(path, "A", a, ShippedGeometry().FishkaTypes, kModeClassic, &sky2,
                              pack, error));
  // B still shows the 3-byte Sky, so that entry stays as Id 1. A's 5-byte Sky.jpg becomes a new
  // entry with Id 2, and the Id 0 freed by Sea is not handed out again.
  EXPECT_EQ(PackPictures(path), (std::vector<P>{{1, "Sky.jpg", 3}, {2, "Sky.jpg", 5}}));
}

// Two files are not packs here: one holds some other element, and one starts as a LevelsPack but
// breaks off inside a comment. Saving into either fails, and both must keep their bytes exactly.
TEST(LevelPack, FilesThatAreNotPacksAreNeverReplaced) {
  TTempFolder folder("pack_foreign");
  const auto path = folder.Path() / "NotAPack.xml";
  const std::string original = "<Something>precious</Something>\r\n";
  ASSERT_TRUE(SaveFileAtomically(path, original));
  TLevel level = Fixture("classic_two_columns.xml");
  TLevelPack pack;
  std::string error;
  EXPECT_FALSE(SaveLevelToPack(path, "A", level, ShippedGeometry().FishkaTypes, kModeClassic,
                               nullptr, pack, error));
  // The error names the LevelsPack element that the file lacks.
  EXPECT_NE(error.find("LevelsPack"), std::string::npos);
  EXPECT_FALSE(ReadLevelPack(path, pack, error));
  const auto broken = folder.Path() / "Broken.xml";
  // The comment is never closed, so the file cannot be read as a whole document even though its
  // first line opens a LevelsPack.
  ASSERT_TRUE(SaveFileAtomically(broken, "<LevelsPack><!-- never closed"));
  EXPECT_FALSE(SaveLevelToPack(broken, "A", level, ShippedGeometry().FishkaTypes, kModeClassic,
                               nullptr, pack, error));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, original);
  ASSERT_TRUE(ReadWholeFile(broken, text));
  EXPECT_EQ(text, "<LevelsPack><!-- never closed");
  // A file that does not exist is not read as an empty pack: ReadLevelPack fails.
  EXPECT_FALSE(ReadLevelPack(folder.Path() / "missing.xml", pack, error));
}

}  // namespace
}  // namespace zv
