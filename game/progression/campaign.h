// The two campaigns as the progression reads them: the Classic level list and the episode
// each level belongs to, the Stacker list (the first Stacker episode, bonus entries
// included), the player's progress kept inside the campaign, and the names of level files
// and of their preview pictures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"

namespace zv {

// Classic campaign levels (bonus levels not counted).
int32_t ClassicLevelCount(const TGame& game);
// The Classic campaign levels of an episode, in order (its bonus level left out).
std::vector<const TEpisodLevel*> EpisodeCampaignLevels(const TEpisod& episode);
// The episode of a Classic campaign level, found by counting the episodes' own level lists
// (not their KolLevel, which a hand-made file may get wrong); a level past the end belongs
// to the last episode, and with no episodes the answer is 0.
int32_t EpisodeOfClassicLevel(const TGame& game, int32_t level);
// The episode's record of a Classic campaign level, or nullptr outside the campaign.
const TEpisodLevel* ClassicLevelRecord(const TGame& game, int32_t level);
// The level's place within its episode (0-based), 0 outside the campaign.
int32_t LevelInEpisodeOf(const TGame& game, int32_t level);
// The file name of a Classic campaign level, empty outside the campaign.
std::string ClassicLevelFile(const TGame& game, int32_t level);
// The file name of the episode's bonus level, empty when it has none.
std::string EpisodeBonusLevelFile(const TGame& game, int32_t episode);

// The Stacker campaign: the first Stacker episode's levels, bonus entries included.
const std::vector<TEpisodLevel>& StackerCampaign(const TGame& game);
int32_t StackerLevelCount(const TGame& game);
// The first entry at or after `from` that is not a bonus level, or the list's length.
int32_t NextStackerPlayable(const TGame& game, int32_t from);
// The last entry that is not a bonus level, 0 when there is none.
int32_t LastStackerPlayable(const TGame& game);
// The entry, or nullptr outside the list.
const TEpisodLevel* StackerLevelRecord(const TGame& game, int32_t index);
// The level's number shown to the player: the levels before it that are not bonus levels,
// plus one.
int32_t StackerLevelNumber(const TGame& game, int32_t index);

// Keeps the player's progress inside the campaigns, so that a record from another version
// or a campaign left empty by a missing episode file never indexes past a list: a Classic
// level past the last counts as the last, the episodes follow the levels, the episode shown
// on the map lies between the first and the current; the Stacker level lies in its list
// and never on a bonus entry. An empty campaign (its episode file missing) leaves the
// values of its mode alone, so that the player's progress survives until the file is back.
void ClampProgress(TGame& game);
// Whether the campaign of a mode (kModeClassic, kModeStacker) has a level to play.
bool CampaignPlayable(const TGame& game, uint8_t mode);

// The level file of a name from an episode file: the name itself when it ends in ".xml"
// (in any case), else the name with ".xml" appended.
std::string LevelFileName(std::string_view name);
// The name without folders and without a final ".xml": the part preview pictures and the
// statistics use.
std::string LevelBaseName(std::string_view name);

// The level preview pictures: "previewfrag" (the level's empty cells) and "previewfish" (the
// level as the player filled it).
enum class TPreviewKind { Frag, Fish };
// "previewfrag" / "previewfish" + the level's base name + ".png". Only the base name is used,
// so that a level name with folders or ".." never names a file outside the preview folder;
// a name that is empty or ".." gives an empty result (no preview).
std::string PreviewPictureName(TPreviewKind kind, std::string_view levelName);

// The line "Stat.log" gets at the end of a level: "Player: " + padding + name + ", Classic
// Level:" (", Stacker Level:", ", BONUS   Level:") + padding + level name + ", Time:" +
// minutes + " min. " + seconds + " sec.", and " LOSE" for a lost level. Each padding is
// 25 blanks less the length of the text after it in letters, at most 23 and at least none;
// control characters of the name or the level become "?", so that the line stays one line.
enum class TStatisticsKind { Classic, Stacker, Bonus };
std::string StatisticsLine(std::string_view playerName, TStatisticsKind kind,
                           std::string_view levelName, int32_t playedMs, bool lost);

}  // namespace zv
