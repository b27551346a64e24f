// The language files of the folder "lng": interface files "{code}_{n}.lng" (an overlay in the
// interface description's format; n orders the choices on the language screen) and the level
// titles "{code}_levels.lng". Files are looked for in the user folder's "lng" first, so that a
// player can add or override a language, then in the data folder's. The current language's
// code is kept in "settings.ini" of the user folder (value LangStr of the section named
// after the game's registry key).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

inline constexpr const char* kLanguageFolder = "lng";
inline constexpr const char* kSettingsFileName = "settings.ini";
inline constexpr const char* kLanguageSection = "Software\\Vantorix\\Zorvane";
inline constexpr const char* kLanguageKey = "LangStr";

struct TLanguageFile {
  std::string Code;  // the first three characters, lower case
  int32_t Order = 0;  // the number between "_" and "."
  std::filesystem::path Path;
};

// The interface files of every language in the folders (earlier folders win for one file
// name), sorted by their order number, then code. A name counts when it ends in "lng"
// (any case), does not hold "levels" and has at least three characters before its "_".
std::vector<TLanguageFile> ScanLanguageFiles(const std::vector<std::filesystem::path>& folders);
// The interface file of the code (compared ignoring case), or nullptr.
const TLanguageFile* FindLanguage(const std::vector<TLanguageFile>& files, std::string_view code);

// Level titles by level file name (case counts), for each campaign.
struct TLevelTitles {
  std::map<std::string, std::string> Classic;
  std::map<std::string, std::string> Stacker;
};
// Reads a levels file ("Levels" with "Classic" and "Stacker", each holding elements with
// "File" and "Title"); false with the reason when it is not such a document.
bool ReadLevelTitles(std::string_view text, TLevelTitles& titles, std::string& error);

// The language code of settings.ini: its first three characters, lower case; empty when the
// file or the value is missing.
std::string ReadLanguageSetting(const std::filesystem::path& settingsFile);
// Writes the code's first three characters; false with the reason when it cannot be saved,
// and nothing for a code shorter than three characters.
bool SaveLanguageSetting(const std::filesystem::path& settingsFile, std::string_view code,
                         std::string& error);

std::string LowerAscii3(std::string_view code);

}  // namespace zv
