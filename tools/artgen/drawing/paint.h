// Painting helpers shared by artgen's pictures: colour mixing, deterministic noise, soft
// glows, bevelled gold, wood grain, the night sky, blurs and outlined text.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "tools/artgen/drawing/canvas.h"

namespace zv::artgen {

Rgba Mix(const Rgba& a, const Rgba& b, double t);
Rgba Lighter(const Rgba& c, double t);
Rgba Darker(const Rgba& c, double t);
Rgba WithAlpha(const Rgba& c, double a);
void SetSource(cairo_t* cr, const Rgba& c, double alpha = 1.0);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Smooth value noise in 0..1, the same for the same arguments on every run.
double Noise(double x, double y, uint32_t seed);
double Fbm(double x, double y, uint32_t seed, int octaves);
uint32_t Hash(int x, int y, uint32_t seed);
double Random01(uint32_t& state);  // a small deterministic generator

// A radial glow centred at (cx, cy) fading to nothing at the radius.
void Glow(cairo_t* cr, double cx, double cy, double radius, const Rgba& c, double alpha);

// A surface pattern of wood grain (w x h pixels, grain running horizontally or vertically).
cairo_pattern_t* WoodPattern(int w, int h, const Rgba& light, const Rgba& dark, uint32_t seed, bool vertical);

// A gilded bevel: the current path stroked thick in a metallic gradient from (x, y) to
// (x, y + h), then a thin light line inside it.
void GoldStroke(cairo_t* cr, double y, double h, double width, const Rgba& gold, const Rgba& light,
                const Rgba& dark);
cairo_pattern_t* GoldGradient(double y0, double y1, const Rgba& gold, const Rgba& light, const Rgba& dark);

// Night sky over the whole canvas: a vertical gradient, violet mist and stars.
void NightSky(Canvas& canvas, const Rgba& top, const Rgba& mid, const Rgba& low, const Rgba& mist,
              const Rgba& star, uint32_t seed, int stars);

// Blurs the whole canvas (premultiplied, so colour and alpha together) with three box passes.
void BoxBlur(Canvas& canvas, int radius);

// Text with a cairo font face: fill colour, an outline of the given width, a soft shadow.
// align: 0 left, 1 centre, 2 right of x; y is the baseline.
void OutlinedText(cairo_t* cr, cairo_font_face_t* face, double size, const std::string& text, double x,
                  double y, int align, const Rgba& fill, const Rgba& fill2, const Rgba& outline,
                  double outlineWidth);

}  // namespace zv::artgen
