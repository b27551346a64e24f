// The packs folder: listing, finding packs by name ignoring case, and the changes the
// screens and the editor make, each refusing what would lose a player's levels.
#include "game/packs/level_pack_store.h"

#include <algorithm>
#include <system_error>

#include "core/files/file_save.h"
#include "game/catalogues/xml_files.h"
#include "game/game_state.h"
#include "game/packs/level_pack_files.h"

namespace zv {

namespace {

// Folds ASCII letters only; other bytes compare unchanged, so non-ASCII letters of different case
// stay different.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Compares titles ignoring case and breaks ties by exact comparison, so the order is total: "ABC"
// sorts before "abc" because 'A' < 'a'.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const bool less = std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
  return less || (EqualIgnoringCase(a, b) && a < b);
}

// The name must be longer than ".xml", so a file named just ".xml" is excluded; "A.XML" counts.
bool EndsWithXml(std::string_view name) {
  return name.size() > kPackExtension.size() &&
         EqualIgnoringCase(name.substr(name.size() - kPackExtension.size()), kPackExtension);
}

// The existing entry of the folder whose name is `fileName` ignoring case (exact spelling
// first); empty when none.
std::filesystem::path FindEntryIgnoringCase(const std::filesystem::path& folder, const std::string& fileName,
                                            const std::filesystem::path& except = {}) {
  // symlink_status makes a dangling link count as an existing entry. The exact spelling is tried
  // first, and a folder that cannot be read ends the scan with an empty result.
  std::error_code ec;
  const std::filesystem::path exact = folder / fileName;
  if (exact != except && std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) return exact;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (EqualIgnoringCase(name, fileName) && it->path() != except) return it->path();
  }
  return {};
}

// Does no name check; callers check the name first.
std::string PackFileName(std::string_view packName) { return std::string(packName) + std::string(kPackExtension); }

// The refused name is clipped to 60 characters in the message.
bool CheckName(std::string_view packName, std::string& error) {
  if (IsSafePackName(packName)) return true;
  error = "\"" + std::string(packName.substr(0, 60)) + "\" cannot name a level pack";
  return false;
}

// A name the list can show and the tree's text can hold unchanged.
bool ListableTitle(std::string_view title) {
  return IsSafePackName(title) && title.find_first_of("<>\"&") == std::string_view::npos;
}

// `except` is the pack itself, so renaming "spring" to "Spring" is not blocked by its own file.
bool TakenByAnother(const std::filesystem::path& folder, std::string_view packName,
                    const std::filesystem::path& except, std::string& error) {
  if (FindEntryIgnoringCase(folder, PackFileName(packName), except).empty()) return false;
  error = "a level pack named \"" + std::string(packName) + "\" already exists";
  return true;
}

// The pack's path after the name checks, for operations on an existing pack.
bool ExistingPack(const std::filesystem::path& folder, std::string_view packName, std::filesystem::path& path,
                  std::string& error) {
  if (!LevelPackPath(folder, packName, path, error)) return false;
  std::error_code ec;
  // A directory or other non-regular entry of that name does not count as a pack.
  if (std::filesystem::is_regular_file(path, ec)) return true;
  error = "there is no level pack named \"" + std::string(packName) + "\"";
  return false;
}

}  // namespace

std::filesystem::path LevelPacksFolder(const std::filesystem::path& userFolder) {
  return userFolder / std::string(kLevelPacksFolderName);
}

bool EnsureLevelPacksFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  // An existing folder is left alone; create_directories also makes missing parent folders.
  if (std::filesystem::is_directory(folder, ec)) return true;
  std::filesystem::create_directories(folder, ec);
  if (!ec) return true;
  error = folder.string() + ": " + ec.message();
  return false;
}

bool FirstLineNamesLevelsPack(std::string_view text) {
  // Without CR or LF the whole text counts as the first line, and the tag may appear anywhere on
  // it.
  const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
  return firstLine.find("<LevelsPack") != std::string_view::npos;
}

