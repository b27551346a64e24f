// Pausing play: while the game menu or another screen stands over a level, play time stops.
// When play goes on, every point in time the level keeps (the conveyor's last tick, the
// full-tray timer, the next piece, the drop section, falls, burns, moves, sparkles, the
// bonus level's clock) moves on by the time the pause lasted, so that nothing jumps: the
// conveyor does not race, a full tray is not lost at once, no burst of pieces arrives.
#pragma once

#include <cstdint>

#include "game/play/session/play_session.h"

namespace zv {

// Moves every time the level keeps on by `pausedMs` (above 0; otherwise nothing changes).
// Times that mean "not set" (0 or -1, as each field has it) stay as they are.
void ShiftPlayTimes(TPlaySession& s, int32_t pausedMs);

}  // namespace zv
