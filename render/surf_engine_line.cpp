// Antialiased lines: two pixels per step of the major axis, weighted by the distance of the
// ideal line from each, with integer blending. Row 0 and column 0 are never drawn, and nothing
// beyond column 799 or row 599.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "render/surf_engine.h"

namespace zv {

namespace {

// A line further out than this cannot touch a surface; it is not drawn at all.
constexpr double kMaxCoordinate = 1e6;

double Frac(double v) { return v - std::floor(v); }
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

void TSurfEngine::DrawLine(std::string_view name, uint32_t color, double x1, double y1, double x2,
                           double y2, int alpha) {
  TSurface* s = Drawable(name);
  if (!s) return;
  for (double v : {x1, y1, x2, y2})
    if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return;
  alpha = std::clamp(alpha, 0, 255);
  double dx = x2 - x1, dy = y2 - y1;
  if (dx == 0 && dy == 0) return;
  const bool steep = std::fabs(dx) <= std::fabs(dy);
  if (steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
    std::swap(dx, dy);
  }
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const double g = (y2 - y1) / (x2 - x1);

  const bool is16 = Format.BitCount == 16;
  const int bpp = Format.BytesPerPixel();
  uint8_t c32[3] = {0, 0, 0};
  if (Format.FormatName == "B8G8R8") {
    c32[0] = static_cast<uint8_t>(color >> 16);
    c32[1] = static_cast<uint8_t>(color >> 8);
    c32[2] = static_cast<uint8_t>(color);
  } else if (Format.FormatName == "R8G8B8") {
    c32[0] = static_cast<uint8_t>(color);
    c32[1] = static_cast<uint8_t>(color >> 8);
    c32[2] = static_cast<uint8_t>(color >> 16);
  }
  const uint32_t c16 = ColorToPixel16(color, Format);
  const uint32_t masks[3] = {Format.RedMask, Format.GreenMask, Format.BlueMask};
  const int maxX = std::min(799, s->Width - 1), maxY = std::min(599, s->Height - 1);

  auto plot = [&](int64_t major, int64_t minor, int weight) {
    const int64_t px = steep ? minor : major, py = steep ? major : minor;
    if (px < 1 || px > maxX || py < 1 || py > maxY) return;
    const uint32_t I = static_cast<uint32_t>(std::clamp(weight, 0, 255));
    uint8_t* d = s->Bits() + static_cast<size_t>(py) * s->Pitch + static_cast<size_t>(px) * bpp;
    if (is16) {
      uint16_t v;
      std::memcpy(&v, d, 2);
      uint32_t out = 0;
      for (uint32_t M : masks) {
        if (color == 0)
          out += (((v & M) * (255 - I)) >> 8) & M;
        else
          out += ((((v & M) * (255 - I)) + ((c16 & M) * I)) >> 8) & M;
      }
      v = static_cast<uint16_t>(out);
      std::memcpy(d, &v, 2);
    } else {
      for (int k = 0; k < 3; ++k)
        d[k] = static_cast<uint8_t>(color == 0 ? ((255 - I) * d[k]) >> 8 : (I * c32[k] + (255 - I) * d[k]) >> 8);
    }
  };

  // First end.
  const double xe = std::floor(x1 + 0.5);
  const double ye = y1 + g * (xe - x1);
  const double gap = 1 - Frac(x1 + 0.5);
  const auto xe1 = static_cast<int64_t>(xe);
  plot(xe1, static_cast<int64_t>(std::floor(ye)), RoundEven(alpha * (1 - Frac(ye)) * gap));
  plot(xe1, static_cast<int64_t>(std::floor(ye)) + 1, RoundEven(alpha * Frac(ye) * gap));
  double m = ye + g;
  // Second end.
  const double xe2d = std::floor(x2 + 0.5);
  const double ye2 = y2 + g * (xe2d - x2);
  const double gap2 = 1 - Frac(x2 - 0.5);
  const auto xe2 = static_cast<int64_t>(xe2d);
  plot(xe2, static_cast<int64_t>(std::floor(ye2)), RoundEven(alpha * (1 - Frac(ye2)) * gap2));
  plot(xe2, static_cast<int64_t>(std::floor(ye2)) + 1, RoundEven(alpha * Frac(ye2) * gap2));
  // The run between them; nothing past the drawable area can be plotted, so stop there.
  const int64_t last = std::min<int64_t>(xe2 - 1, steep ? maxY : maxX);
  for (int64_t k = xe1 + 1; k <= last; ++k) {
    if (k >= 1) {
      plot(k, static_cast<int64_t>(std::floor(m)), RoundEven(alpha * (1 - Frac(m))));
      plot(k, static_cast<int64_t>(std::floor(m)) + 1, RoundEven(alpha * Frac(m)));
    }
    m += g;
  }
}

}  // namespace zv
