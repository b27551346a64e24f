// Flood fill of the free frags into regions.
#include "game/play/board/free_regions.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace zv {

// Pass one collects the free level frags in `Frags` order. Pass two grows each unvisited seed into
// a region, breadth-first.
TLocations FreeRegions(const TGeometry& g, const TLevel& level) {
  TLocations regions;
  // free[f]: 1 for a free level frag not yet in a region.
  std::vector<uint8_t> free(kFragCount, 0);
  TIntegers order;
  const size_t n = std::min(level.Frags.size(), level.FragOwner.size());
  for (size_t i = 0; i < n; ++i) {
    const int32_t f = level.Frags[i];
    // A frag number listed twice is collected only once, because `free[f]` is already set.
    if (level.FragOwner[i] != -1 || !IsBoardFrag(f) || free[f]) continue;
    free[f] = 1;
    order.push_back(f);
  }
  for (int32_t seed : order) {
    if (!free[seed]) continue;
    TLocation region;
    free[seed] = 0;
    region.Frags.push_back(seed);
    // `region.Frags` is also the queue. It grows while it is scanned, so an index is used rather
    // than iterators that `push_back` could invalidate.
    for (size_t i = 0; i < region.Frags.size(); ++i)
      for (int32_t next : FragNeighbours(region.Frags[i]))
        if (next >= 0 && free[next]) {
          free[next] = 0;
          region.Frags.push_back(next);
        }
    region.Count = static_cast<int32_t>(region.Frags.size());
    // `TopY` becomes the smallest anchor Y of the region's frags, or 0 when none of them has an
    // anchor.
    region.TopY = INT32_MAX;
    for (int32_t f : region.Frags) {
      TPoint anchor;
      if (FragAnchor(g, f, anchor)) region.TopY = std::min(region.TopY, anchor.Y);
    }
    if (region.TopY == INT32_MAX) region.TopY = 0;
    regions.push_back(std::move(region));
  }
  return regions;
}

void BuildLocations(TPlaySession& s) {
  s.Game.Locations = FreeRegions(s.Geometry, s.Level);
  // Starting from -1 leaves -1 when there are no regions at all.
  s.Play.BiggestLocation = -1;
  for (const TLocation& l : s.Game.Locations)
    s.Play.BiggestLocation = std::max(s.Play.BiggestLocation, l.Count);
  s.Play.NextHintAt = s.Play.Now;
}

}  // namespace zv
