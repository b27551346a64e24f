// The player (TPlayer): campaign progress, score and gold, element powers and amulets of a
// game in progress, hint flags and the mosaic pieces of the episode maps. The players file
// stores it under the keys named beside each field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/lists.h"
#include "game/levels/saved_level.h"

namespace zv {

// One mosaic piece placed on an episode map (a 12-byte record).
struct TMapFrag {
  int32_t Value = 0;
  int32_t Column = 0;
  int32_t Row = 0;
};

inline constexpr int32_t kMapColumns = 20;
inline constexpr int32_t kMapRows = 13;

struct TPlayer {
  int32_t CurrentLevel = 0;       // "CurrentLevel": next Classic campaign level
  int32_t CurrentLevelTemp = 0;   // "CurrentLevelTemp": Classic level of the saved game
  int32_t CurrentEpisod = 0;      // "CurrentEpisod"
  int32_t CurrentEpisodTemp = 0;  // "CurrentEpisodTemp": episode of the saved game / on the map
  std::string Name;               // "Name"
  int32_t Score = 0;  // score and gold of the game in progress
  int32_t Money = 0;
  int32_t PrevMoney = 0;  // at the start of the current level
  int32_t PrevScore = 0;
  int32_t Fire = 0;  // element power counters of the game in progress
  int32_t Air = 0;
  int32_t Water = 0;
  int32_t PowerFire = 0;  // "PowerElement": Classic counters
  int32_t PowerAir = 0;
  int32_t PowerWater = 0;
  int32_t PowerFireStacker = 0;  // "PowerElementStacker"
  int32_t PowerAirStacker = 0;
  int32_t PowerWaterStacker = 0;
  t_Strings ActiveAmulets;  // owned in the game in progress
  t_Strings Amulets;         // "Amulets"
  t_Strings AmuletsStacker;  // "AmuletsStacker"
  int32_t Earth = 0;           // drop section charges
  int32_t BonusChance = 0;     // percent added to the bonus-gem probability
  int32_t BigBonusChance = 0;
  int32_t ElementPower = 0;
  int32_t LevelInEpisode = 0;
  int32_t CurrentLevelStacker = 0;
  int32_t CurrentEpisodStacker = 0;
  int32_t CurrentScoreStacker = 0;
  int32_t CurrentMoneyStacker = 0;
  int32_t CurrentScore = 0;
  int32_t CurrentMoney = 0;
  int32_t PrevScoreStacker = 0;
  int32_t PrevMoneyStacker = 0;
  bool ShowInstructions = true;
  bool ShowHints = true;
  uint8_t HintsShowed = 0;  // bit set of the hints already shown
  bool SavedGame = false;   // "SaveInLevel" + "Classic" / "Stacker"
  std::vector<std::vector<TMapFrag>> MapFrags;  // per episode map
  bool HighScoreClassic = false;
  bool HighScoreStacker = false;
  // "PrevScore" / "PrevMoney" of the file: the Classic values, kept here while Stacker is
  // played (PrevScore and PrevMoney above are the values of the mode being played).
  int32_t ClassicPrevScore = 0;
  int32_t ClassicPrevMoney = 0;
  TSavedLevel SavedClassic;  // "SaveInLevelClassic"
  TSavedLevel SavedStacker;  // "SaveInLevelStacker"
  // "FishkiInMap": per Classic campaign level, the pieces it left on its map cell.
  std::vector<std::vector<TMapFishka>> FishkiInMap;
};

}  // namespace zv
