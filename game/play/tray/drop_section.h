// The drop section: a bin on the left of the board. A piece dropped into it is gone and the
// bin stays closed for a while (shorter with the Earth amulets); with "Earth3" or "Earth4"
// the dropped piece can be taken back, and "Earth4" turns it into or out of a shadow piece.
#pragma once

#include <cstdint>

#include "game/play/session/play_session.h"

namespace zv {

// Time between a drop and the bin's closing picture and sound.
inline constexpr int32_t kDropCloseDelay = 400;

// PutOnDropPlase: drops the held piece into the open bin. False when nothing is held or the
// bin is closed.
bool PutOnDropPlase(TPlaySession& s);

// DropSectionTick: shows the closed bin once its 400 ms have passed, and reopens it when
// (1 + Earth / 100) × the time it has been closed exceeds DropSection.
void DropSectionTick(TPlaySession& s, int32_t now);

// TakeFromDropPlase: with "Earth3" or "Earth4", a new piece like the dropped one becomes the
// held piece. False when that is not possible (bin open, nothing held back, no amulet).
bool TakeFromDropPlase(TPlaySession& s);

}  // namespace zv
