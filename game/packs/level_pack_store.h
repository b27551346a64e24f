// The player's level packs: the folder "levelspacks" of the user folder and the operations
// the custom-level list, the pack dialogs and the level editor do on it, by pack name.
//
// How to use it (the custom list, the level editor, zorvane-tool):
//   folder = LevelPacksFolder(userFolder);            // <user>/levelspacks
//   ListLevelPacks(folder)                            // every pack, damaged ones flagged
//   CreateLevelPack(folder, "Spring", kPackClassic, "Ann", TodayDayNumber(), error)
//   SaveLevelInPack(folder, "Spring", "My level", level, types, &pictureBytes, pack, error)
//   LoadLevelOfPack(folder, "Spring", "My level", geometry, options, level, result)
//   DeleteLevelInPack / MoveLevelInPack / SetLevelPackProperties / DeleteLevelPack
// Every call returns false with a one-line reason a player can be shown in `error`
// ("a level pack named "Spring" already exists", "...: No space left on device").
//
// What holds, whatever the caller does:
// - A pack name is the file name without ".xml". Names that could leave the folder or cannot
//   name a file (IsSafePackName: "..", "a/b", control characters...) are refused.
// - Creating or renaming never replaces another file: a name taken by another pack, ignoring
//   case (so packs move between systems), by a damaged pack or any other file is refused.
// - Every change is written through the atomic save: on a full disk, a failing write or a
//   read-only folder the old pack stays whole and the call says why.
// - A pack file that cannot be read is listed with Damaged set and its reason, and is never
//   rewritten: saving into it, renaming it or moving its levels fails. It can be deleted.
// - Levels are saved in the mode of their pack (a Stacker pack holds Stacker levels).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/catalogues/catalogues.h"
#include "game/geometry/geometry_tables.h"
#include "game/levels/level_files.h"
#include "game/levels/level_model.h"

namespace zv {

inline constexpr std::string_view kLevelPacksFolderName = "levelspacks";

// One file of the packs folder as the custom list shows it.
struct TPackListing {
  std::string Title;  // the file name without ".xml": the pack's name everywhere
  std::filesystem::path Path;
  bool Damaged = false;  // could not be read; kept as it is
  std::string Error;     // why, when damaged
  TLevelPack Pack;       // header and levels (empty when damaged)
};

struct TPackFolderListing {
  std::vector<TPackListing> Packs;  // sorted by title, ignoring case
  // Files passed over, each "<file>: <why>" (a name the list cannot show or address); for the
  // log. Files that are not packs (their first line has no "<LevelsPack") are not named.
  std::vector<std::string> Skipped;
};

std::filesystem::path LevelPacksFolder(const std::filesystem::path& userFolder);

// Creates the folder when it is missing; false with the reason when that fails.
bool EnsureLevelPacksFolder(const std::filesystem::path& folder, std::string& error);

// Every pack of the folder: the regular files whose name ends in ".xml" (any case) and whose
// first line holds "<LevelsPack". A missing folder lists nothing.
TPackFolderListing ListLevelPacks(const std::filesystem::path& folder);

// Whether a file's first line (up to CR or LF) holds "<LevelsPack".
bool FirstLineNamesLevelsPack(std::string_view text);

// The file of the pack: "<name>.xml", or an existing file whose name matches ignoring case.
// False for a name IsSafePackName refuses.
bool LevelPackPath(const std::filesystem::path& folder, std::string_view packName,
                   std::filesystem::path& path, std::string& error);

// Whether a file of the folder already has the pack's file name, ignoring case; the pack
// `exceptPack` (renamed to another case of its own name) does not count.
bool LevelPackNameTaken(const std::filesystem::path& folder, std::string_view packName,
                        std::string_view exceptPack = {});

bool ReadLevelPackNamed(const std::filesystem::path& folder, std::string_view packName,
                        TLevelPack& pack, std::string& error);

// A new, empty pack (header, no levels). Refused when the name is taken.
bool CreateLevelPack(const std::filesystem::path& folder, std::string_view packName, int32_t type,
                     std::string_view author, int32_t dayNumber, std::string& error);

// New name, author and date of an existing pack; its type and levels stay. A new name is
// refused when another file has it.
bool SetLevelPackProperties(const std::filesystem::path& folder, std::string_view oldName,
                            std::string_view newName, std::string_view author, int32_t dayNumber,
                            std::string& error);

bool DeleteLevelPack(const std::filesystem::path& folder, std::string_view packName,
                     std::string& error);

// Puts the level into an existing pack under levelName: replaces the level of that name in
// its place, else appends it. `pictureBytes` is the background's file when the level keeps it
// in the pack (PictureInFolder 0), else null. `pack` receives the pack's new header and list.
bool SaveLevelInPack(const std::filesystem::path& folder, std::string_view packName,
                     std::string_view levelName, TLevel& level, const TFishkaTypes& types,
                     const std::vector<uint8_t>* pictureBytes, TLevelPack& pack,
                     std::string& error);

bool DeleteLevelInPack(const std::filesystem::path& folder, std::string_view packName,
                       std::string_view levelName, TLevelPack& pack, std::string& error);

// Exchanges the level with its neighbour above (delta -1) or below (+1) in the pack file.
// False, nothing written, at either end.
bool MoveLevelInPack(const std::filesystem::path& folder, std::string_view packName,
                     std::string_view levelName, int delta, TLevelPack& pack,
                     std::string& error);

// Reads the level of that name. The level mode of `options` is the pack's mode.
bool LoadLevelOfPack(const std::filesystem::path& folder, std::string_view packName,
                     std::string_view levelName, const TGeometry& geometry,
                     const TLevelLoadOptions& options, TLevel& level, TLevelLoadResult& result);

// The level mode of a pack's levels (kModeClassic or kModeStacker).
uint8_t LevelModeOfPack(const TLevelPack& pack);

}  // namespace zv
