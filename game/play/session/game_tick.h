// The play loop: the rules' part of starting a level, the per-frame game tick on a given
// time, the mouse clicks on the game screen, and losing a level.
#pragma once

#include <cstdint>

#include "game/play/session/play_session.h"

namespace zv {

// The rules' part of starting a loaded level at `now`: the game state 1, the level mode's
// scroll (0, or -2660 in Stacker), the zone statuses, the free regions and the frags beside
// the level, the drop section open, the amulets applied, the timers started, the tray empty.
// The shell adds pictures, music and the interface around it.
void BeginPlay(TPlaySession& s, int32_t now);

// The scroll of a Stacker level at start.
inline constexpr int32_t kStackerStartY = -2660;

// GameTick: the per-frame update while playing (and on the completed-level screen, for the
// falling parts). `now` is the frame tick; nothing here reads a clock.
void GameTick(TPlaySession& s, int32_t now);

// Moves the pieces in state 4 toward their targets; a finished move applies ArriveAction.
void MoveFishkas(TPlaySession& s, int32_t now);

// BoardClick: a click on the game screen at the mouse position, left (0) or right (1);
// bit 0 of shift turns the held piece backwards on a right click.
void BoardClick(TPlaySession& s, int32_t button, int32_t shift);

// LevelLose: ends the level as lost ("WGameOver", or "WBonusLevelFailed" in a bonus level).
void LevelLose(TPlaySession& s);

}  // namespace zv
