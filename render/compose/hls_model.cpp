// The 240-step hue-lightness-saturation model: forward exactly by its integer formulas,
// back by the usual piecewise-linear hue ramp on the same scale.
#include "render/compose/hls_model.h"

#include <algorithm>

namespace zv {

namespace {

constexpr int kRgbMax = 255;

// num / den rounded to the nearest integer, halves to the even neighbour (num >= 0, den > 0).
int RoundHalfEven(long num, long den) {
  long q = num / den;
  const long twice = 2 * (num % den);
  if (twice > den || (twice == den && (q % 2) != 0)) ++q;
  return static_cast<int>(q);
}

int Clamp240(int v) { return std::clamp(v, 0, kHlsMax); }

// One channel of the back conversion on the 0..240 scale: m1 below, m2 above, ramps of a
// sixth of the circle (40 steps) between them.
int HueRamp(int m1, int m2, int hue) {
  hue = ((hue % kHlsMax) + kHlsMax) % kHlsMax;
  if (hue < kHlsMax / 6) return m1 + ((m2 - m1) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return m2;
  if (hue < kHlsMax * 2 / 3)
    return m1 + ((m2 - m1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return m1;
}

uint8_t ToByte(int v240) {
  return static_cast<uint8_t>(std::clamp((v240 * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax));
}

}  // namespace

THls RgbToHls(uint8_t r, uint8_t g, uint8_t b) {
  const int R = r, G = g, B = b;
  const int mx = std::max({R, G, B});
  const int mn = std::min({R, G, B});
  THls out;
  out.L = Clamp240(RoundHalfEven(long(mx + mn) * kHlsMax + kRgbMax, 2L * kRgbMax));
  if (mx == mn) {
    out.S = 0;
    out.H = kHlsUndefinedHue;
    return out;
  }
  const int d = out.L <= kHlsMax / 2 ? mx + mn : 2 * kRgbMax - mx - mn;
  out.S = Clamp240(RoundHalfEven(long(mx - mn) * kHlsMax + d / 2, d));
  const int e = mx - mn;
  const int rd = ((mx - R) * (kHlsMax / 6) + e / 2) / e;
  const int gd = ((mx - G) * (kHlsMax / 6) + e / 2) / e;
  const int bd = ((mx - B) * (kHlsMax / 6) + e / 2) / e;
  int h;
  if (R == mx)
    h = bd - gd;
  else if (G == mx)
    h = kHlsMax / 3 + rd - bd;
  else
    h = kHlsMax * 2 / 3 + gd - rd;
  if (h < 0) h += kHlsMax;
  if (h > kHlsMax) h -= kHlsMax;
  out.H = h;
  return out;
}

TRgb HlsToRgb(const THls& hls) {
  const int l = Clamp240(hls.L);
  const int s = Clamp240(hls.S);
  if (s == 0) {
    const uint8_t grey = ToByte(l);
    return {grey, grey, grey};
  }
  const int m2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax
                                  : l + s - (l * s + kHlsMax / 2) / kHlsMax;
  const int m1 = 2 * l - m2;
  return {ToByte(HueRamp(m1, m2, hls.H + kHlsMax / 3)), ToByte(HueRamp(m1, m2, hls.H)),
          ToByte(HueRamp(m1, m2, hls.H - kHlsMax / 3))};
}

TRgb ChangeHls(uint8_t r, uint8_t g, uint8_t b, int hue, int saturation, int lightness) {
  if (hue == 0 && saturation == 0 && lightness == 0) return {r, g, b};
  THls c = RgbToHls(r, g, b);
  // Changes come from script text: bring them into range before adding, so no sum overflows.
  c.H = ((c.H + hue % kHlsMax) % kHlsMax + kHlsMax) % kHlsMax;
  c.S = Clamp240(c.S + std::clamp(saturation, -kHlsMax, kHlsMax));
  c.L = Clamp240(c.L + std::clamp(lightness, -kHlsMax, kHlsMax));
  return HlsToRgb(c);
}

}  // namespace zv
