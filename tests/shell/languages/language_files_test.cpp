// Language files: each shipped language gives every caption of the interface and every
// campaign level a text; the files are found and ordered by their number; the level titles
// and the stored choice.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "core/files/file_save.h"
#include "core/xml/xml.h"
#include "game/catalogues/xml_files.h"
#include "shell/languages/language_files.h"
#include "tests/shell/shell_test_util.h"

namespace zv {
namespace {

// Checks the shipped language files against the interface document and the campaign level lists,
// then checks the scanning, lookup, level-title parsing and stored language choice on small files
// in temporary folders. Captions turns an interface document into an object-name-to-caption map,
// and the first test compares these maps in both directions. The level test gathers level names
// from the episode XML with a regex and looks each one up in the parsed title tables.
const std::filesystem::path kSource = ZV_SOURCE_DIR;

// Object name → caption of every object of an interface document that has both.
std::map<std::string, std::string> Captions(const std::filesystem::path& file) {
  TKelParser doc;
  std::string error;
  EXPECT_TRUE(LoadXmlFile(file, doc, error)) << error;
  std::map<std::string, std::string> captions;
  const TKelXMLTag* root = doc.FindTag("KelInterface");
  // Without a KelInterface root the map stays empty; a failed load is already reported by the
  // EXPECT above.
  if (root == nullptr) return captions;
  for (const auto& o : root->Tags) {
    // Objects that lack either a Name or a Caption property are skipped below.
    const TKelXMLTag* name = o->SelectTag("p(n\"Name\")");
    const TKelXMLTag* caption = o->SelectTag("p(n\"Caption\")");
    // An object named twice takes the later caption, and a translator who mends the first
    // one sees nothing change.
    if (name && caption) {
      // emplace leaves an existing entry in place and returns false for a name already in the map,
      // so a repeated name fails the test with the file and the name.
      EXPECT_TRUE(captions.emplace(name->Text, caption->Text).second)
          << file.filename() << " names " << name->Text << " twice";
    }
  }
  return captions;
}

TEST(LanguageFiles, EveryLanguageGivesEveryCaptionOfTheInterface) {
  const auto interface = Captions(kSource / "content/archive/Zorvane.li");
  // A caption counts as text only if it holds at least one Latin letter: "100" or "" is skipped,
  // while "OK" must be translated.
  const std::regex words("[A-Za-z]");
  for (const char* file : {"enu_1.lng", "ger_2.lng", "rus_3.lng"}) {
    const auto language = Captions(kSource / "content/lng" / file);
    for (const auto& [name, caption] : interface) {
      if (!std::regex_search(caption, words)) continue;  // numbers and empty fields
      const auto found = language.find(name);
      // A caption that is present but empty fails just as a missing one does.
      EXPECT_TRUE(found != language.end() && !found->second.empty())
          << file << " has no caption for " << name << " (\"" << caption
          << "\"): add it to each file of content/lng";
    }
    // In the other direction, each name a language file gives must exist in the interface; names
    // starting with WLanguage_RB are exempt.
    for (const auto& [name, caption] : language)
      EXPECT_TRUE(interface.count(name) || name.starts_with("WLanguage_RB"))
          << file << " names " << name << ", which the interface does not have";
  }
}

TEST(LanguageFiles, EveryLanguageTitlesEveryCampaignLevel) {
  std::vector<std::string> classic, stacker;
  for (const auto& [file, list] : {std::pair{"AllLevelsByEpisodClassic.xml", &classic},
                                   std::pair{"AllLevelsByEpisodStacker.xml", &stacker}}) {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(kSource / "content/archive" / file, text));
    // Captures the Name attribute of each Level tag, so `<Level Name="x.xml"` adds "x.xml" to the
    // list.
    const std::regex level("<Level Name=\"([^\"]+)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), level), end; it != end; ++it)
      list->push_back((*it)[1]);
  }
  // If no classic level were found, the loops below would pass without checking anything.
  ASSERT_FALSE(classic.empty());
  for (const char* code : {"enu", "ger", "rus"}) {
    std::string text, error;
    // Titles are kept in one file per code, so "enu" reads enu_levels.lng.
    ASSERT_TRUE(ReadWholeFile(kSource / "content/lng" / (std::string(code) + "_levels.lng"), text));
    TLevelTitles titles;
    ASSERT_TRUE(ReadLevelTitles(text, titles, error)) << error;
    for (const std::string& f : classic) EXPECT_TRUE(titles.Classic.count(f)) << code << " " << f;
    for (const std::string& f : stacker) EXPECT_TRUE(titles.Stacker.count(f)) << code << " " << f;
  }
}

TEST(LanguageFiles, FilesAreFoundByCodeAndOrderedByTheirNumber) {
  test::TTempFolder user, data;
  // Only four of these names are expected to count as language files: enu_1, GER_2.LNG, rus_3 and
  // fra_10. enu_levels.lng, xx.lng and notes.txt must be passed over.
  for (const char* name : {"enu_1.lng", "rus_3.lng", "GER_2.LNG", "enu_levels.lng", "xx.lng", "fra_10.lng",
                           "notes.txt"})
    ASSERT_TRUE(SaveFileAtomically(data.Path() / name, std::string_view("<KelInterface/>")));
  // rus_3.lng also exists in the user folder, which is listed first in the scan below.
  ASSERT_TRUE(SaveFileAtomically(user.Path() / "rus_3.lng", std::string_view("<KelInterface/>")));
  // A folder that does not exist is included in the list, and the scan must still give the full
  // result.
  const auto files = ScanLanguageFiles({user.Path(), data.Path(), data.Path() / "missing"});
  std::string order;
  for (const auto& f : files) order += f.Code + " ";
  // Files are ordered by number, not by text, so fra_10 comes after rus_3. GER_2.LNG gives the
  // lowercase code "ger", and rus appears only once although there are two files.
  EXPECT_EQ(order, "enu ger rus fra ");
  // The lookup ignores case: "RUS" finds the entry scanned as "rus".
  ASSERT_NE(FindLanguage(files, "RUS"), nullptr);
  EXPECT_EQ(FindLanguage(files, "RUS")->Path.parent_path(), user.Path()) << "the user's file wins";
  EXPECT_EQ(FindLanguage(files, "ita"), nullptr);
}

TEST(LanguageFiles, LevelTitlesNeedBothAttributes) {
  TLevelTitles titles;
  std::string error;
  // b.xml has no Title, so only a.xml enters the Classic map.
  ASSERT_TRUE(ReadLevelTitles("<Levels><Classic><L File=\"a.xml\" Title=\"A\"/><L File=\"b.xml\"/></Classic>"
                              "<Stacker><L File=\"s.xml\" Title=\"S\"/></Stacker></Levels>",
                              titles, error));
  EXPECT_EQ(titles.Classic, (std::map<std::string, std::string>{{"a.xml", "A"}}));
  EXPECT_EQ(titles.Stacker.at("s.xml"), "S");
  // A document whose root is not Levels is refused.
  EXPECT_FALSE(ReadLevelTitles("<Other/>", titles, error));
}

TEST(LanguageFiles, TheChoiceIsStoredInSettingsIni) {
  test::TTempFolder user;
  const auto file = user.Path() / kSettingsFileName;
  EXPECT_EQ(ReadLanguageSetting(file), "") << "no file: no choice (English follows)";
  std::string error;
  // The long name "RUSSIAN" is read back as the code "rus".
  ASSERT_TRUE(SaveLanguageSetting(file, "RUSSIAN", error)) << error;
  EXPECT_EQ(ReadLanguageSetting(file), "rus");
  // This save still reports success, but the earlier choice stays in the file.
  ASSERT_TRUE(SaveLanguageSetting(file, "ge", error));
  EXPECT_EQ(ReadLanguageSetting(file), "rus") << "a code shorter than three letters is not stored";
}

}  // namespace
}  // namespace zv
