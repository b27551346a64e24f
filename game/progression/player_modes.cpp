// Copying a mode's values of the player record to the play values and back.
#include "game/progression/player_modes.h"

namespace zv {

namespace {

constexpr int32_t kRezimStacker = 2;

}  // namespace

TSavedLevel& SavedLevelOf(TPlayer& player, int32_t rezim) {
  return rezim == kRezimStacker ? player.SavedStacker : player.SavedClassic;
}

void SelectPlayerMode(TPlayer& p, int32_t rezim) {
  if (rezim == kRezimStacker) {
    p.Score = p.CurrentScoreStacker;
    p.Money = p.CurrentMoneyStacker;
    p.PrevScore = p.PrevScoreStacker;
    p.PrevMoney = p.PrevMoneyStacker;
    p.Fire = p.PowerFireStacker;
    p.Air = p.PowerAirStacker;
    p.Water = p.PowerWaterStacker;
    p.ActiveAmulets = p.AmuletsStacker;
  } else {
    p.Score = p.CurrentScore;
    p.Money = p.CurrentMoney;
    p.PrevScore = p.ClassicPrevScore;
    p.PrevMoney = p.ClassicPrevMoney;
    p.Fire = p.PowerFire;
    p.Air = p.PowerAir;
    p.Water = p.PowerWater;
    p.ActiveAmulets = p.Amulets;
  }
  p.SavedGame = SavedLevelOf(p, rezim).Present;
  if (!p.SavedGame) {
    p.CurrentLevelTemp = p.CurrentLevel;
    p.CurrentEpisodTemp = p.CurrentEpisod;
  }
}

void StorePlayerMode(TPlayer& p, int32_t rezim) {
  if (rezim == kRezimStacker) {
    p.CurrentScoreStacker = p.Score;
    p.CurrentMoneyStacker = p.Money;
    p.PrevScoreStacker = p.PrevScore;
    p.PrevMoneyStacker = p.PrevMoney;
    p.PowerFireStacker = p.Fire;
    p.PowerAirStacker = p.Air;
    p.PowerWaterStacker = p.Water;
    p.AmuletsStacker = p.ActiveAmulets;
  } else {
    p.CurrentScore = p.Score;
    p.CurrentMoney = p.Money;
    p.ClassicPrevScore = p.PrevScore;
    p.ClassicPrevMoney = p.PrevMoney;
    p.PowerFire = p.Fire;
    p.PowerAir = p.Air;
    p.PowerWater = p.Water;
    p.Amulets = p.ActiveAmulets;
  }
}

void ResetModeProgress(TPlayer& p, int32_t rezim) {
  if (rezim == kRezimStacker) {
    p.CurrentLevelStacker = p.CurrentEpisodStacker = 0;
    p.CurrentScoreStacker = p.CurrentMoneyStacker = 0;
    p.PrevScoreStacker = p.PrevMoneyStacker = 0;
    p.PowerFireStacker = p.PowerAirStacker = p.PowerWaterStacker = 0;
    p.AmuletsStacker.clear();
    p.HighScoreStacker = false;
  } else {
    p.CurrentLevel = p.CurrentLevelTemp = 0;
    p.CurrentEpisod = p.CurrentEpisodTemp = 0;
    p.LevelInEpisode = 0;
    p.CurrentScore = p.CurrentMoney = 0;
    p.ClassicPrevScore = p.ClassicPrevMoney = 0;
    p.PowerFire = p.PowerAir = p.PowerWater = 0;
    p.Amulets.clear();
    p.HighScoreClassic = false;
    p.MapFrags.clear();
    p.FishkiInMap.clear();
  }
  SavedLevelOf(p, rezim) = TSavedLevel{};
  SelectPlayerMode(p, rezim);
}

}  // namespace zv
