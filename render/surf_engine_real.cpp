// The alpha draw at fractional positions: each destination pixel mixes four neighbouring source
// pixels with integer weights, so that a picture moves by fractions of a pixel.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/blend_kernels.h"
#include "render/kel_game_exception.h"
#include "render/surf_engine.h"

namespace zv {

namespace {

// Positions beyond this are nowhere near any surface; they are not drawn (and never converted
// to integers they do not fit).
constexpr double kMaxPosition = 1e9;

struct TSample {
  int alpha;
  uint32_t pixel;  // 32 bits: bytes 0..2; 16 bits: the pixel value
};

}  // namespace

void TSurfEngine::DrawWithAlphaChannelInReal(std::string_view source, std::string_view dest, double x,
                                             double y, int alpha, std::optional<TRect> rect,
                                             uint32_t color, int tint) {
  alpha = std::clamp(alpha, 0, 255);
  tint = std::clamp(tint, 0, 255);
  if (alpha == 0) return;
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxPosition || std::fabs(y) > kMaxPosition)
    return;
  int64_t X0 = static_cast<int64_t>(std::trunc(x)), Y0 = static_cast<int64_t>(std::trunc(y));
  double fx = x - static_cast<double>(X0), fy = y - static_cast<double>(Y0);
  TSurface* s = Drawable(source);
  if (!s) return;
  if (!s->HasAlphaPlane()) {
    std::optional<TRect> exclusive = rect;
    if (exclusive) {
      exclusive->Right += 1;
      exclusive->Bottom += 1;
    }
    DrawSurface(source, dest, static_cast<int>(X0), static_cast<int>(Y0), exclusive);
    return;
  }
  TSurface* d = Drawable(dest);
  if (!d) return;
  int64_t L = 0, T = 0, R = s->Width - 1, B = s->Height - 1;
  if (rect) {
    L = rect->Left;
    T = rect->Top;
    R = rect->Right;
    B = rect->Bottom;
  }
  try {
    if (x < 0) {
      L -= X0;
      X0 = 0;
      fx = x - std::trunc(x) + 1;
    }
    if (y < 0) {
      T -= Y0;
      Y0 = 0;
      fy = y - std::trunc(y) + 1;
    }
    if (!rect) {
      if (X0 + s->Width - 1 > d->Width - 1) R += d->Width - X0 - s->Width;
      if (Y0 + s->Height - 1 > d->Height - 1) B += d->Height - Y0 - s->Height;
    }
    const int w1 = static_cast<int>(255 * fx * fy);
    const int w2 = static_cast<int>(255 * (1 - fx) * fy);
    const int w3 = static_cast<int>(255 * fx * (1 - fy));
    const int w4 = static_cast<int>(255 * (1 - fx) * (1 - fy));
    // Columns L..R-1 and rows T..B-1 (exclusive here), kept where the sample itself lies in the
    // source and its destination pixel in the destination. Neighbours outside the source are
    // transparent.
    int64_t c0 = std::max<int64_t>({L, 0, L - X0}), c1 = std::min<int64_t>({R, s->Width, L + d->Width - X0});
    int64_t r0 = std::max<int64_t>({T, 0, T - Y0}), r1 = std::min<int64_t>({B, s->Height, T + d->Height - Y0});
    if (c1 <= c0 || r1 <= r0) return;
    const bool is16 = Format.BitCount == 16;
    const int bpp = Format.BytesPerPixel();
    const blend::TAlphaParams p = blend::MakeAlphaParams(Format, alpha, color, tint);
    auto sample = [&](int64_t c, int64_t r) -> TSample {
      if (c < 0 || r < 0 || c >= s->Width || r >= s->Height) return {0, 0};
      const uint8_t* px = s->Bits() + static_cast<size_t>(r) * s->Pitch + static_cast<size_t>(c) * bpp;
      uint32_t v = 0;
      std::memcpy(&v, px, static_cast<size_t>(is16 ? 2 : 4));
      return {s->Alpha[static_cast<size_t>(r) * s->AlphaPitch + static_cast<size_t>(c)], v};
    };
    for (int64_t r = r0; r < r1; ++r) {
      uint8_t* drow = d->Bits() + static_cast<size_t>(Y0 + r - T) * d->Pitch;
      for (int64_t c = c0; c < c1; ++c) {
        const TSample s1 = sample(c, r), s2 = sample(c + 1, r), s3 = sample(c, r + 1), s4 = sample(c + 1, r + 1);
        const int A = (w1 * s1.alpha + w2 * s2.alpha + w3 * s3.alpha + w4 * s4.alpha) >> 8;
        if (A == 0) continue;
        uint8_t* dp = drow + static_cast<size_t>(X0 + c - L) * bpp;
        if (is16) {
          uint32_t sv = 0;
          for (int m = 0; m < 3; ++m) {
            const uint32_t M = p.Masks[m];
            const uint32_t sum = w1 * (s1.pixel & M) + w2 * (s2.pixel & M) + w3 * (s3.pixel & M) + w4 * (s4.pixel & M);
            sv |= ((sum >> (p.Shifts[m] + 8)) << p.Shifts[m]) & M;
          }
          if (A == 255 && p.Copy) {
            const auto v = static_cast<uint16_t>(sv);
            std::memcpy(dp, &v, 2);
          } else {
            blend::BlendPixel16(dp, static_cast<uint16_t>(sv), (A * alpha) >> 8, p);
          }
        } else {
          uint8_t sv[3];
          for (int k = 0; k < 3; ++k) {
            const int sh = 8 * k;
            sv[k] = static_cast<uint8_t>((w1 * ((s1.pixel >> sh) & 255) + w2 * ((s2.pixel >> sh) & 255) +
                                          w3 * ((s3.pixel >> sh) & 255) + w4 * ((s4.pixel >> sh) & 255)) >> 8);
          }
          if (A == 255 && p.Copy) {
            std::memcpy(dp, sv, 3);
          } else {
            blend::BlendPixel32(dp, sv, alpha == 255 ? A : (A * alpha) >> 8, p);
          }
        }
      }
    }
  } catch (const std::exception&) {
    throw KelException(SurfErrorMessage(
        "DrawWithAlphaChannelInReal.", "  naSource: " + std::string(source) + " naDest: " + std::string(dest) +
                                           " x: " + std::to_string(X0) + " y: " + std::to_string(Y0) +
                                           " Rect (l:" + std::to_string(L) + " t:" + std::to_string(T) +
                                           " r:" + std::to_string(R) + " b:" + std::to_string(B) + ")"));
  }
}

}  // namespace zv
