// What the between-level screens show, as plain data: the Classic episode map with a cell
// per campaign level (the mosaic piece of a level played, the empty level that is next, the
// hidden-level sign beyond), its arrows, episode name and level number; and the Stacker
// screen's next level. The frame composition draws the map from this; the operations set
// the interface's captions from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.h"

namespace zv {

inline constexpr const char* kHiddenLevelSign = "HidenLevelSign.png";
inline constexpr const char* kEpisodeFrame = "EpisodeFrame.png";

enum class TMapCellState : uint8_t {
  Played,  // its "previewfish" picture: the level as the player filled it
  Next,    // its "previewfrag" picture: the level the play button starts
  Hidden,  // "HidenLevelSign.png": not reached yet
};

struct TMapCell {
  int32_t Level = 0;   // Classic campaign level
  int32_t Column = 0;  // map cell, 0-based, inside the 20 x 13 map
  int32_t Row = 0;
  TMapCellState State = TMapCellState::Hidden;
  std::string LevelFile;
  std::string Picture;  // what the cell shows
};

struct TEpisodeMapView {
  int32_t Episode = 0;
  std::string Name;  // "WBetweenLevel_LEpisod"
  std::string Map;   // the episode's map picture
  std::string BackImage;
  std::vector<TMapCell> Cells;  // levels whose map place lies outside the map are left out
  bool LeftArrow = false;   // an earlier episode was reached
  bool RightArrow = false;  // a later episode was reached
  int32_t LevelNumber = 0;  // "WBetweenLevel_LLevelCount": the next level, from 1
  std::string NextTitle;    // "WBetweenLevel_LTitle": the next level's title
  std::string Score;        // "WBetweenLevel_LScoreCount"
  std::string Gold;         // "WBetweenLevel_LGoldCount"
  // Every campaign level is won: there is no next level to name or to play, and the
  // preview shows the last level as the player filled it.
  bool Finished = false;
  std::string NextPreview;  // "WBetweenLevel_LSmallBack": the next level's preview
  int32_t FlyingLevel = -1;  // the level whose mosaic piece flies onto the map, -1 for none
};

// The map of an episode for the player's progress; `flyingLevel` is the level just won.
TEpisodeMapView EpisodeMapView(const TGame& game, int32_t episode, int32_t flyingLevel);

// Whether the player has won the Classic campaign's last level: the campaign stays there
// (its CurrentLevel), and the level is marked on its episode's map.
bool ClassicCampaignFinished(const TGame& game);

struct TStackerLevelView {
  int32_t Index = -1;      // entry of the Stacker campaign, -1 when there is none to play
  std::string LevelFile;
  std::string Picture;     // the level's preview
  std::string Title;       // "WBetweenLevelStacker_LTitle": number + ". " + title
  std::string Score;       // "WBetweenLevelStacker_LScoreCount"
  std::string Gold;        // "WBetweenLevelStacker_LGoldCount"
};

// The Stacker level due for the player's progress; `levelTitle` is the loaded level's title,
// used when the campaign list gives the level no display name.
TStackerLevelView StackerLevelView(const TGame& game, const std::string& levelTitle);

}  // namespace zv
