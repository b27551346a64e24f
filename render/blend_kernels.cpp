// The plain per-pixel formulas of the drawing operations: the definition of what every faster
// path must reproduce byte for byte.
#include <cstring>

#include "render/blend_kernels.h"

namespace zv::blend {

namespace {

// memcpy reads and writes a 16-bit pixel at any alignment, in native byte order.
inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Store16(uint8_t* p, uint32_t v) {
  const auto w = static_cast<uint16_t>(v);
  std::memcpy(p, &w, 2);
}

// c + floor((s - c) tint / 256): the shift of a negative product rounds towards minus infinity.
inline int Tinted(int s, int c, int tint) { return c + (((s - c) * tint) >> 8); }

}  // namespace

TAlphaParams MakeAlphaParams(const TPixelFormat& f, int alpha, uint32_t color, int tint) {
  TAlphaParams p;
  p.Alpha = alpha;
  p.Tint = tint;
  // Copy lets the row functions write fully opaque pixels straight through; the blend path would
  // weigh them at (255*255)>>8 = 254.
  p.Copy = alpha == 255 && tint == 0;
  const TColorBytes c = ColorBytes32(color);
  for (int k = 0; k < 3; ++k) p.Color32[k] = c.b[k];
  p.Color16 = ColorToPixel16(color, f);
  p.Masks[0] = f.RedMask;
  p.Masks[1] = f.GreenMask;
  p.Masks[2] = f.BlueMask;
  p.Shifts[0] = f.RedShift;
  p.Shifts[1] = f.GreenShift;
  p.Shifts[2] = f.BlueShift;
  return p;
}

void BlendPixel32(uint8_t* d, const uint8_t s[3], int ap, const TAlphaParams& p) {
  for (int k = 0; k < 3; ++k) {
    // With source 100, colour 200 and tint 128: 200 + ((-100*128)>>8) = 150.
    const int t = p.Tint ? Tinted(s[k], p.Color32[k], p.Tint) : s[k];
    // The weights sum to 255 but divide by 256, so results lean slightly dark: ap 128, t 200, d
    // 100 gives (25600 + 12700)>>8 = 149.
    d[k] = static_cast<uint8_t>((ap * t + (255 - ap) * d[k]) >> 8);
  }
}

void BlendPixel16(uint8_t* d, uint16_t s, int ap, const TAlphaParams& p) {
  if (ap == 0) return;
  uint32_t t = s;
  // A tint of 0 or 255 leaves the source as it is.
  if (p.Tint != 0 && p.Tint != 255) {
    t = 0;
    for (int m = 0; m < 3; ++m) {
      const int cm = static_cast<int>(p.Color16 & p.Masks[m]);
      t |= static_cast<uint32_t>(Tinted(static_cast<int>(s & p.Masks[m]), cm, p.Tint)) & p.Masks[m];
    }
  }
  const uint32_t dv = Load16(d);
  uint32_t out = 0;
  for (int m = 0; m < 3; ++m) {
    const uint32_t M = p.Masks[m];
    // Each channel is weighted in place inside the 32-bit value; the mask after the shift keeps
    // only this channel's bits.
    out += ((((dv & M) * static_cast<uint32_t>(255 - ap)) + ((t & M) * static_cast<uint32_t>(ap))) >> 8) & M;
  }
  Store16(d, out);
}

void AlphaRow32Plain(uint8_t* d, const uint8_t* s, const uint8_t* a, int n, const TAlphaParams& p) {
  for (int i = 0; i < n; ++i, d += 4, s += 4) {
    const int A = a[i];
    if (A == 0) continue;
    if (A == 255 && p.Copy) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      continue;
    }
    // Pixel alpha and global alpha combine: A 128 with Alpha 255 gives 127.
    BlendPixel32(d, s, (A * p.Alpha) >> 8, p);
  }
}

void AlphaRow16(uint8_t* d, const uint8_t* s, const uint8_t* a, int n, const TAlphaParams& p) {
  for (int i = 0; i < n; ++i, d += 2, s += 2) {
    const int A = a[i];
    if (A == 0) continue;
    if (A == 255 && p.Copy) {
      d[0] = s[0];
      d[1] = s[1];
      continue;
    }
    BlendPixel16(d, Load16(s), (A * p.Alpha) >> 8, p);
  }
}

void AddRow32Plain(uint8_t* d, const uint8_t* a, const uint8_t* b, int n) {
  for (int i = 0; i < n * 4; ++i) {
    const int v = a[i] + b[i];
    // All four bytes are added, the fourth one too, each clipped at 255.
    d[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
}

void AddRow16(uint8_t* d, const uint8_t* a, const uint8_t* b, int n, const uint32_t masks[3]) {
  for (int i = 0; i < n; ++i) {
    const uint32_t av = Load16(a + 2 * i), bv = Load16(b + 2 * i);
    uint32_t out = 0;
    for (int m = 0; m < 3; ++m) {
      const uint32_t v = (av & masks[m]) + (bv & masks[m]);
      // Channel sums stay in place, so a sum above the mask has overflowed: a 565 red of 0xF000 +
      // 0x1000 = 0x10000 becomes 0xF800.
      out |= v > masks[m] ? masks[m] : v;
    }
    Store16(d + 2 * i, out);
  }
}

void ColorRow32Plain(uint8_t* d, int n, int alpha, const uint8_t color[3]) {
  for (int i = 0; i < n; ++i, d += 4)
    for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((color[k] * alpha + (255 - alpha) * d[k]) >> 8);
}

void ColorRow16(uint8_t* d, int n, int alpha, const uint32_t masks[3]) {
  for (int i = 0; i < n; ++i, d += 2) {
    const uint32_t v = Load16(d);
    uint32_t out = 0;
    // Each channel is only scaled by (255 - alpha)/256 towards black, so alpha 255 gives black.
    for (int m = 0; m < 3; ++m) out += (((v & masks[m]) * static_cast<uint32_t>(255 - alpha)) >> 8) & masks[m];
    Store16(d, out);
  }
}

}  // namespace zv::blend