TPackFolderListing ListLevelPacks(const std::filesystem::path& folder) {
  TPackFolderListing out;
  std::error_code ec;
  // An error from opening or advancing the iterator quietly ends the loop, so a missing folder
  // lists nothing.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string fileName = it->path().filename().string();
    std::error_code typeError;
    if (!EndsWithXml(fileName) || !it->is_regular_file(typeError)) continue;
    TPackListing entry;
    entry.Title = fileName.substr(0, fileName.size() - kPackExtension.size());
    entry.Path = it->path();
    // An unreadable file is kept as damaged, while a readable file whose first line lacks
    // "<LevelsPack" is passed over without an entry in Skipped.
    std::string text, readError;
    if (!ReadWholeFile(entry.Path, text, &readError)) {
      // Unreadable (no permission): it may well be a pack, so it is shown and kept.
      entry.Damaged = true;
      entry.Error = readError;
    } else if (!FirstLineNamesLevelsPack(text)) {
      continue;
    } else {
      entry.Damaged = !ReadLevelPackText(text, fileName, entry.Pack, entry.Error);
    }
    // The title is checked after reading, so a damaged pack with an unshowable name is also
    // reported in Skipped.
    if (!ListableTitle(entry.Title)) {
      out.Skipped.push_back(fileName + ": the name cannot be shown in the list");
      continue;
    }
    // Drops whatever a failed read left behind, so a damaged entry's Pack is always empty.
    if (entry.Damaged) entry.Pack = TLevelPack{};
    out.Packs.push_back(std::move(entry));
  }
  std::sort(out.Packs.begin(), out.Packs.end(),
            [](const TPackListing& a, const TPackListing& b) { return LessIgnoringCase(a.Title, b.Title); });
  return out;
}

bool LevelPackPath(const std::filesystem::path& folder, std::string_view packName, std::filesystem::path& path,
                   std::string& error) {
  if (!CheckName(packName, error)) return false;
  // An existing file that differs only in case is preferred, so "spring" finds "Spring.xml";
  // otherwise the exact spelling is used for a new file.
  path = FindEntryIgnoringCase(folder, PackFileName(packName));
  if (path.empty()) path = folder / PackFileName(packName);
  return true;
}

bool LevelPackNameTaken(const std::filesystem::path& folder, std::string_view packName, std::string_view exceptPack) {
  std::filesystem::path except;
  // When exceptPack has no file, `except` stays empty and matches no real entry, so nothing is
  // excluded.
  if (!exceptPack.empty()) except = FindEntryIgnoringCase(folder, PackFileName(exceptPack));
  return !FindEntryIgnoringCase(folder, PackFileName(packName), except).empty();
}

bool ReadLevelPackNamed(const std::filesystem::path& folder, std::string_view packName, TLevelPack& pack,
                        std::string& error) {
  std::filesystem::path path;
  return ExistingPack(folder, packName, path, error) && ReadLevelPack(path, pack, error);
}

bool CreateLevelPack(const std::filesystem::path& folder, std::string_view packName, int32_t type,
                     std::string_view author, int32_t dayNumber, std::string& error) {
  if (!CheckName(packName, error) || !EnsureLevelPacksFolder(folder, error)) return false;
  // Checks the name ignoring case, which is stricter than the exact-name check SavePackProperties
  // makes.
  if (TakenByAnother(folder, packName, {}, error)) return false;
  return SavePackProperties(folder, "", packName, type, author, dayNumber, error);
}

bool SetLevelPackProperties(const std::filesystem::path& folder, std::string_view oldName,
                            std::string_view newName, std::string_view author, int32_t dayNumber,
                            std::string& error) {
  std::filesystem::path source;
  TLevelPack pack;
  // Reading the pack first refuses a damaged pack and supplies the Type it keeps.
  if (!CheckName(newName, error) || !ExistingPack(folder, oldName, source, error) ||
      !ReadLevelPack(source, pack, error))
    return false;
  if (TakenByAnother(folder, newName, source, error)) return false;
  // The old name is taken from the file on disk minus its four-character extension; for example,
  // packName "spring" with file "Spring.xml" gives "Spring".
  const std::string sourceTitle = source.filename().string().substr(0, source.filename().string().size() - kPackExtension.size());
  return SavePackProperties(folder, sourceTitle, newName, pack.Type, author, dayNumber, error);
}

