// Finding the frag under a board point: used to take a piece back from the board, to place
// the Stacker creature and by the editors.
#pragma once

#include <cstdint>

#include "game/geometry/geometry_tables.h"

namespace zv {

// The first frag, in frag-number order, whose polygon holds the board point (px, py), or -1.
// Only frags whose first corner lies less than 36 pixels from the point in x and in y are
// tested; every polygon is taken with the corner count of frag type 0. An edge counts as
// crossed by the ray to the left when its two y values differ, t = (py - yi) / (yj - yi)
// lies in 0..1 and px - xi < round(t × (xj - xi)); the numerator is -1 when py = yi and the
// denominator grows by 1 when py = yj (so points on a corner's row fall to one side). An
// edge whose adjusted denominator is 0 does not count.
int32_t FragAtBoardPoint(const TGeometry& g, int32_t px, int32_t py);

}  // namespace zv
