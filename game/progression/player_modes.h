// The player record keeps each mode's score, gold, powers and amulets; while a mode is
// played its values are copied into the play values (Score, Money, PrevScore, PrevMoney,
// Fire, Air, Water, ActiveAmulets) and back when the player is saved.
#pragma once

#include <cstdint>

#include "game/player_model.h"

namespace zv {

// The mode's values become the play values (reading the player for a mode; 1 Classic,
// 2 Stacker). SavedGame tells whether the mode has a level saved in progress; without one
// the "temp" Classic level and episode become the current ones.
void SelectPlayerMode(TPlayer& player, int32_t rezim);
// The play values go back into the mode's values (saving the player).
void StorePlayerMode(TPlayer& player, int32_t rezim);
// The mode's saved level.
TSavedLevel& SavedLevelOf(TPlayer& player, int32_t rezim);
// A new game of the mode: its level, episode, score, gold, previous values, powers,
// amulets and high-score flag at 0 or empty, and its saved level dropped; in Classic also
// the mosaic of the episode maps. The play values follow.
void ResetModeProgress(TPlayer& player, int32_t rezim);

}  // namespace zv
