// Frag and half-cell geometry of a 35-pixel board cell (see cell_shapes.h).
#include "tools/artgen/drawing/cell_shapes.h"

#include <algorithm>
#include <cmath>

namespace zv::artgen {

namespace {
constexpr double kC = kCell;
// kMid is 17.5, the cell's centre on both axes.
constexpr double kMid = kCell / 2.0;
// The cell's corners in the order top-left, top-right, bottom-right, bottom-left.
constexpr double kCornerX[4] = {0, kC, kC, 0};
constexpr double kCornerY[4] = {0, 0, kC, kC};
}  // namespace

// Joins corner kind&3, the next corner clockwise and the centre. Kind 1 gives top-right,
// bottom-right, centre, which is the right frag. Kinds wrap modulo 4.
void FragPath(cairo_t* cr, double ox, double oy, int kind) {
  const int a = kind & 3, b = (kind + 1) & 3;
  cairo_move_to(cr, ox + kCornerX[a], oy + kCornerY[a]);
  cairo_line_to(cr, ox + kCornerX[b], oy + kCornerY[b]);
  cairo_line_to(cr, ox + kMid, oy + kMid);
  cairo_close_path(cr);
}

// Walks three consecutive corners clockwise from half&3, so half 4 wraps to 0 and gives top-left,
// top-right, bottom-right.
void HalfCellPath(cairo_t* cr, double ox, double oy, int half) {
  // half 1 (right+bottom) spans the corners top-right, bottom-right, bottom-left, and so on.
  const int first = half & 3;
  for (int i = 0; i < 3; ++i) {
    const int c = (first + i) & 3;
    if (i == 0) cairo_move_to(cr, ox + kCornerX[c], oy + kCornerY[c]);
    else cairo_line_to(cr, ox + kCornerX[c], oy + kCornerY[c]);
  }
  cairo_close_path(cr);
}

bool InFrag(double x, double y, int kind) {
  switch (kind & 3) {
    // Top frag: above both diagonals. Points on a diagonal pass in both neighbouring frags.
    case 0: return y <= x && y <= kC - x;
    case 1: return x >= y && x >= kC - y;
    case 2: return y >= x && y >= kC - x;
    default: return x <= y && x <= kC - y;
  }
}

// px and py are relative to the cell. The 16 samples sit at the centres of a 4 x 4 sub-grid, so
// coverage steps by 1/16.
double FragCoverage(int px, int py, int kind) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx)
      if (InFrag(px + (sx + 0.5) / 4, py + (sy + 0.5) / 4, kind)) ++inside;
  return inside / 16.0;
}

// For example, kind 1 (right) at x = 30 gives 5.
double OuterEdgeDistance(double x, double y, int kind) {
  switch (kind & 3) {
    case 0: return y;
    case 1: return kC - x;
    case 2: return kC - y;
    default: return x;
  }
}

double DiagonalDistance(double x, double y) {
  // The terms are distances to the lines y = x and x + y = 35; (10, 10) lies on the first and
  // gives 0.
  return std::min(std::fabs(x - y), std::fabs(x + y - kC)) / std::sqrt(2.0);
}

void FragCentre(int kind, double& x, double& y) {
  // The centres lie close to halfway between the cell centre and each side (17.5 ± 8.75).
  static const double cx[4] = {17, 26, 17, 9}, cy[4] = {9, 17, 26, 17};
  x = cx[kind & 3];
  y = cy[kind & 3];
}

}  // namespace zv::artgen
