// Level-pack files: the pack header and level list (TLevelPack), saving a level into a
// pack with its background picture shared by name and size, removing a level, and the
// pack properties (a new pack, or a pack renamed). Packs hold many levels, so every write
// replaces the file whole or not at all, and a pack is never overwritten by another.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml.h"
#include "game/catalogues/catalogues.h"
#include "game/geometry/geometry_tables.h"
#include "game/levels/level_model.h"

namespace zv {

inline constexpr std::string_view kLevelsPackElement = "LevelsPack";
inline constexpr std::string_view kPackExtension = ".xml";

// "Classic" or "Stacker".
std::string PackTypeText(int32_t type);

// Whether a pack file's text runs to its end: the document's last element is closed by the
// text's last tag ("</LevelsPack>", blanks after it allowed, or "/>" for an element with
// nothing in it). The reader forgives a document cut short, so this is what tells a pack cut
// off in a copy or a crash from a whole one: a pack cut short is never written back, as
// everything after the cut would be lost. `document` is the text as read.
bool LevelPackTextComplete(std::string_view text, const TKelXMLTag& document);

// ReadLevelPack(path): the pack's "Name", "Type", "Author", "Date" and its levels with the
// picture name and size each uses. False when the file does not exist, is not a pack or is cut short.
bool ReadLevelPack(const std::filesystem::path& path, TLevelPack& pack, std::string& error);
// The same from a parsed document.
bool ReadLevelPackDocument(const TKelXMLTag& root, std::string_view fileName, TLevelPack& pack,
                           std::string& error);

// The same from a pack file's text; a text cut short is refused.
bool ReadLevelPackText(std::string_view text, std::string_view fileName, TLevelPack& pack,
                       std::string& error);

// SaveLevelToPack(packPath, levelName): puts the level into the pack under that name
// (replacing a level of the name, else appending), creating the pack when the file does not
// exist. A background stored in the pack (PictureInFolder 0) is looked for by "Name" and
// "Size" among the pack's pictures and shared; otherwise it is added with the next "Id".
// Pictures no level uses any more are dropped. `pack` receives the pack's new level list.
bool SaveLevelToPack(const std::filesystem::path& packPath, std::string_view levelName,
                     TLevel& level, const TFishkaTypes& types, uint8_t mode,
                     const std::vector<uint8_t>* pictureBytes, TLevelPack& pack,
                     std::string& error);

// Removes the level of that name from the pack (and pictures no level uses any more).
bool DeleteLevelFromPack(const std::filesystem::path& packPath, std::string_view levelName,
                         TLevelPack& pack, std::string& error);

// Whether a typed name can name a pack file in its folder: not empty, none of
// / \ : * ? | " < > or control characters, no leading or trailing blank or dot, not "..".
bool IsSafePackName(std::string_view name);

// SavePackProperties: with an empty oldName a new pack "<newName>.xml" with the header and
// empty "Levels" and "Pictures" (refused when a file of that name exists); otherwise the
// pack "<oldName>.xml" gets the new header and is renamed to "<newName>.xml" (refused when
// another pack has that name). `dayNumber` is the save date (TodayDayNumber()).
bool SavePackProperties(const std::filesystem::path& folder, std::string_view oldName,
                        std::string_view newName, int32_t type, std::string_view author,
                        int32_t dayNumber, std::string& error);

}  // namespace zv
