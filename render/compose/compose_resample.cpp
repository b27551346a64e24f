// Composition pixel operations that resample: rotation about a point and scaling. Both
// weight colours by alpha (premultiplied sums), so transparent pixels add no colour.
#include "render/compose/compose_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv {

namespace {

uint8_t ToByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Premultiplied sum of weighted pixels: colour times alpha, and alpha.
struct TSum {
  double C[3] = {0, 0, 0};
  double A = 0;
  void Add(const uint8_t* p, bool alpha, double w) {
    const double a = alpha ? p[3] * w : 255.0 * w;
    for (int c = 0; c < 3; ++c) C[c] += p[c] * a;
    A += a;
  }
  void Store(uint8_t* out, bool alpha) const {
    if (!alpha) {
      // Without alpha, uncovered parts count as black.
      for (int c = 0; c < 3; ++c) out[c] = ToByte(C[c] / 255.0);
      return;
    }
    for (int c = 0; c < 3; ++c) out[c] = A > 0 ? ToByte(C[c] / A) : 0;
    out[3] = ToByte(A);
  }
};

// Cosine and sine of an angle in degrees, exact for multiples of 90.
void CosSin(double degrees, double& cs, double& sn) {
  if (!std::isfinite(degrees)) degrees = 0;
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  if (d == 0) cs = 1, sn = 0;
  else if (d == 90) cs = 0, sn = 1;
  else if (d == 180) cs = -1, sn = 0;
  else if (d == 270) cs = 0, sn = -1;
  else {
    const double r = d * std::acos(-1.0) / 180.0;
    cs = std::cos(r);
    sn = std::sin(r);
  }
}

// The weights of one axis: for every destination index, the source indexes and weights
// (summing to 1).
struct TTap {
  uint32_t Index;
  double Weight;
};
std::vector<std::vector<TTap>> AxisTaps(uint32_t from, uint32_t to) {
  std::vector<std::vector<TTap>> taps(to);
  const double scale = double(to) / double(from);
  for (uint32_t i = 0; i < to; ++i) {
    auto& t = taps[i];
    if (scale >= 1.0) {
      // Growing: linear between the two nearest source pixel centres (edges held).
      const double u = (i + 0.5) / scale - 0.5;
      const double f0 = std::floor(u);
      const double f = u - f0;
      const int64_t j0 = std::clamp<int64_t>(static_cast<int64_t>(f0), 0, from - 1);
      const int64_t j1 = std::clamp<int64_t>(static_cast<int64_t>(f0) + 1, 0, from - 1);
      t.push_back({static_cast<uint32_t>(j0), 1.0 - f});
      if (f > 0) t.push_back({static_cast<uint32_t>(j1), f});
    } else {
      // Shrinking: every source pixel by the part of it that the destination pixel covers.
      const double a = i / scale, b = (i + 1) / scale;
      const uint32_t j0 = static_cast<uint32_t>(std::floor(a));
      const uint32_t j1 = std::min<uint32_t>(from, static_cast<uint32_t>(std::ceil(b)));
      for (uint32_t j = j0; j < j1; ++j) {
        const double w = std::min<double>(b, j + 1) - std::max<double>(a, j);
        if (w > 0) t.push_back({j, w / (b - a)});
      }
    }
  }
  return taps;
}

}  // namespace

TRawPicture RotatePicture(const TRawPicture& picture, double cx, double cy, double degrees) {
  TRawPicture out;
  out.Width = picture.Width;
  out.Height = picture.Height;
  out.Channels = picture.Channels;
  out.Pixels.assign(picture.Pixels.size(), 0);
  if (picture.Channels < 3 || !std::isfinite(cx) || !std::isfinite(cy)) return out;
  const bool alpha = picture.Channels == 4;
  double cs, sn;
  CosSin(degrees, cs, sn);
  const int64_t w = picture.Width, h = picture.Height;
  for (int64_t y = 0; y < h; ++y) {
    uint8_t* row = out.Row(static_cast<uint32_t>(y));
    for (int64_t x = 0; x < w; ++x) {
      // Where this pixel's centre comes from (the inverse turn), in pixel-index space.
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double u = cx + dx * cs - dy * sn - 0.5;
      const double v = cy + dx * sn + dy * cs - 0.5;
      if (!(u > -1.0 && v > -1.0 && u < double(w) && v < double(h))) continue;
      const double u0 = std::floor(u), v0 = std::floor(v);
      const double fu = u - u0, fv = v - v0;
      TSum sum;
      for (int k = 0; k < 4; ++k) {
        const int64_t sx = static_cast<int64_t>(u0) + (k & 1), sy = static_cast<int64_t>(v0) + (k >> 1);
        const double wt = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
        if (wt <= 0 || sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
        sum.Add(picture.Row(static_cast<uint32_t>(sy)) + sx * picture.Channels, alpha, wt);
      }
      sum.Store(row + x * picture.Channels, alpha);
    }
  }
  return out;
}

TRawPicture ScalePicture(const TRawPicture& picture, uint32_t width, uint32_t height) {
  TRawPicture out;
  out.Width = width;
  out.Height = height;
  out.Channels = picture.Channels;
  out.Pixels.assign(out.Stride() * height, 0);
  if (picture.Channels < 3 || picture.Width == 0 || picture.Height == 0 || width == 0 || height == 0)
    return out;
  const bool alpha = picture.Channels == 4;
  const auto xt = AxisTaps(picture.Width, width);
  const auto yt = AxisTaps(picture.Height, height);
  // Row by row: the source rows of this output row mixed into one premultiplied row, then
  // that row resampled across; only one row of sums is kept at a time.
  const uint32_t sw = picture.Width;
  std::vector<TSum> line(sw);
  for (uint32_t y = 0; y < height; ++y) {
    std::fill(line.begin(), line.end(), TSum{});
    for (const TTap& t : yt[y]) {
      const uint8_t* src = picture.Row(t.Index);
      for (uint32_t x = 0; x < sw; ++x) line[x].Add(src + x * picture.Channels, alpha, t.Weight);
    }
    uint8_t* row = out.Row(y);
    for (uint32_t x = 0; x < width; ++x) {
      TSum s;
      for (const TTap& t : xt[x]) {
        const TSum& m = line[t.Index];
        for (int c = 0; c < 3; ++c) s.C[c] += m.C[c] * t.Weight;
        s.A += m.A * t.Weight;
      }
      s.Store(row + x * picture.Channels, alpha);
    }
  }
  return out;
}

}  // namespace zv
