// The part of a picture that falls inside a rectangle, for widgets whose pictures may be larger
// than the widget itself (a grid's cursor bar in a narrow grid): IKelGraphic draws a source
// rectangle of a picture, so a clipped picture is its visible part drawn where that part lies.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/geometry_types.h"
#include "ui/drawing/ui_math.h"

namespace zv {

struct TPicturePart {
  int32_t X = 0;  // where the part's left-top corner goes on the screen
  int32_t Y = 0;
  TRect Source;  // right and bottom inclusive, as IKelGraphic::Draw takes it
};

// A picture of width x height at (x, y), cut to the clip rectangle (right and bottom
// inclusive); nothing when no pixel of it is inside.
inline std::optional<TPicturePart> PicturePartInside(int32_t width, int32_t height, int64_t x, int64_t y,
                                                     const TRect& clip) {
  const int64_t left = std::max<int64_t>(x, clip.Left);
  const int64_t top = std::max<int64_t>(y, clip.Top);
  const int64_t right = std::min<int64_t>(x + width - 1, clip.Right);
  const int64_t bottom = std::min<int64_t>(y + height - 1, clip.Bottom);
  if (width <= 0 || height <= 0 || left > right || top > bottom) return std::nullopt;
  return TPicturePart{Clamp32(left), Clamp32(top),
                      TRect{Clamp32(left - x), Clamp32(top - y), Clamp32(right - x), Clamp32(bottom - y)}};
}

}  // namespace zv
