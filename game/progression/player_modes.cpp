// Copying a mode's values of the player record to the play values and back.
#include "game/progression/player_modes.h"

namespace zv {

namespace {

// Only the value 2 selects the Stacker stores here and in SavedLevelOf and StoredAmulets; 1, and
// any other value, selects the Classic ones.
constexpr int32_t kRezimStacker = 2;

}  // namespace

// The result is a reference into the player, so callers write through it: ResetModeProgress drops
// the slot with an empty TSavedLevel, and SaveCampaignPlayer captures into it.
TSavedLevel& SavedLevelOf(TPlayer& player, int32_t rezim) {
  return rezim == kRezimStacker ? player.SavedStacker : player.SavedClassic;
}

namespace {

// Each counter of the game in progress and where each mode keeps it between games.
struct TModeCounter {
  // Pointers to members let one table serve both directions: SelectPlayerMode copies Classic or
  // Stacker into Active, and StorePlayerMode copies Active back, always over the same seven
  // counters.
  int32_t TPlayer::*Active;
  int32_t TPlayer::*Classic;
  int32_t TPlayer::*Stacker;
};

constexpr TModeCounter kModeCounters[] = {
    {&TPlayer::Score, &TPlayer::CurrentScore, &TPlayer::CurrentScoreStacker},
    {&TPlayer::Money, &TPlayer::CurrentMoney, &TPlayer::CurrentMoneyStacker},
    {&TPlayer::PrevScore, &TPlayer::ClassicPrevScore, &TPlayer::PrevScoreStacker},
    {&TPlayer::PrevMoney, &TPlayer::ClassicPrevMoney, &TPlayer::PrevMoneyStacker},
    {&TPlayer::Fire, &TPlayer::PowerFire, &TPlayer::PowerFireStacker},
    {&TPlayer::Air, &TPlayer::PowerAir, &TPlayer::PowerAirStacker},
    {&TPlayer::Water, &TPlayer::PowerWater, &TPlayer::PowerWaterStacker},
};

t_Strings& StoredAmulets(TPlayer& p, int32_t rezim) {
  return rezim == kRezimStacker ? p.AmuletsStacker : p.Amulets;
}

}  // namespace

void SelectPlayerMode(TPlayer& p, int32_t rezim) {
  const bool stacker = rezim == kRezimStacker;
  // In Stacker, for example, Score takes CurrentScoreStacker and Fire takes PowerFireStacker.
  for (const TModeCounter& c : kModeCounters) p.*c.Active = p.*(stacker ? c.Stacker : c.Classic);
  p.ActiveAmulets = StoredAmulets(p, rezim);
  p.SavedGame = SavedLevelOf(p, rezim).Present;
  // With a saved level, the Temp level and episode keep the values they already had.
  if (!p.SavedGame) {
    p.CurrentLevelTemp = p.CurrentLevel;
    p.CurrentEpisodTemp = p.CurrentEpisod;
  }
}

void StorePlayerMode(TPlayer& p, int32_t rezim) {
  const bool stacker = rezim == kRezimStacker;
  for (const TModeCounter& c : kModeCounters) p.*(stacker ? c.Stacker : c.Classic) = p.*c.Active;
  // The whole list is assigned, so amulets dropped during play disappear from the mode's store as
  // well.
  StoredAmulets(p, rezim) = p.ActiveAmulets;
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
  // The stores are zeroed first, then SelectPlayerMode copies those zeros into Score, Money, Fire
  // and the rest. SavedGame becomes false, and in Classic CurrentLevelTemp is set again from
  // CurrentLevel, which is 0.
  SavedLevelOf(p, rezim) = TSavedLevel{};
  SelectPlayerMode(p, rezim);
}

}  // namespace zv
