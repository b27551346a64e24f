// Finding language files, reading level titles and the language setting.
#include "shell/languages/language_files.h"

#include <algorithm>
#include <set>

#include "core/files/file_save.h"
#include "core/text_helpers.h"
#include "core/xml/xml.h"
#include "game/catalogues/xml_files.h"
#include "shell/startup/ini_file.h"

namespace zv {

namespace {

// Each byte goes through unsigned char before std::tolower, so bytes above 127 never reach it as
// negative values.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string AttributeText(const TKelXMLTag& tag, std::string_view name) {
  const TKelParserAttribute* a = tag.FindAttribute(name);
  return a ? a->Value : std::string();
}

}  // namespace

// A code shorter than three characters is kept whole, so "En" gives "en" and an empty code gives
// an empty result.
std::string LowerAscii3(std::string_view code) { return Lower(code.substr(0, 3)); }

std::vector<TLanguageFile> ScanLanguageFiles(const std::vector<std::filesystem::path>& folders) {
  std::vector<TLanguageFile> files;
  std::set<std::string> seen;
  for (const auto& folder : folders) {
    std::error_code ec;
    // The error_code overloads never throw. A missing or unreadable folder, or an error partway
    // through, just ends the scan of that folder.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string name = it->path().filename().string();
      const std::string lower = Lower(name);
      // Only the last three characters are tested and no dot is required, so "deu_2.lng" and
      // "deu_2.LNG" both pass.
      if (lower.size() < 3 || lower.substr(lower.size() - 3) != "lng") continue;
      if (lower.find("levels") != std::string::npos) continue;
      const size_t bar = name.find('_');
      // At least three characters must come before the first "_": "fr_1.lng" (bar at 2) is
      // skipped, "fra_1.lng" (bar at 3) is kept.
      if (bar == std::string::npos || bar < 3) continue;
      // Duplicates are judged on the whole lower-cased name. A user folder's "FRA_1.lng" hides the
      // data folder's "fra_1.lng", while "fra_1.lng" and "fra_2.lng" are both kept.
      if (!seen.insert(lower).second) continue;
      const size_t dot = name.find('.', bar);
      TLanguageFile file;
      file.Code = LowerAscii3(name);
      // The order is the text between the first "_" and the next ".": "deu_3.lng" gives "3", so
      // Order is 3.
      file.Order = ParseInt(name.substr(bar + 1, dot == std::string::npos ? std::string::npos : dot - bar - 1));
      file.Path = it->path();
      files.push_back(std::move(file));
    }
  }
  // The sort is stable, so files equal in both order and code keep their scan order, with the user
  // folder's ahead of the data folder's.
  std::stable_sort(files.begin(), files.end(), [](const TLanguageFile& a, const TLanguageFile& b) {
    return a.Order != b.Order ? a.Order < b.Order : a.Code < b.Code;
  });
  return files;
}

// The first match in sorted order wins. The pointer points into the vector passed in and lives
// only as long as it does.
const TLanguageFile* FindLanguage(const std::vector<TLanguageFile>& files, std::string_view code) {
  const std::string wanted = LowerAscii3(code);
  for (const TLanguageFile& f : files)
    if (f.Code == wanted) return &f;
  return nullptr;
}

// Entries are added to the maps without clearing them, and a repeated File keeps its last Title. A
// missing Classic or Stacker element is not an error.
bool ReadLevelTitles(std::string_view text, TLevelTitles& titles, std::string& error) {
  TKelParser doc;
  if (!ParseXmlText(text, doc, error)) return false;
  const TKelXMLTag* levels = FindElement(doc, "Levels");
  if (levels == nullptr) {
    error = "no Levels element";
    return false;
  }
  for (const auto& [element, table] : {std::pair{"Classic", &titles.Classic}, std::pair{"Stacker", &titles.Stacker}}) {
    const TKelXMLTag* mode = levels->FindTag(element);
    if (mode == nullptr) continue;
    for (const auto& level : mode->Tags) {
      if (level->FindAttribute("File") == nullptr || level->FindAttribute("Title") == nullptr) continue;
      (*table)[AttributeText(*level, "File")] = AttributeText(*level, "Title");
    }
  }
  return true;
}

std::string ReadLanguageSetting(const std::filesystem::path& settingsFile) {
  std::string text;
  if (!ReadWholeFile(settingsFile, text)) return {};
  const TIniFile ini(text);
  return LowerAscii3(ini.ReadString(kLanguageSection, kLanguageKey, ""));
}

bool SaveLanguageSetting(const std::filesystem::path& settingsFile, std::string_view code,
                         std::string& error) {
  // A short code counts as success and the file is left untouched.
  if (code.size() < 3) return true;
  std::string text;
  TIniFile ini;
  // Reading the file first keeps its other sections and keys. When it cannot be read, the saved
  // file holds only this value.
  if (ReadWholeFile(settingsFile, text)) ini.Parse(text);
  // The first three characters are written in the case given ("Deutsch" gives "Deu");
  // ReadLanguageSetting lowers them when reading.
  ini.WriteString(kLanguageSection, kLanguageKey, code.substr(0, 3));
  return SaveFileAtomically(settingsFile, ini.Text(), &error);
}

}  // namespace zv
