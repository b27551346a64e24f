// Painting helpers of artgen (see paint.h).
#include "tools/artgen/drawing/paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::artgen {

Rgba Mix(const Rgba& a, const Rgba& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Lighter and Darker keep the colour's alpha, because the white or black they mix toward carries
// the same alpha.
Rgba Lighter(const Rgba& c, double t) { return Mix(c, {1, 1, 1, c.a}, t); }
Rgba Darker(const Rgba& c, double t) { return Mix(c, {0, 0, 0, c.a}, t); }
Rgba WithAlpha(const Rgba& c, double a) { return {c.r, c.g, c.b, a}; }

// The alpha argument multiplies the colour's own alpha.
void SetSource(cairo_t* cr, const Rgba& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is clamped to half the smaller side, so r = 14 on a 20-high box becomes 10.
  r = std::min({r, w / 2, h / 2});
  // The new sub-path keeps the first arc from being joined by a line to any earlier current point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// This is a deterministic integer mix: the same (x, y, seed) always gives the same word, which
// makes every texture reproducible.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

double Random01(uint32_t& state) {
  // A linear congruential step advances the caller's state. Its result is hashed and its low 24
  // bits scaled into [0, 1).
  state = state * 1664525u + 1013904223u;
  return (Hash(static_cast<int>(state), 7, 11) & 0xFFFFFF) / static_cast<double>(0x1000000);
}

// Value noise: hashed values at the four surrounding lattice points are blended with smoothstep
// weights, giving results in 0..1 that vary smoothly between integers.
double Noise(double x, double y, uint32_t seed) {
  const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  const double fx = x - xi, fy = y - yi;
  auto v = [&](int dx, int dy) { return (Hash(xi + dx, yi + dy, seed) & 0xFFFF) / 65535.0; };
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = v(0, 0) + (v(1, 0) - v(0, 0)) * sx;
  const double b = v(0, 1) + (v(1, 1) - v(0, 1)) * sx;
  return a + (b - a) * sy;
}

// Each octave nearly doubles the frequency (×2.03), halves the weight and uses a different seed.
// Dividing by the weight sum keeps the result in 0..1; three octaves weigh 0.5, 0.25 and 0.125 out
// of 0.875.
double Fbm(double x, double y, uint32_t seed, int octaves) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise(x, y, seed + i * 101);
    norm += amp;
    x *= 2.03;
    y *= 2.03;
    amp *= 0.5;
  }
  return sum / norm;
}

