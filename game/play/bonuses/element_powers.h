// The element powers of the buttons left of the board: Fire destroys and burns tray pieces
// (CollapsStack), Air gives tray pieces bonus gems, Water lets a rain of new pieces fill the
// small free regions. Each spends one of its counter and only acts when its counter is
// above 0 and its effect is not running; the owned amulets strengthen them.
#pragma once

#include <cstdint>

#include "game/play/session/play_session.h"

namespace zv {

// How long a burning piece burns before it is gone.
inline constexpr int32_t kBurnTime = 26000;
// How long a rain piece falls onto its region.
inline constexpr int32_t kRainFallTime = 500;

// The element button clicked (1 Fire, 2 Water, 3 Air). False when the power did nothing.
bool UseElementPower(TPlaySession& s, int32_t element);

// UseFire: 3 + the Power of "Fire1" and "Fire2" tray pieces destroyed (the biggest first with
// "Fire3"), then the Power of "Fire4" of the others set burning.
bool UseFire(TPlaySession& s);
// UseAir: 3 + the Power of "Air1" and "Air2" tray pieces without a gem get one (a big one
// with the chance BigBonusChance percent).
bool UseAir(TPlaySession& s);
// UseWater: 3 + the Power of "Water1" and "Water2" (+ 3 with "Water4") visible free regions of
// exactly 2 frags, then of 4, get a new piece of that size falling onto them.
bool UseWater(TPlaySession& s);

// CollapsStack: destroys up to `count` eligible tray pieces (not burning, left of the tray's
// entry), the largest first when `biggestFirst`, else at random, then sets up to `burnCount`
// other tray pieces (not burning, without element effects, not shadow pieces) burning. Every
// choice is made among the pieces still eligible, so it ends when none is left. Errors are
// logged as "Error CollapsStack" with a beep, and play goes on.
void CollapsStack(TPlaySession& s, int32_t count, int32_t burnCount, bool biggestFirst);

}  // namespace zv
