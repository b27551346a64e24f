// The custom list as data: which pack and level are current, what the tree text holds for
// packs, levels and damaged packs, the debug mode's single files, items read back, the date
// label, and the music titles of "musics.xml".
#include <gtest/gtest.h>

#include "core/files/file_save.h"
#include "game/catalogues/xml_files.h"
#include "game/levels/level_text.h"
#include "shell/packs/custom_list.h"
#include "shell/packs/packs_screens.h"
#include "tests/shell/shell_test_util.h"

namespace zv {
namespace {

// Builds pack listings in memory and checks the tree text made by BuildPackTree and
// BuildSingleFilesTree, along with the items CustomItemOf reads back from it and the date text. It
// also checks how single level files are grouped by name and how music lists are parsed. Pack
// makes one listing with a fixed author and date, and its levels have empty second fields. Items
// parses a tree text back into flat strings, so a whole tree can be compared with a single vector.
// The music test also reads the shipped musics.xml and the module lists under content/music.
TPackListing Pack(const std::string& title, std::vector<std::string> levels, int32_t type = kPackClassic,
                  bool damaged = false) {
  TPackListing p;
  p.Title = title;
  p.Damaged = damaged;
  p.Pack.Name = title;
  p.Pack.Type = type;
  p.Pack.Author = "Ann";
  p.Pack.Date = DayNumber(2026, 3, 1);
  for (auto& l : levels) p.Pack.Levels.push_back({l, "", 0});
  return p;
}

// The items of the tree text: "title/level" for levels, "title" for packs, "*" marking the
// selection and "+" an expanded pack.
std::vector<std::string> Items(const TCustomList& list) {
  TKelParser doc;
  std::string error;
  EXPECT_TRUE(ParseXmlText(list.TreeText, doc, error)) << error;
  std::vector<std::string> out;
  // Without an Items element the result is empty, and no expected list will match it.
  const TKelXMLTag* items = FindElement(doc, "Items");
  if (items == nullptr) return out;
  // A pack or level with an "s" attribute gets "*". A "c" attribute equal to "False" adds "+",
  // while any other value, or no "c" at all, adds nothing.
  auto mark = [](const TKelXMLTag& t) {
    return std::string(t.FindAttribute("s") ? "*" : "") +
           (t.FindAttribute("c") && t.FindAttribute("c")->Value == "False" ? "+" : "");
  };
  for (const auto& p : items->Tags) {
    // Each pack line is followed by its levels, each prefixed with the pack title, so the vector
    // keeps the order of the tree.
    out.push_back(p->FindAttribute("t")->Value + mark(*p));
    for (const auto& l : p->Tags) out.push_back(p->FindAttribute("t")->Value + "/" + l->FindAttribute("t")->Value + mark(*l));
  }
  return out;
}

TEST(CustomList, TheRememberedLevelIsCurrentElseTheFirstPackThatReads) {
  TPackFolderListing listing;
  // Broken is damaged and has no levels. It becomes current only when it is the remembered pack.
  listing.Packs = {Pack("Broken", {}, kPackClassic, true), Pack("Spring", {"A", "B"}),
                   Pack("Tower", {"T"}, kPackStacker)};
  struct Case {
    const char *pack, *level;
    std::string currentPack, currentLevel;
    std::vector<std::string> items;
  };
  // Worked cases. With Spring/"gone", the missing level falls back to A, the first level of
  // Spring. With Tower/"" the current level is T. With no remembered pack, Spring is chosen
  // because it is the first pack that is not damaged. A remembered Broken stays current with no
  // level; only its own line is marked and no pack is expanded.
  const Case cases[] = {
      {"Spring", "B", "Spring", "B", {"Broken", "Spring+", "Spring/A", "Spring/B*", "Tower", "Tower/T"}},
      {"Spring", "gone", "Spring", "A", {"Broken", "Spring+", "Spring/A*", "Spring/B", "Tower", "Tower/T"}},
      {"Tower", "", "Tower", "T", {"Broken", "Spring", "Spring/A", "Spring/B", "Tower+", "Tower/T*"}},
      {"", "", "Spring", "A", {"Broken", "Spring+", "Spring/A*", "Spring/B", "Tower", "Tower/T"}},
      {"Broken", "", "Broken", "", {"Broken*", "Spring", "Spring/A", "Spring/B", "Tower", "Tower/T"}},
  };
  for (const Case& c : cases) {
    const TCustomList list = BuildPackTree(listing, c.pack, c.level);
    EXPECT_EQ(list.CurrentPack, c.currentPack) << c.pack << "/" << c.level;
    EXPECT_EQ(list.CurrentLevel, c.currentLevel) << c.pack << "/" << c.level;
    EXPECT_EQ(Items(list), c.items) << c.pack << "/" << c.level;
  }
  // With no packs there is no current pack, even though a remembered pack is given.
  EXPECT_TRUE(BuildPackTree({}, "Spring", "A").CurrentPack.empty());
}

TEST(CustomList, ItemsReadBackWithTheirPackAndPlace) {
  TPackFolderListing listing;
  listing.Packs = {Pack("Broken", {}, kPackClassic, true), Pack("Tower", {"Low", "High"}, kPackStacker)};
  const TCustomList list = BuildPackTree(listing, "Tower", "High");
  EXPECT_EQ(list.CurrentType, kPackStacker);
  TKelParser doc;
  std::string error;
  ASSERT_TRUE(ParseXmlText(list.TreeText, doc, error));
  const TKelXMLTag* items = FindElement(doc, "Items");
  // Tags[0] is the damaged pack. Tags[1] is Tower, whose Tags[1] is its level High.
  const TCustomItem broken = CustomItemOf(items->Tags[0].get());
  EXPECT_TRUE(broken.Valid && broken.Damaged && !broken.IsLevel);
  const TCustomItem high = CustomItemOf(items->Tags[1]->Tags[1].get());
  EXPECT_TRUE(high.IsLevel);
  EXPECT_EQ(high.Pack, "Tower");
  EXPECT_EQ(high.Level, "High");
  // LevelIndex counts from zero, so High, the second level of Tower, is 1.
  EXPECT_EQ(high.LevelIndex, 1);
  EXPECT_EQ(high.Type, kPackStacker);
  EXPECT_EQ(high.Author, "Ann");
  EXPECT_EQ(high.Date, DayNumber(2026, 3, 1));
  // A null tag gives an item whose Valid is false.
  EXPECT_FALSE(CustomItemOf(nullptr).Valid);
  // Dates print as year-month-day with zero padding, so 1 March becomes "-03-01".
  EXPECT_EQ(DayNumberText(DayNumber(2026, 3, 1)), "2026-03-01");
  EXPECT_EQ(DayNumberText(0), "");  // no date for a pack without one
}

TEST(CustomList, SingleFilesGoToTheirGroupByName) {
  test::TTempFolder folder;
  // Level02.xml and level01.XML belong to the classic group. LevelStacker01.xml and
  // LEVEL_stacker_9.xml go to the stacker group, so the name test ignores case. Other.xml lacks
  // the prefix and Level03.txt the extension, and the name containing a quote must appear in
  // neither group.
  for (const char* name : {"Level02.xml", "level01.XML", "LevelStacker01.xml", "LEVEL_stacker_9.xml", "Other.xml",
                           "Level03.txt", "Level\"q.xml"})
    ASSERT_TRUE(SaveFileAtomically(folder.Path() / name, "<NewMirrowLevels/>"));
  // A directory with a matching name must not show up in either list.
  std::filesystem::create_directory(folder.Path() / "LevelDir.xml");
  const TSingleFiles files = ListSingleLevelFiles(folder.Path());
  // The expected order is byte order: "Level02" sorts before "level01" because 'L' is below 'l',
  // and "LEVEL_" sorts before "LevelS" because 'E' is below 'e'.
  EXPECT_EQ(files.Classic, (std::vector<std::string>{"Level02.xml", "level01.XML"}));
  EXPECT_EQ(files.Stacker, (std::vector<std::string>{"LEVEL_stacker_9.xml", "LevelStacker01.xml"}));
  const TCustomList list = BuildSingleFilesTree(files, "Stacker", "LevelStacker01.xml", 12);
  EXPECT_EQ(list.CurrentPack, "Stacker");
  EXPECT_EQ(list.CurrentLevel, "LevelStacker01.xml");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Classic", "Classic/Level02.xml", "Classic/level01.XML", "Stacker+",
                                                   "Stacker/LEVEL_stacker_9.xml", "Stacker/LevelStacker01.xml*"}));
  EXPECT_NE(list.TreeText.find("Author=\"Vantorix, Inc.\""), std::string::npos);
}

