// The bump layer's two operations, clipped to the layer on every side.
#include "ui/drawing/bump_map.h"

#include <algorithm>

namespace zv {

namespace {

// The part of a w x h block placed at (x, y) that lies inside the layer, as a range of block
// columns [c0, c1) and rows [r0, r1). Empty ranges when nothing overlaps.
struct TSpan {
  int64_t c0, c1, r0, r1;
};
TSpan Overlap(const TBumpMap& layer, int64_t w, int64_t h, int64_t x, int64_t y) {
  TSpan s;
  s.c0 = std::max<int64_t>(0, -x);
  s.r0 = std::max<int64_t>(0, -y);
  s.c1 = std::min<int64_t>(w, int64_t{layer.Width} - x);
  s.r1 = std::min<int64_t>(h, int64_t{layer.Height} - y);
  return s;
}

}  // namespace

TBumpMap TBumpMap::Make(std::string name, int32_t width, int32_t height) {
  TBumpMap map;
  map.Name = std::move(name);
  if (width > 0 && height > 0) {
    map.Width = width;
    map.Height = height;
    map.Cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 2, 0);
  }
  return map;
}

void CopyBumpMap(TBumpMap& layer, const TBumpMap& source, int32_t x, int32_t y) {
  if (!layer.Valid() || !source.Valid()) return;
  const TSpan s = Overlap(layer, source.Width, source.Height, x, y);
  for (int64_t r = s.r0; r < s.r1; ++r) {
    for (int64_t c = s.c0; c < s.c1; ++c) {
      const int8_t* from = source.At(static_cast<int32_t>(c), static_cast<int32_t>(r));
      if (from[0] == kBumpTransparent || from[1] == kBumpTransparent) continue;
      int8_t* to = layer.At(static_cast<int32_t>(x + c), static_cast<int32_t>(y + r));
      to[0] = from[0];
      to[1] = from[1];
    }
  }
}

void ClearBumpUnder(TBumpMap& layer, const TSurface& picture, int32_t x, int32_t y) {
  if (!layer.Valid() || picture.Width <= 0 || picture.Height <= 0) return;
  const bool alpha = picture.HasAlphaPlane();
  const TSpan s = Overlap(layer, picture.Width, picture.Height, x, y);
  for (int64_t r = s.r0; r < s.r1; ++r) {
    for (int64_t c = s.c0; c < s.c1; ++c) {
      if (alpha && picture.Alpha[static_cast<size_t>(r) * static_cast<size_t>(picture.Width) +
                                 static_cast<size_t>(c)] <= 10)
        continue;
      int8_t* to = layer.At(static_cast<int32_t>(x + c), static_cast<int32_t>(y + r));
      to[0] = 0;
      to[1] = 0;
    }
  }
}

}  // namespace zv
