// The payouts that play triggers from the bonus tables: bonus gems on put-down pieces, the
// reward of a completed zone, and the element counters they feed; and the amulet values a
// level starts with. (The element powers themselves are not built here.)
#pragma once

#include <cstdint>

#include "core/geometry_types.h"
#include "game/play/session/play_session.h"

namespace zv {

// ApplyAmulets, at level start: Earth = Time of "Earth1" + "Earth2", BonusChance = Time of
// "Air3", BigBonusChance = BigBonusFishka of "Air4", ElementPower = Power of "Water4"
// (each only when owned).
void ApplyAmulets(TPlaySession& s);

// An entry of a bonus table by weighted choice over its weights (read up to the common length
// with `length`), or -1 when the table is empty or every weight is 0.
int32_t ChooseBonusEntry(TPlaySession& s, const TIntegers& weights, size_t length);

// PayBonusGem: the gem of the piece at `index` pays out (a normal gem from FishkaBonus, a
// big one from FishkaBonusBig with its element).
void PayBonusGem(TPlaySession& s, int32_t index);

// A completed zone's reward: a ZonesBonus entry by weight pays its gold (when above 0) with
// its effect at `at`, and adds one to its element there.
void PayZonesBonus(TPlaySession& s, TPoint at);

// AddToIdol: one more of an element (1 Fire, 2 Water, 3 Air; 0 picks one at random) with a
// flying effect from (x, y) to its counter. Other values add nothing. Errors log
// "Error AddToIdol".
void AddToIdol(TPlaySession& s, int32_t x, int32_t y, int32_t element);

}  // namespace zv
