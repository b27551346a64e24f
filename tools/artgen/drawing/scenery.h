// Pieces of the night scenery shared by the full-screen pictures: hills, fir trees, the
// moon, lanterns, a fairy light, the game's name lettered in gold.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "tools/artgen/art/art_context.h"

namespace zv::artgen {

// A range of hills from the left to the right edge whose ridge lies around baseY (± amp),
// filled down to the bottom with a gradient from colour to a darker tone.
void Hills(cairo_t* cr, double width, double height, double baseY, double amp, const Rgba& colour, uint32_t seed);
// A fir tree standing at (x, groundY), h pixels high.
void FirTree(cairo_t* cr, double x, double groundY, double h, const Rgba& colour);
void Moon(cairo_t* cr, double cx, double cy, double r, const Rgba& colour);
// A lantern on a post; (x, groundY) is the foot of the post, s the scale (1 = 160 px high).
void Lantern(ArtContext& ctx, cairo_t* cr, double x, double groundY, double s);
// A glowing fairy with wings at (x, y).
void Fairy(ArtContext& ctx, cairo_t* cr, double x, double y, double s);
// Fireflies: small warm glows scattered in the rectangle.
void Fireflies(ArtContext& ctx, cairo_t* cr, double x, double y, double w, double h, int count, uint32_t seed);
// "Zorvane" in gold letters centred at (cx, baseline).
void Logo(ArtContext& ctx, cairo_t* cr, double cx, double baseline, double size);

}  // namespace zv::artgen
