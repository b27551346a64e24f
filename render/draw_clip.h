// Cutting a draw to the real bounds of its source and destination: a rectangle of the source
// (inclusive edges) drawn with its top-left corner at (x, y) keeps only the pixels that exist
// in both surfaces. 64-bit arithmetic, so no position or rectangle from data can overflow.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/geometry_types.h"

namespace zv {

struct TClippedDraw {
  int SrcLeft = 0, SrcTop = 0;    // first source pixel
  int DestX = 0, DestY = 0;       // where it lands
  int Width = 0, Height = 0;      // pixels per row, rows
  bool Empty() const { return Width <= 0 || Height <= 0; }
};

// r: source rectangle with inclusive right and bottom, placed so that (r.Left, r.Top) lands on
// (x, y). Keeps source columns 0..srcW-1 and destination columns 0..destW-1 (rows alike).
inline TClippedDraw ClipDraw(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t x,
                             int64_t y, int64_t srcW, int64_t srcH, int64_t destW, int64_t destH) {
  TClippedDraw c;
  if (left < 0) { x -= left; left = 0; }
  if (top < 0) { y -= top; top = 0; }
  if (x < 0) { left -= x; x = 0; }
  if (y < 0) { top -= y; y = 0; }
  right = std::min({right, srcW - 1, left + (destW - 1 - x)});
  bottom = std::min({bottom, srcH - 1, top + (destH - 1 - y)});
  if (right < left || bottom < top || left >= srcW || top >= srcH || x >= destW || y >= destH) return c;
  c.SrcLeft = static_cast<int>(left);
  c.SrcTop = static_cast<int>(top);
  c.DestX = static_cast<int>(x);
  c.DestY = static_cast<int>(y);
  c.Width = static_cast<int>(right - left + 1);
  c.Height = static_cast<int>(bottom - top + 1);
  return c;
}

}  // namespace zv
