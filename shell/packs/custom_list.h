// The custom-level list of "WLoadCustom" as data: the item tree of the tree widget built from
// the packs folder (or, in the debug mode, from the single level files), which pack and level
// are current, and what a tree item stands for. No widgets here: the screen sets the tree's
// Text from TCustomList::TreeText and reads items back through CustomItemOf.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml.h"
#include "game/packs/level_pack_store.h"

namespace zv {

// Pictures before the captions of the tree.
inline constexpr const char* kPackItemPicture = "TreePack.png";
inline constexpr const char* kDamagedPackItemPicture = "TreePackDamaged.png";
inline constexpr const char* kLevelItemPicture = "TreeLevel.png";
// The debug mode's entries carry this author.
inline constexpr const char* kSingleFilesAuthor = "Vantorix, Inc.";

struct TCustomList {
  std::string TreeText;      // "<Items>...</Items>" for the tree's Text
  std::string CurrentPack;   // "" when there is no pack (or group)
  std::string CurrentLevel;  // "" when the current pack has no level
  int32_t CurrentType = 0;   // kPackClassic or kPackStacker of the current pack
  std::string CurrentAuthor;
  int32_t CurrentDate = 0;
  bool CurrentDamaged = false;
};

// The tree of the packs: one item per pack (attributes "t" title, "type", "Author", "Date";
// a damaged pack "damaged"="True" and no levels) holding one item per level ("t" its name,
// "n" its place in the pack, and the pack's "type", "Author", "Date"). The remembered pack is
// current when it is listed; otherwise the first pack that is not damaged and its first level. The remembered
// level is current when its pack holds it, else the pack's first level. The current level (or
// pack, without levels) carries the selection and its pack is expanded.
TCustomList BuildPackTree(const TPackFolderListing& listing, std::string_view rememberedPack,
                          std::string_view rememberedLevel);

// The debug mode's single level files: the regular files of the folder whose names start with
// "LEVEL" and end in "xml" (any case), sorted, each in the group "Stacker" when the name holds
// "STACKER" (any case), else "Classic". Names the tree cannot hold are left out.
struct TSingleFiles {
  std::vector<std::string> Classic, Stacker;
};
TSingleFiles ListSingleLevelFiles(const std::filesystem::path& folder);
// The tree of the two groups; entries carry the author "Vantorix, Inc." and the day given.
TCustomList BuildSingleFilesTree(const TSingleFiles& files, std::string_view rememberedGroup,
                                 std::string_view rememberedFile, int32_t today);

// What a tree item stands for.
struct TCustomItem {
  bool Valid = false;
  bool IsLevel = false;      // a level (or single file) rather than a pack (or group)
  std::string Pack;          // the pack's title (or the group's)
  std::string Level;         // the level's name (or file name); "" for a pack item
  int32_t LevelIndex = -1;   // its place in the pack
  int32_t Type = 0;          // kPackClassic or kPackStacker
  std::string Author;
  int32_t Date = 0;
  bool Damaged = false;
};
TCustomItem CustomItemOf(const TKelXMLTag* item);

// The date label's text: "2026-03-01"; "" for day numbers of 0 and below.
std::string DayNumberText(int32_t dayNumber);

}  // namespace zv
