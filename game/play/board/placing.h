// The held piece and the board: following the mouse, turning (TurnHeld), putting it on the
// level (PutFishkaOnLevel), taking a piece back from the board (TakeBack) and removing a
// piece from the game (DelFishka).
#pragma once

#include <cstdint>

#include "game/play/session/play_session.h"

namespace zv {

// Puts a piece's top-left corner at the mouse position minus half its size.
void FollowMouse(TPlaySession& s, TFishka& f);
// The mouse moved: the held piece follows it and its fit is tested again.
void MoveMouse(TPlaySession& s, TPoint screen);
// Recomputes Fits, Placement and the snapped position for the held piece where it hangs
// (the board, the shadow test for a shadow piece, the falling zones in a bonus level).
void RefreshHeldFit(TPlaySession& s);

// TurnHeld: the held piece takes its next rotation (or the previous one), with the new
// picture's size, centred on the mouse. False when nothing is held or the chain is broken.
bool TurnHeld(TPlaySession& s, bool backwards);

// PutFishkaOnLevel: puts the held piece on the board where it fits; false when it does not.
// Errors log "Error PutFishkaOnLevel".
bool PutFishkaOnLevel(TPlaySession& s);

// The put-down score of a piece type: FishkaScore by its frag count as score and
// BigFishkaBonus by its frag count as gold (nothing for a count the tables lack).
void PayPutDownScore(TPlaySession& s, TFishka& f);

// TakeBack: lifts the piece lying on the board under the mouse. False when there is none.
bool TakeBack(TPlaySession& s);

// DelFishka: removes a piece from the game; every reference to a later piece moves down by
// one, references to the removed piece are dropped. Errors log "Error DelFishka".
void DelFishka(TPlaySession& s, int32_t index);

}  // namespace zv
