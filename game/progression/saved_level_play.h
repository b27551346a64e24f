// A level saved in progress: what of the board goes into the player record when the player
// saves during play, and how a saved level is rebuilt on the level read from its file.
// Saved data is checked as it is used: pieces of unknown types, frags off the board or
// outside the level, and frags another piece already covers are skipped.
#pragma once

#include <string>

#include "game/levels/saved_level.h"
#include "game/play/session/play_session.h"

namespace zv {

// The board as it is now: Classic the frags shadow pieces added, the pieces lying on the
// board and the zones complete; Stacker the zones still resting and not complete, and the
// pieces lying on the board.
TSavedLevel CaptureSavedLevel(const TPlaySession& s, const std::string& levelFile);

// Before the level starts: the board's frags and zones from the saved level (Classic: the
// frags added by shadow pieces become zones again, one per connected group; Stacker: the
// saved zones replace the file's, the creature stays).
void RestoreSavedBoard(TPlaySession& s, const TSavedLevel& saved);

// After the level started: the saved pieces lie on the board again, and the zones they
// complete count as complete and already paid. Returns the number of pieces put back.
int32_t RestoreSavedPieces(TPlaySession& s, const TSavedLevel& saved);

}  // namespace zv
