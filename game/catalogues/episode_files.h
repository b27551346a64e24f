// Episode files ("AllLevelsByEpisodClassic.xml", "AllLevelsByEpisodStacker.xml"): the
// element "NewMirrowLevels" with one child per episode, each listing its levels by file
// name. They make the two campaigns: the episodes shown on the map and the levels in play
// order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/lists.h"
#include "game/catalogues/catalogues.h"
#include "game/game_state.h"

namespace zv {

class TFileFolder;

inline constexpr std::string_view kEpisodesClassicFile = "AllLevelsByEpisodClassic.xml";
inline constexpr std::string_view kEpisodesStackerFile = "AllLevelsByEpisodStacker.xml";
inline constexpr std::string_view kEpisodesElement = "NewMirrowLevels";
// A level without a place on its episode's map.
inline constexpr int32_t kNoMapCell = -1;

// The episode file of a level mode (kModeStacker gives the Stacker file, anything else
// the Classic one).
std::string_view EpisodeFileForMode(uint8_t levelMode);

// Whether an episode's level name can be used as a file name: not empty, no folder part
// (no '/', '\\' or ':'), not "." or "..", no control characters.
bool UsableLevelFileName(std::string_view name);

// Reads an episode file for a campaign (mode kModeClassic or kModeStacker) into its
// episodes and its levels in play order.
// - Episode attributes "Name", "KolLevel", "Map", and for Classic "BackImage", "Icon",
//   "IconShiftLeft", "IconShiftTop" (integers default 0).
// - Classic: a level child with an attribute "Bonus" is the episode's bonus level
//   (BonusLevel; a second one is ignored and noted); every other child is a campaign level
//   with "XInMap" and "YInMap" (map cells from 1) stored minus 1, numbered across all
//   episodes (Ordinal) and appended to `levels`. An episode's Levels hold only its campaign levels.
// - Stacker: every child is a level of the episode's Levels and of `levels`; "Bonus" marks
//   a bonus level; Ordinal counts the levels that are not bonus levels before it.
// A level whose "Name" is missing or not a usable file name is left out, a map cell
// outside the kMapColumns x kMapRows map becomes kNoMapCell, and a "KolLevel" that differs from the levels
// listed is kept as read; each is noted in *warnings. A number that does not read, or a
// missing root, fails the whole file ("<file>: episode n: level m: ...") and leaves the
// outputs as they were.
bool ReadEpisodesText(std::string_view text, std::string_view fileName, uint8_t mode,
                      TEpisods& episodes, TAllLevels& levels, std::string& error,
                      t_Strings* warnings = nullptr);

// One episode file as read: the episodes, the levels in play order and the notes on what
// was left out or corrected.
struct TEpisodeFile {
  TEpisods Episodes;
  TAllLevels Levels;
  t_Strings Notes;
};

// ReadEpisodesText into one record; on failure the record is left as it was.
bool ReadEpisodeText(std::string_view text, std::string_view fileName, uint8_t mode,
                     TEpisodeFile& file, std::string& error);

// Makes the record the campaign of the mode: ClassicEpisodes and ClassicLevels, or
// StackerEpisodes and StackerLevels.
void SetCampaign(TGame& game, uint8_t mode, TEpisodeFile&& file);

// One campaign's episode file as start-up reads it: from `userFolder` when a file of that
// name is there and reads, otherwise from the archive (or, without an archive, from
// `dataFolder` on disk). A broken user file is noted in *warnings and the shipped one is
// read. When neither can be read the campaign is left empty and the result is false.
bool LoadEpisodeFile(const std::filesystem::path& userFolder, TFileFolder* archive,
                     const std::filesystem::path& dataFolder, uint8_t mode, TEpisods& episodes,
                     TAllLevels& levels, std::string& error, t_Strings* warnings = nullptr);

// The episode of a campaign level (an index into the mode's level list, bonus levels not
// counted in Classic), found by counting the levels each episode actually lists, so that a
// wrong "KolLevel" cannot lead past the list. An index past the end gives the last episode;
// -1 when there are no episodes.
int32_t EpisodeOfLevel(const TEpisods& episodes, int32_t levelIndex, uint8_t mode);

}  // namespace zv
