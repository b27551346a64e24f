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

void TSurfEngine::DrawSpritesInReal(const TSurface& source, TSurface& dest, std::span<const TSpritePlace> places,
                                    const TRect& clip) {
  if (places.empty() || !Format.Drawable() || !source.HasPixels() || !dest.HasPixels()) return;
  // The batch's own step needs 32-bit pixels, an alpha plane and two surfaces; anything else
  // is drawn place by place.
  const bool batch = Format.BitCount == 32 && UseFastPaths && source.HasAlphaPlane() && &source != &dest;
  const int64_t w = source.Width, h = source.Height;
  std::vector<blend::TWholeDraw> draws;
  std::vector<blend::TAlphaParams> params;
  if (batch) draws.reserve(places.size());
  int32_t lastAlpha = -1, lastTint = -1;
  uint32_t lastColor = 0;
  for (const TSpritePlace& place : places) {
    // The clip of the effects' whole-position draw: the picture loses what lies outside the
    // clip rectangle and its position moves with its left and top edges.
    int64_t x = place.X, y = place.Y;
    int64_t left = 0, top = 0, right = w - 1, bottom = h - 1;
    if (x < clip.Left) {
      left += clip.Left - x;
      x = clip.Left;
    }
    if (y < clip.Top) {
      top += clip.Top - y;
      y = clip.Top;
    }
    if (x + (right - left) > clip.Right) right -= x + (right - left) - clip.Right;
    if (y + (bottom - top) > clip.Bottom) bottom -= y + (bottom - top) - clip.Bottom;
    if (right < left || bottom < top) continue;
    const int alpha = std::clamp(place.Alpha, 0, 255);
    // Left of or above the destination the weights of the draw change: the general draw. The
    // batch keeps the order of the draws, so what it holds is drawn first.
    if (!batch || x < 0 || y < 0) {
      if (!draws.empty()) blend::DrawWholeBatch32(source, dest, draws, params);
      draws.clear();
      const TRect rect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                       static_cast<int32_t>(bottom)};
      DrawWithAlphaChannelInReal(source, dest, static_cast<double>(x), static_cast<double>(y), place.Alpha, rect,
                                 place.Color, place.Tint);
      continue;
    }
    if (alpha == 0) continue;
    // PlanRealDraw at a whole position inside the destination: columns left..right - 1 and
    // rows top..bottom - 1 of the source (each mixes with its lower-right neighbour), cut to
    // the destination.
    const int64_t c1 = std::min<int64_t>({right, w, left + dest.Width - x});
    const int64_t r1 = std::min<int64_t>({bottom, h, top + dest.Height - y});
    if (c1 <= left || r1 <= top) continue;
    const int tint = std::clamp(place.Tint, 0, 255);
    if (alpha != lastAlpha || tint != lastTint || place.Color != lastColor) {
      params.push_back(blend::MakeAlphaParams(Format, alpha, place.Color, tint));
      lastAlpha = alpha;
      lastTint = tint;
      lastColor = place.Color;
    }
    draws.push_back({static_cast<int32_t>(left), static_cast<int32_t>(c1), static_cast<int32_t>(top),
                     static_cast<int32_t>(r1), static_cast<int32_t>(x), static_cast<int32_t>(y),
                     static_cast<int32_t>(params.size() - 1)});
  }
  if (!draws.empty()) blend::DrawWholeBatch32(source, dest, draws, params);
}

}  // namespace zv
