// The conveyor tray: new pieces and the crowding weights that choose them (AddFishka), the
// conveyor that slides them left and the full-tray loss, taking a piece from the tray
// (GetFishka, TakeFishka) and returning the held piece into it (PutFishkaBackInSteck).
#pragma once

#include <cstdint>

#include "core/lists.h"
#include "game/play/session/play_session.h"

namespace zv {

// The crowding factor for a count of waiting pieces of one base type: 0 or 1 → 1.0,
// 2 → 0.9, 3 → 0.7, 4 → 0.5, 5 or more → 0.3.
double CrowdFactor(int32_t count);

// CurrentWeights for the next piece: the level's weights (one per fishka type; missing
// entries 0, negative ones 0) scaled by how many non-shadow pieces of each base type wait in
// the tray. A waiting piece's base type is found by turning it until a type with weight;
// when none of its rotations has weight it counts nowhere. Counts go to *counts when given.
TIntegers CrowdedWeights(const TFishkaTypes& types, const TIntegers& weights,
                         const TFishkas& pieces, const TIntegers& stack, TIntegers* counts);

// The tray's fill: the sum of (Width + 5) over the pieces in the tray left of 800, divided
// by 8; and the factor of the adding period it gives (0.3 below 40, 1.0 to 69, 1.5 from 70).
int32_t TrayFill(const TFishkas& pieces);
double AddPeriodFactorFor(int32_t fill);

// AddFishka: creates the next piece at the right end of the tray. Nothing happens when the
// level names no piece type with a weight. Returns the new piece's index, or -1.
int32_t AddFishka(TPlaySession& s);

// "More": adds a piece and runs the conveyor faster (TrackSpeed + kMoreSpeedBoost) until the
// new piece can have ridden the whole tray, so that the pieces it brings come in at once
// instead of queueing beyond the screen's edge. Returns the new piece's index, or -1.
inline constexpr int32_t kMoreSpeedBoost = 200;  // pixels a second
int32_t AddFishkaFast(TPlaySession& s, int32_t now);

// The pieces of the tray the player sees, from the left: those left of kTrayVisibleX.
size_t VisibleTrayPieces(TPlaySession& s);

// The conveyor step of the game tick: slides the tray's pieces left by TrackSpeed × the time
// since the last tick, and sets or clears NearLose (not in a bonus level).
void ConveyorTick(TPlaySession& s, int32_t now);
// The full-tray check of the game tick, while NearLose: loses the level after TimerLose ms.
void FullTrayCheck(TPlaySession& s, int32_t now);

// GetFishka: the tray piece under the mouse, or -1.
int32_t GetFishka(TPlaySession& s);
// TakeFishka: lifts a tray piece (index, or -1 for the one under the mouse) onto the mouse.
// False when there is nothing to take (no such piece, not in the tray, or burning).
bool TakeFishka(TPlaySession& s, int32_t index);
// PutFishkaBackInSteck: returns the held piece into the tray near the mouse. False when the
// tray has no room (the piece stays held, turned back as it was taken). A failure inside
// raises "Exception error in TKelGameEngine.PutFishkaBackInSteck!".
bool PutFishkaBackInSteck(TPlaySession& s);

// Whether the tray's gaps together are wide enough to take the piece back (lying down when it
// is taller than the tray); an empty tray always is.
bool TrayHasRoomFor(const TPlaySession& s, const TFishka& f);

// The x a piece in the tray is at or is moving to.
double TrayRestingX(const TFishka& f);

}  // namespace zv
