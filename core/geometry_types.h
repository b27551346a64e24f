// The point and rectangle records every subsystem shares (board cells, redraw rectangles,
// widget bounds) and their list types. Plain data; helpers live in core/lists.h.
#pragma once

#include <cstdint>
#include <vector>

namespace zv {

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Edges are inclusive where PointInRect is concerned: Left <= X <= Right, Top <= Y <= Bottom.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

using TPoints = std::vector<TPoint>;
using TRects = std::vector<TRect>;

}  // namespace zv
