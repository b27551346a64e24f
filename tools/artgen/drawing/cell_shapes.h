// The shapes of a board cell (35 x 35 pixels, cut by its diagonals into four frags: kind 0
// top, 1 right, 2 bottom, 3 left) and of its halves, as paths and as point tests.
#pragma once

#include <cairo.h>

namespace zv::artgen {

constexpr int kCell = 35;

// Half cells, numbered as the free-region highlights and halos name them:
// 1 right+bottom, 2 bottom+left, 3 left+top, 4 top+right.
void FragPath(cairo_t* cr, double ox, double oy, int kind);
void HalfCellPath(cairo_t* cr, double ox, double oy, int half);

// Whether the point (x, y), relative to the cell's top-left corner, lies in the frag.
bool InFrag(double x, double y, int kind);
// Share (0..1) of the pixel (px, py) covered by the frag, by 4 x 4 supersampling.
double FragCoverage(int px, int py, int kind);
// Distance from (x, y) to the frag's outer edge (the cell side it lies on).
double OuterEdgeDistance(double x, double y, int kind);
// Distance from (x, y) to the nearer diagonal of the cell.
double DiagonalDistance(double x, double y);
// Frag centres as the game places sparkles on them.
void FragCentre(int kind, double& x, double& y);

}  // namespace zv::artgen