TEST(MusicList, TitlesAndFilesOfMusicsXml) {
  std::vector<TMusicChoice> musics;
  std::string error;
  // Of the four entries, the one without a File is dropped, which leaves three. Two of the
  // remaining entries share the title Alpha.
  ASSERT_TRUE(ReadMusicsText("<Root><Musics><Music File=\"a.xm\" Title=\"Alpha\"/><Music Title=\"no file\"/>"
                             "<Music File=\"b.xm\" Title=\"Beta\"/><Music File=\"a2.xm\" Title=\"Alpha\"/></Musics></Root>",
                             musics, error));
  ASSERT_EQ(musics.size(), 3u);
  EXPECT_EQ(MusicTitleOfFile(musics, "b.xm"), "Beta");
  EXPECT_EQ(MusicFileOfTitle(musics, "Alpha"), "a.xm");  // the first of that title
  EXPECT_EQ(MusicFileOfTitle(musics, "alpha"), "");      // titles match exactly
  EXPECT_EQ(MusicTitleOfFile(musics, "c.xm"), "");
  // A document without Musics is accepted, and it empties the list that held three entries.
  EXPECT_TRUE(ReadMusicsText("<Other/>", musics, error));
  EXPECT_TRUE(musics.empty());

  // The shipped list names the game's own modules.
  std::string text;
  ASSERT_TRUE(ReadWholeFile(std::string(ZV_SOURCE_DIR) + "/content/archive/packs/musics.xml", text));
  ASSERT_TRUE(ReadMusicsText(text, musics, error)) << error;
  EXPECT_GE(musics.size(), 3u);
  for (const TMusicChoice& m : musics) {
    const std::string source = std::string(ZV_SOURCE_DIR) + "/content/music/";
    std::string modules;
    // The four module lists are joined, so a music file may be named in any one of them.
    for (const char* f : {"hills.txt", "meadow.txt", "night.txt", "title.txt"}) {
      std::string t;
      ASSERT_TRUE(ReadWholeFile(source + f, t));
      modules += t;
    }
    // A music counts as found only if its File follows "module " somewhere in the joined lists; a
    // failure is reported with the file name.
    EXPECT_NE(modules.find("module " + m.File), std::string::npos) << m.File;
  }
}

}  // namespace
}  // namespace zv
