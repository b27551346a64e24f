// Level files: the reader that fills TLevel from a level element (of a lone level file
// "NewMirrowLevels" or of a level pack) and the writer that puts a TLevel back into one.
// What the writer writes the reader reads back to the same records. A bad file (a frag off
// the board, a zone number out of range, a missing element, a number that does not read)
// gives an error naming the file and the element, and the level does not load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists.h"
#include "core/xml/xml.h"
#include "game/game_state.h"
#include "game/geometry/geometry_tables.h"
#include "game/levels/level_model.h"

namespace zv {

class TFileFolder;

inline constexpr std::string_view kLevelsRootElement = "NewMirrowLevels";
// Zone numbers above this are refused: a status is kept per zone number.
inline constexpr int32_t kMaxZoneNumber = 1000;
// Values the writer raises the timers to.
inline constexpr int32_t kMinSavedPeriod = 1000;  // AddFishka, DropSection, TimerLose
inline constexpr int32_t kMinSavedTrackSpeed = 10;
inline constexpr double kMinSavedBonusChance = 0.05;  // TimeBonusFishka

struct TLevelLoadOptions {
  bool NoBoard = false;  // read only the attributes and the picture (restoring a saved game)
  uint8_t LevelMode = kModeClassic;  // levels of the older layout are renumbered unless Stacker
  bool OnPlayingScreen = false;      // a Stacker creature gets its zone
  bool LoadPicture = true;           // take a pack-stored background from "Pictures"
};

struct TLevelLoadResult {
  bool Ok = false;
  std::string Error;  // "<file>: <element>: <what is wrong>"
  t_Strings Skipped;  // entries read past, e.g. fishka weights naming no piece type
  // The background picture stored in the document ("Pictures"), hex-decoded, when the
  // level's picture is kept there; the caller makes it the surface PictureName.
  bool HasPackPicture = false;
  std::vector<uint8_t> PackPicture;
};

// Reads one level element. `pictures` is the document's "Pictures" element (or null).
// On success the level holds the file's level: its lists, zones (with their frags relative
// to the anchor and their bottom frags), timers, weights by fishka type, FragOwner all -1,
// InsetX/InsetY 6 and 7. Attributes the file lacks keep the level's previous values where
// the format says so. The zone statuses (CreateZons), OuterFrags and the free regions are
// built by the rules afterwards. On failure the level's lists are cleared and
// result.Error says why.
bool ReadLevelElement(const TKelXMLTag& levelElement, const TKelXMLTag* pictures,
                      std::string_view fileName, const TGeometry& geometry,
                      const TLevelLoadOptions& options, TLevel& level, TLevelLoadResult& result);

// A lone level file's text (the element "NewMirrowLevels", the level its first child).
bool LoadLevelFromText(std::string_view text, std::string_view fileName,
                       const TGeometry& geometry, const TLevelLoadOptions& options,
                       TLevel& level, TLevelLoadResult& result);

// LoadLevel(path, archive, noBoard): with an archive, the file-name part of path is looked
// up in it; without, path is read from disk. False when the file is missing or cannot be
// read as a level; failures are logged as "Error LoadLevel" with the reason, and the level
// is left cleared.
bool LoadLevel(const std::filesystem::path& path, TFileFolder* archive,
               const TGeometry& geometry, const TLevelLoadOptions& options, TLevel& level,
               TLevelLoadResult& result);

// The level of that name from the "Levels" of a level-pack file on disk.
bool LoadLevelFromPack(const std::filesystem::path& packPath, std::string_view levelName,
                       const TGeometry& geometry, const TLevelLoadOptions& options,
                       TLevel& level, TLevelLoadResult& result);

// Fills an empty level element (attributes and children in the writer's order) from the
// level. `mode` is the editor's mode (kModeClassic or kModeStacker); `name` goes into
// "Name" (the title for a lone file, the level's name in a pack); `pictureId` into the
// "Picture" child's "Id". In Stacker mode the zones still in play are written to "NewZons"
// (numbered in the order written, the "Zones" list following) and ZonesHigh is set.
void WriteLevelElement(TKelXMLTag& element, TLevel& level, const TFishkaTypes& types,
                       uint8_t mode, std::string_view name, int32_t pictureId);

// SaveLevel(path): a new document "NewMirrowLevels" with "Level" and "Pictures"; when the
// background is stored in the level (PictureInFolder 0) and its bytes are given, they go
// into "Pictures" as the picture of "Id" 0. Saved atomically; false with the reason.
bool SaveLevel(const std::filesystem::path& path, TLevel& level, const TFishkaTypes& types,
               uint8_t mode, const std::vector<uint8_t>* pictureBytes, std::string& error);
// The document SaveLevel writes.
void BuildLevelDocument(TKelParser& doc, TLevel& level, const TFishkaTypes& types,
                        uint8_t mode, const std::vector<uint8_t>* pictureBytes);

}  // namespace zv
