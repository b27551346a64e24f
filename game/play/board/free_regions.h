// The free regions of the board (BuildLocations): the level's frags with no piece on them,
// split into edge-connected regions by the neighbour table.
#pragma once

#include "game/fishka_model.h"
#include "game/play/session/play_session.h"

namespace zv {

// The free regions of a level: each seed is the first free frag (in `Frags` order) not yet
// in a region, flood-filled over the neighbour table among the free frags.
TLocations FreeRegions(const TGeometry& g, const TLevel& level);

// BuildLocations: recomputes `Locations` and `BiggestLocation` (-1 when there is no free
// frag) and resets `NextHintAt` to now.
void BuildLocations(TPlaySession& s);

}  // namespace zv