bool DeleteLevelPack(const std::filesystem::path& folder, std::string_view packName, std::string& error) {
  std::filesystem::path path;
  if (!ExistingPack(folder, packName, path, error)) return false;
  std::error_code ec;
  // remove can return false with no error when the file is already gone, hence the fallback
  // message.
  if (std::filesystem::remove(path, ec)) return true;
  error = path.filename().string() + ": " + (ec ? ec.message() : std::string("could not be removed"));
  return false;
}

bool SaveLevelInPack(const std::filesystem::path& folder, std::string_view packName, std::string_view levelName,
                     TLevel& level, const TFishkaTypes& types, const std::vector<uint8_t>* pictureBytes,
                     TLevelPack& pack, std::string& error) {
  std::filesystem::path path;
  TLevelPack header;
  // Reading the pack refuses a damaged file and supplies the type that sets the level mode.
  if (!ExistingPack(folder, packName, path, error) || !ReadLevelPack(path, header, error)) return false;
  if (levelName.empty()) {
    error = "a level needs a name";
    return false;
  }
  return SaveLevelToPack(path, levelName, level, types, LevelModeOfPack(header), pictureBytes, pack, error);
}

bool DeleteLevelInPack(const std::filesystem::path& folder, std::string_view packName, std::string_view levelName,
                       TLevelPack& pack, std::string& error) {
  std::filesystem::path path;
  return ExistingPack(folder, packName, path, error) && DeleteLevelFromPack(path, levelName, pack, error);
}

bool MoveLevelInPack(const std::filesystem::path& folder, std::string_view packName, std::string_view levelName,
                     int delta, TLevelPack& pack, std::string& error) {
  std::filesystem::path path;
  if (!ExistingPack(folder, packName, path, error)) return false;
  TKelParser doc;
  if (!LoadXmlFile(path, doc, error)) return false;
  TKelXMLTag* element = FindElement(doc, kLevelsPackElement);
  TKelXMLTag* levels = element ? element->FindTag("Levels") : nullptr;
  if (!levels) {
    error = path.filename().string() + ": element \"Levels\": missing";
    return false;
  }
  auto& tags = levels->Tags;
  // Matches the Name exactly; the first level with that name is the one moved.
  const auto it = std::find_if(tags.begin(), tags.end(), [&](const auto& t) {
    const TKelParserAttribute* name = t->FindAttribute("Name");
    return name && name->Value == levelName;
  });
  if (it == tags.end()) {
    error = path.filename().string() + ": no level named \"" + std::string(levelName) + "\"";
    return false;
  }
  const std::ptrdiff_t from = it - tags.begin();
  // Only the sign of delta counts: 3 moves one place down, -5 one place up, and 0 counts as down.
  const std::ptrdiff_t to = from + (delta < 0 ? -1 : 1);
  // At the top or bottom nothing is swapped or written.
  if (to < 0 || to >= static_cast<std::ptrdiff_t>(tags.size())) {
    error = "the level is already at the " + std::string(delta < 0 ? "top" : "bottom") + " of its pack";
    return false;
  }
  // Swaps the two element pointers in the list, then saves the whole file.
  std::swap(tags[static_cast<size_t>(from)], tags[static_cast<size_t>(to)]);
  if (!SaveXmlFile(path, doc, error)) return false;
  return ReadLevelPackDocument(doc, path.filename().string(), pack, error);
}

bool LoadLevelOfPack(const std::filesystem::path& folder, std::string_view packName, std::string_view levelName,
                     const TGeometry& geometry, const TLevelLoadOptions& options, TLevel& level,
                     TLevelLoadResult& result) {
  std::filesystem::path path;
  TLevelPack header;
  if (!ExistingPack(folder, packName, path, result.Error) || !ReadLevelPack(path, header, result.Error)) {
    result.Ok = false;
    return false;
  }
  // Works on a copy, so the caller's options stay unchanged apart from the pack's mode being used
  // here.
  TLevelLoadOptions inMode = options;
  inMode.LevelMode = LevelModeOfPack(header);
  return LoadLevelFromPack(path, levelName, geometry, inMode, level, result);
}

// Any pack type other than kPackStacker gives Classic levels.
uint8_t LevelModeOfPack(const TLevelPack& pack) { return pack.Type == kPackStacker ? kModeStacker : kModeClassic; }

}  // namespace zv