// Alpha falls from the centre to 45% at 35% of the radius and to zero at the edge. The circle is
// filled, which uses up the path.
void Glow(cairo_t* cr, double cx, double cy, double radius, const Rgba& c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, alpha * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The grain is computed pixel by pixel on a temporary canvas. The pattern keeps its own reference
// to the surface, so it outlives the canvas. It repeats beyond w x h, and the caller must destroy
// it.
cairo_pattern_t* WoodPattern(int w, int h, const Rgba& light, const Rgba& dark, uint32_t seed, bool vertical) {
  Canvas wood(std::max(w, 1), std::max(h, 1));
  wood.Flush();
  for (int y = 0; y < wood.Height(); ++y)
    for (int x = 0; x < wood.Width(); ++x) {
      const double along = vertical ? y : x, across = vertical ? x : y;
      // The warp bends the rings by up to ±13 px, varying slowly along the grain.
      const double warp = (Fbm(along / 140.0, across / 40.0, seed, 3) - 0.5) * 26.0;
      // Rings repeat about every 15 px across the grain (2π / 0.42).
      const double rings = 0.5 + 0.5 * std::sin((across + warp) * 0.42);
      const double streak = Noise(along / 55.0, across * 0.9, seed + 5);
      const double cloud = Fbm(along / 70.0, across / 30.0, seed + 9, 3);
      // A base of 0.32 plus ring, streak and cloud terms, clamped, picks the blend from dark
      // toward light.
      const double t = std::clamp(0.32 + 0.22 * rings * rings + 0.16 * streak + 0.35 * (cloud - 0.5), 0.0, 1.0);
      wood.Set(x, y, Mix(dark, light, t));
    }
  wood.MarkDirty();
  cairo_pattern_t* p = cairo_pattern_create_for_surface(wood.Surface());
  cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
  return p;
}

cairo_pattern_t* GoldGradient(double y0, double y1, const Rgba& gold, const Rgba& light, const Rgba& dark) {
  // Only y matters: the band runs light, gold, a dark line at 55%, gold, and light again over
  // y0..y1, which reads as polished metal.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0.0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 0.35, gold.r, gold.g, gold.b);
  cairo_pattern_add_color_stop_rgb(p, 0.55, dark.r, dark.g, dark.b);
  cairo_pattern_add_color_stop_rgb(p, 0.8, gold.r, gold.g, gold.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, light.r, light.g, light.b);
  return p;
}

// Strokes the current path twice: at full width with the gold gradient over y..y+h, then with a
// thin half-alpha light line down its middle. It uses up the path, so callers rebuild it when they
// need it again.
void GoldStroke(cairo_t* cr, double y, double h, double width, const Rgba& gold, const Rgba& light,
                const Rgba& dark) {
  cairo_pattern_t* p = GoldGradient(y, y + h, gold, light, dark);
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
  cairo_pattern_destroy(p);
  SetSource(cr, light, 0.5);
  cairo_set_line_width(cr, std::max(1.0, width / 4));
  cairo_stroke(cr);
}

// The sky has a vertical gradient that changes from top to mid to low at 55% height. Fbm mist
// grows toward the bottom and a dither breaks up banding. Then come stars drawn with cairo.
void NightSky(Canvas& canvas, const Rgba& top, const Rgba& mid, const Rgba& low, const Rgba& mist,
              const Rgba& star, uint32_t seed, int stars) {
  const int w = canvas.Width(), h = canvas.Height();
  canvas.Flush();
  for (int y = 0; y < h; ++y) {
    // max(1, h - 1) keeps a one-pixel-high canvas from dividing by zero.
    const double t = static_cast<double>(y) / std::max(1, h - 1);
    const Rgba base = t < 0.55 ? Mix(top, mid, t / 0.55) : Mix(mid, low, (t - 0.55) / 0.45);
    for (int x = 0; x < w; ++x) {
      const double m = Fbm(x / 180.0, y / 90.0, seed, 4);
      // Mist appears only where fbm exceeds 0.45 and is full from about 0.90. It is weighted 0.25
      // at the top and 0.75 at the bottom.
      const double band = std::clamp((m - 0.45) * 2.2, 0.0, 1.0) * (0.25 + 0.5 * t);
      Rgba c = Mix(base, mist, band * 0.55);
      // The dither shifts each channel by at most half of one 8-bit step.
      const double grainy = (Hash(x, y, seed + 3) & 255) / 255.0 - 0.5;  // dither against banding
      c = {c.r + grainy / 255.0, c.g + grainy / 255.0, c.b + grainy / 255.0, 1};
      canvas.Set(x, y, c);
    }
  }
  canvas.MarkDirty();
  cairo_t* cr = canvas.Cr();
  uint32_t state = seed;
  for (int i = 0; i < stars; ++i) {
    // Taking the product of two uniforms biases stars toward the top; the mean height is a quarter
    // of the canvas.
    const double x = Random01(state) * w, y = Random01(state) * Random01(state) * h;
    const double s = Random01(state);
    // Radii run from 0.5 to 2.1, with most stars small because s is squared.
    const double r = 0.5 + s * s * 1.6;
    Glow(cr, x, y, r * 4, star, 0.25 + 0.35 * s);
    SetSource(cr, star, 0.6 + 0.4 * s);
    cairo_arc(cr, x, y, r * 0.6, 0, 2 * M_PI);
    cairo_fill(cr);
    // About 7% of stars, those with s above 0.93, get a cross ten radii wide.
    if (s > 0.93) {  // a few bright stars get a twinkle cross
      SetSource(cr, star, 0.5);
      cairo_set_line_width(cr, 0.8);
      cairo_move_to(cr, x - r * 5, y);
      cairo_line_to(cr, x + r * 5, y);
      cairo_move_to(cr, x, y - r * 5);
      cairo_line_to(cr, x, y + r * 5);
      cairo_stroke(cr);
    }
  }
}

// Three passes of a box blur in both directions approximate a Gaussian. The blur works on
// premultiplied bytes, so transparent pixels add no colour. Neighbours beyond the border count as
// zero while the divisor stays 2r + 1, so edges fade.
void BoxBlur(Canvas& canvas, int radius) {
  if (radius <= 0) return;
  const int w = canvas.Width(), h = canvas.Height();
  canvas.Flush();
  std::vector<double> buf(static_cast<size_t>(w) * h * 4), tmp(buf.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = canvas.Row(y)[x];
      // Channel k is byte k of the ARGB32 word: 0 is blue and 3 is alpha.
      for (int k = 0; k < 4; ++k) buf[(static_cast<size_t>(y) * w + x) * 4 + k] = (p >> (k * 8)) & 255;
    }
  for (int pass = 0; pass < 3; ++pass) {
    for (int horizontal = 0; horizontal < 2; ++horizontal) {
      // The first direction (horizontal = 0) runs down columns and the second along rows.
      const int n = horizontal ? w : h, lines = horizontal ? h : w;
      for (int l = 0; l < lines; ++l)
        for (int i = 0; i < n; ++i)
          for (int k = 0; k < 4; ++k) {
            double s = 0;
            for (int d = -radius; d <= radius; ++d) {
              const int j = i + d;
              if (j < 0 || j >= n) continue;
              const size_t idx = horizontal ? (static_cast<size_t>(l) * w + j) : (static_cast<size_t>(j) * w + l);
              s += buf[idx * 4 + k];
            }
            const size_t out = horizontal ? (static_cast<size_t>(l) * w + i) : (static_cast<size_t>(i) * w + l);
            tmp[out * 4 + k] = s / (2 * radius + 1);
          }
      // After the swap, this direction's result is the input of the next.
      buf.swap(tmp);
    }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = 0;
      for (int k = 0; k < 4; ++k)
        p |= static_cast<uint32_t>(std::lround(std::clamp(buf[(static_cast<size_t>(y) * w + x) * 4 + k], 0.0, 255.0)))
             << (k * 8);
      canvas.Row(y)[x] = p;
    }
  canvas.MarkDirty();
}

// align 0 starts the ink at x, 1 centres it on x and 2 ends it at x; y is the baseline. Save and
// restore leave the caller's font and line settings untouched.
void OutlinedText(cairo_t* cr, cairo_font_face_t* face, double size, const std::string& text, double x,
                  double y, int align, const Rgba& fill, const Rgba& fill2, const Rgba& outline,
                  double outlineWidth) {
  cairo_save(cr);
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Subtracting x_bearing aligns the visible ink, not the pen origin, with x.
  double x0 = x - ext.x_bearing;
  if (align == 1) x0 = x - ext.width / 2 - ext.x_bearing;
  if (align == 2) x0 = x - ext.width - ext.x_bearing;
  // soft shadow
  for (int i = 3; i >= 1; --i) {
    cairo_move_to(cr, x0 + i * 0.8, y + i * 1.2);
    cairo_text_path(cr, text.c_str());
    SetSource(cr, outline, 0.18);
    cairo_set_line_width(cr, outlineWidth + i * 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, x0, y);
  cairo_text_path(cr, text.c_str());
  SetSource(cr, outline);
  // The outline is stroked at double width; the fill then covers the inner half, leaving
  // outlineWidth visible outside the glyphs.
  cairo_set_line_width(cr, outlineWidth * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  // The fill gradient runs from the top to the bottom of the text's ink box, from fill to fill2.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y + ext.y_bearing, 0, y + ext.y_bearing + ext.height);
  cairo_pattern_add_color_stop_rgba(p, 0, fill.r, fill.g, fill.b, fill.a);
  cairo_pattern_add_color_stop_rgba(p, 1, fill2.r, fill2.g, fill2.b, fill2.a);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

}  // namespace zv::artgen
