// Where a burning piece burns.
#include "game/play/bonuses/fire_points.h"

#include <algorithm>

namespace zv {

void PlaceFirePoints(const TPlaySession& s, TFishka& f) {
  f.BurnPoints.clear();
  f.ElementEffects = {};
  const TFishkaType* type = FishkaTypeAt(s, f.FishkaType);
  if (!f.Burning || type == nullptr) return;
  // The middles of the frags, from left to right (top to bottom where they stand in a column).
  TPoints middles;
  for (int32_t i = 0; i < type->FragsCount && static_cast<size_t>(i) < type->Frags.size(); ++i) {
    const TFishkaFrag& frag = type->Frags[static_cast<size_t>(i)];
    const int32_t corners = std::clamp<int32_t>(frag.CornerCount, 0, kMaxFishkaFragCorners);
    if (corners == 0) continue;
    int32_t x = 0, y = 0;
    for (int32_t c = 0; c < corners; ++c) {
      x += frag.Corners[static_cast<size_t>(c)].X;
      y += frag.Corners[static_cast<size_t>(c)].Y;
    }
    middles.push_back({x / corners, y / corners});
  }
  std::stable_sort(middles.begin(), middles.end(),
                   [](const TPoint& a, const TPoint& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
  // One fire for every two frags, at most one per element-effect slot, evenly spread.
  const size_t count = std::min<size_t>((middles.size() + 1) / 2, kElementEffectSlots);
  for (size_t k = 0; k < count; ++k) {
    f.BurnPoints.push_back(middles[(2 * k + 1) * middles.size() / (2 * count)]);
    f.ElementEffects[k] = true;
  }
}

}  // namespace zv
