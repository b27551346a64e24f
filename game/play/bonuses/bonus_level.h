// Bonus levels: zones shaped like pieces fall from the top of the board at a steady speed;
// the player covers each with pieces before it leaves the bottom (AddRandomZona,
// PutFishkaOnFallinZon, TakeFromFallinZon).
#pragma once

#include <cstdint>

#include "game/play/board/fit_test.h"
#include "game/play/session/play_session.h"

namespace zv {

// A falling zone whose bottom passes this board y has left the board (600 − the board top 92).
inline constexpr int32_t kBonusZoneLostY = 508;
// A new zone keeps at least this distance (pixels, rounded) from every other zone.
inline constexpr int32_t kBonusZoneSpacing = 150;

// AddRandomZona: appends a falling zone shaped like a piece type chosen by ZonesWeights, at a
// random place above the board at least 150 pixels from every other zone; after 100 refused
// places no zone is added. Returns the new zone's index or -1. Errors log
// "Error AddRandomZona".
int32_t AddRandomZona(TPlaySession& s);

// The fit of a piece against the falling zones: the first falling zone where every frag of
// the piece matches a free frag of the zone at its current position. `zone` gets its index.
TFitResult FishkaOnFallingZon(TPlaySession& s, const TFishka& piece, int32_t& zone);

// PutFishkaOnFallinZon: puts the held piece on the falling zone it fits; a covered zone pays
// and counts down ZonesLeft, and at 0 the level is complete. False when it does not fit.
bool PutFishkaOnFallinZon(TPlaySession& s);

// TakeFromFallinZon: lifts the piece under the mouse from a falling zone.
bool TakeFromFallinZon(TPlaySession& s);

// A falling zone left the board: it fades (state 5) and carries its pieces away.
void LoseBonusZone(TPlaySession& s, int32_t zone);

}  // namespace zv
