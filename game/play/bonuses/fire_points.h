// The fire points of a burning piece: where its fires (the element effects the rules attach
// to it) stand on it.
#pragma once

#include "game/play/session/play_session.h"

namespace zv {

// Fills BurnPoints (offsets from the piece's top-left corner) and ElementEffects of a burning
// piece: a fire at the middle of every other frag of its shape, at most one per element-effect
// slot, spread from left to right. A piece that is not burning has none. Made again whenever
// the burning piece changes its shape (turned in the hand).
void PlaceFirePoints(const TPlaySession& s, TFishka& f);

}  // namespace zv
