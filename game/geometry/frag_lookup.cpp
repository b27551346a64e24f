// The board point to frag lookup.
#include "game/geometry/frag_lookup.h"

#include <cmath>
#include <cstdlib>

namespace zv {

namespace {

// For the built grid each frag lies inside its 35-pixel cell and its first corner is a cell
// corner, so no point inside it is 36 or more pixels from that corner in x or y; this test only
// skips frags that cannot hold the point.
constexpr int32_t kNearCorner = 36;

// Even-odd rule: counts the edges crossed by a ray running left from (px, py) and reports inside
// on an odd count.
bool InsidePolygon(const TGeometry& g, const TFrag& f, int cornerCount, int32_t px, int32_t py) {
  int crossings = 0;
  for (int i = 0; i < cornerCount; ++i) {
    const int j = (i + 1) % cornerCount;
    const TOnePoint& a = g.Points[f.Corners[i]];
    const TOnePoint& b = g.Points[f.Corners[j]];
    if (a.Y == b.Y) continue;
    const int32_t numerator = py == a.Y ? -1 : py - a.Y;
    int32_t denominator = b.Y - a.Y;
    if (py == b.Y) denominator += 1;
    if (denominator == 0) continue;
    // Example: edge from (35, 0) to (17, 17) with py = 10 gives t = 10/17 ≈ 0.59 and round(0.59 ×
    // -18) = -11, so the edge counts when px - 35 < -11, that is px < 24.
    const double t = static_cast<double>(numerator) / denominator;
    if (t < 0 || t > 1) continue;
    // Rounding half to even, as the game's rounding does.
    if (px - a.X < std::nearbyint(t * (b.X - a.X))) ++crossings;
  }
  return crossings % 2 == 1;
}

}  // namespace

// Scans frags in number order and returns the first hit, so overlapping frags resolve to the lower
// number.
int32_t FragAtBoardPoint(const TGeometry& g, int32_t px, int32_t py) {
  if (g.FragTypes.empty()) return -1;
  const int cornerCount = g.FragTypes[0].CornerCount;
  if (cornerCount < 1 || cornerCount > kMaxFragCorners) return -1;
  for (size_t n = 0; n < g.Frags.size(); ++n) {
    const TFrag& f = g.Frags[n];
    bool inTable = true;
    // A frag whose corner indices run past the point table is skipped rather than read.
    for (int i = 0; i < cornerCount; ++i) inTable = inTable && f.Corners[i] < g.Points.size();
    if (!inTable) continue;
    const TOnePoint& first = g.Points[f.Corners[0]];
    if (std::abs(first.X - px) >= kNearCorner || std::abs(first.Y - py) >= kNearCorner) continue;
    if (InsidePolygon(g, f, cornerCount, px, py)) return static_cast<int32_t>(n);
  }
  return -1;
}

}  // namespace zv
