// The alpha draw at fractional positions: each destination pixel mixes four neighbouring source
// pixels with integer weights, so that a picture moves by fractions of a pixel (real_draw.h
// clips it and draws it).
#include <algorithm>
#include <cmath>

#include "render/blend_kernels.h"
#include "render/real_draw.h"
#include "render/kel_game_exception.h"
#include "render/surf_engine.h"

namespace zv {

namespace {

// Positions beyond this are nowhere near any surface; they are not drawn (and never converted
// to integers they do not fit).
constexpr double kMaxPosition = 1e9;

}  // namespace

void TSurfEngine::DrawWithAlphaChannelInReal(std::string_view source, std::string_view dest, double x,
                                             double y, int alpha, std::optional<TRect> rect,
                                             uint32_t color, int tint) {
  TSurface* s = Drawable(source);
  if (!s) return;
  TSurface* d = Drawable(dest);
  if (!d) return;
  DrawWithAlphaChannelInReal(*s, *d, x, y, alpha, rect, color, tint);
}

void TSurfEngine::DrawWithAlphaChannelInReal(const TSurface& s, TSurface& d, double x, double y, int alpha,
                                             std::optional<TRect> rect, uint32_t color, int tint) {
  alpha = std::clamp(alpha, 0, 255);
  tint = std::clamp(tint, 0, 255);
  if (alpha == 0 || !Format.Drawable() || !s.HasPixels() || !d.HasPixels()) return;
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxPosition || std::fabs(y) > kMaxPosition)
    return;
  const int64_t X0 = static_cast<int64_t>(std::trunc(x)), Y0 = static_cast<int64_t>(std::trunc(y));
  try {
    if (!s.HasAlphaPlane()) {
      std::optional<TRect> exclusive = rect;
      if (exclusive) {
        exclusive->Right += 1;
        exclusive->Bottom += 1;
      }
      DrawSurfaceRecords(s, d, static_cast<int>(X0), static_cast<int>(Y0), exclusive);
      return;
    }
    const std::optional<blend::TRealDraw> job = blend::PlanRealDraw(s, d, x, y, rect, alpha);
    if (!job) return;
    const blend::TAlphaParams p = blend::MakeAlphaParams(Format, alpha, color, tint);
    if (Format.BitCount == 32 && UseFastPaths)
      blend::DrawReal32Fast(*job, p);
    else
      blend::DrawRealPlain(*job, p, Format.BitCount == 16);
  } catch (const std::exception&) {
    std::string where = " Rect";
    if (rect)
      where += " (l:" + std::to_string(rect->Left) + " t:" + std::to_string(rect->Top) +
               " r:" + std::to_string(rect->Right) + " b:" + std::to_string(rect->Bottom) + ")";
    else
      where += " (whole)";
    throw KelException(SurfErrorMessage("DrawWithAlphaChannelInReal.",
                                        "  naSource: " + s.Name + " naDest: " + d.Name +
                                            " x: " + std::to_string(X0) + " y: " + std::to_string(Y0) + where));
  }
}

}  // namespace zv
