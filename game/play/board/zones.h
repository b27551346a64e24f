// Zones and scoring: the zone statuses of a loaded level (CreateZons), the zone check that
// finds completed zones and pays for them (DefZonsStatus), and score and gold (AddScore).
#pragma once

#include <cstdint>

#include "game/play/session/play_session.h"

namespace zv {

// CreateZons: one status per zone number from 0 to the largest in FragZones, with the
// zone's frags and its bottom frags; the creature's status when the level has one; then
// DefZonsStatus. In a bonus level: ZonesLeft = ZonesCount and one empty zone and status.
// Errors log "Error CreateZons".
void CreateZons(TPlaySession& s);

// DefZonsStatus: counts the free frags of every zone not yet complete, rewards zones
// completed now (Classic) or lets them vanish and the zones above fall (Stacker), plays the
// completion sounds, pays several zones at once, and starts the level's completion when
// every zone is complete. Runs on the playing screen (and the editor's, in Stacker).
// Errors log "Error DefZonsStatus".
void DefZonsStatus(TPlaySession& s);

// AddScore: adds score and gold, each raised by the owned Economy amulets' percent; nothing
// in level-editor test play. Failures raise "Exception error in TKelGameEngine.AddScore!".
void AddScore(TPlaySession& s, int32_t score, int32_t gold);

// The pieces lying on a zone's frags (by FragOwner), each once, in index order.
TIntegers PiecesOnZone(const TPlaySession& s, int32_t zone);

}  // namespace zv
