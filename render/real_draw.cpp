// The alpha draw at fractional positions: its clip and the per-pixel way of drawing it, the
// definition the fast way (real_draw_fused.cpp) reproduces.
#include "render/real_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zv::blend {

std::optional<TRealDraw> PlanRealDraw(const TSurface& s, TSurface& d, double x, double y,
                                      const std::optional<TRect>& rect, int alpha) {
  int64_t X0 = static_cast<int64_t>(std::trunc(x)), Y0 = static_cast<int64_t>(std::trunc(y));
  double fx = x - static_cast<double>(X0), fy = y - static_cast<double>(Y0);
  int64_t L = 0, T = 0, R = s.Width - 1, B = s.Height - 1;
  if (rect) {
    L = rect->Left;
    T = rect->Top;
    R = rect->Right;
    B = rect->Bottom;
  }
  // A negative x starts at destination column 0 and skips the cut source columns, with a positive
  // fraction: x = -2.3 gives L += 2 and fx = 0.7.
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
    // Without a rect, an overhang past the destination's edge pulls R or B in: width 10 at X0 95
    // on a 100-wide destination gives R = 4.
    if (X0 + s.Width - 1 > d.Width - 1) R += d.Width - X0 - s.Width;
    if (Y0 + s.Height - 1 > d.Height - 1) B += d.Height - Y0 - s.Height;
  }
  TRealDraw job;
  job.Source = &s;
  job.Dest = &d;
  job.Alpha = alpha;
  // Each weight is 255 times a product of fractions, truncated, so the four add to at most 255; x
  // = 3.25, y = 0.5 gives 31, 95, 31, 95.
  job.W[0] = static_cast<int>(255 * fx * fy);
  job.W[1] = static_cast<int>(255 * (1 - fx) * fy);
  job.W[2] = static_cast<int>(255 * fx * (1 - fy));
  job.W[3] = static_cast<int>(255 * (1 - fx) * (1 - fy));
  // Columns L..R-1 and rows T..B-1 (exclusive here), kept where the sample itself lies in the
  // source and its destination pixel in the destination.
  job.C0 = std::max<int64_t>({L, 0, L - X0});
  // In the example above (L 0), C1 = min(4, 10, 5) = 4: source columns 0..3 land on destination
  // columns 95..98.
  job.C1 = std::min<int64_t>({R, s.Width, L + d.Width - X0});
  job.R0 = std::max<int64_t>({T, 0, T - Y0});
  job.R1 = std::min<int64_t>({B, s.Height, T + d.Height - Y0});
  if (job.C1 <= job.C0 || job.R1 <= job.R0) return std::nullopt;
  job.DestX = X0 + job.C0 - L;
  job.DestY = Y0 + job.R0 - T;
  return job;
}

namespace {

struct TSample {
  int alpha;
  uint32_t pixel;  // 32 bits: bytes 0..2; 16 bits: the pixel value
};

}  // namespace

void DrawRealPlain(const TRealDraw& job, const TAlphaParams& p, bool is16) {
  const TSurface& s = *job.Source;
  TSurface& d = *job.Dest;
  const int bpp = is16 ? 2 : 4;
  const int w1 = job.W[0], w2 = job.W[1], w3 = job.W[2], w4 = job.W[3];
  auto sample = [&](int64_t c, int64_t r) -> TSample {
    // Neighbours outside the source are transparent black, so the last column and row mix with
    // zeros.
    if (c < 0 || r < 0 || c >= s.Width || r >= s.Height) return {0, 0};
    const uint8_t* px = s.Bits() + static_cast<size_t>(r) * s.Pitch + static_cast<size_t>(c) * bpp;
    uint32_t v = 0;
    std::memcpy(&v, px, static_cast<size_t>(bpp));
    return {s.Alpha[static_cast<size_t>(r) * s.AlphaPitch + static_cast<size_t>(c)], v};
  };
  for (int64_t r = job.R0; r < job.R1; ++r) {
    uint8_t* drow = d.Bits() + static_cast<size_t>(job.DestY + r - job.R0) * d.Pitch;
    for (int64_t c = job.C0; c < job.C1; ++c) {
      const TSample s1 = sample(c, r), s2 = sample(c + 1, r), s3 = sample(c, r + 1), s4 = sample(c + 1, r + 1);
      // A zero mixed alpha leaves the destination pixel untouched.
      const int A = (w1 * s1.alpha + w2 * s2.alpha + w3 * s3.alpha + w4 * s4.alpha) >> 8;
      if (A == 0) continue;
      uint8_t* dp = drow + static_cast<size_t>(job.DestX + c - job.C0) * bpp;
      if (is16) {
        uint32_t sv = 0;
        for (int m = 0; m < 3; ++m) {
          const uint32_t M = p.Masks[m];
          const uint32_t sum = w1 * (s1.pixel & M) + w2 * (s2.pixel & M) + w3 * (s3.pixel & M) + w4 * (s4.pixel & M);
          // Shifting each masked sum down by its shift plus 8 and back divides by 256 without
          // spilling into the next field: four greens of 63 with weights summing to 255 give
          // 514080 >> 13 = 62.
          sv |= ((sum >> (p.Shifts[m] + 8)) << p.Shifts[m]) & M;
        }
        if (A == 255 && p.Copy) {
          const auto v = static_cast<uint16_t>(sv);
          std::memcpy(dp, &v, 2);
        } else {
          BlendPixel16(dp, static_cast<uint16_t>(sv), (A * job.Alpha) >> 8, p);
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
          // At call alpha 255 the mixed alpha is used unscaled; (200 * 255) >> 8 would give 199.
          BlendPixel32(dp, sv, job.Alpha == 255 ? A : (A * job.Alpha) >> 8, p);
        }
      }
    }
  }
}

void PrefetchDrawArea(const TSurface& d, int bpp, double x, double y, int w, int h) {
  const uint8_t* bits = d.Bits();
  // Negated comparisons make a NaN position return too; otherwise the area must overlap the
  // surface.
  if (bits == nullptr || !(x > -w) || !(y > -h) || !(x < d.Width) || !(y < d.Height)) return;
  const int64_t x0 = std::max<int64_t>(0, static_cast<int64_t>(x));
  const int64_t x1 = std::min<int64_t>(d.Width - 1, static_cast<int64_t>(x) + w);
  const int64_t y0 = std::max<int64_t>(0, static_cast<int64_t>(y));
  const int64_t y1 = std::min<int64_t>({d.Height - 1, static_cast<int64_t>(y) + h, y0 + 63});
  for (int64_t r = y0; r <= y1; ++r) {
    const uint8_t* row = bits + static_cast<size_t>(r) * d.Pitch;
    // One prefetch per 64 bytes from the first column, plus one at the last column so the row's
    // end is fetched; 1, 3 ask for a write with high locality.
    for (int64_t c = x0 * bpp; c <= x1 * bpp; c += 64) __builtin_prefetch(row + c, 1, 3);
    __builtin_prefetch(row + x1 * bpp, 1, 3);
  }
}

}  // namespace zv::blend
