// Night scenery for the full-screen pictures (see scenery.h).
#include "tools/artgen/drawing/scenery.h"

#include <cmath>

#include "tools/artgen/drawing/paint.h"

namespace zv::artgen {

// The outline starts at the bottom-left corner and samples the ridge every 4 px. An Fbm value of
// 0.5 puts a point exactly on baseY; with amp 40, a value of 0.75 gives baseY + 20, which is lower
// on screen because y grows downward.
void Hills(cairo_t* cr, double width, double height, double baseY, double amp, const Rgba& colour, uint32_t seed) {
  cairo_move_to(cr, 0, height);
  for (double x = 0; x <= width; x += 4) {
    const double y = baseY + (Fbm(x / 260.0, 0.5, seed, 4) - 0.5) * 2 * amp;
    cairo_line_to(cr, x, y);
  }
  // The 4 px step may stop short of `width`, so this closing line runs from the last sample
  // straight to the bottom-right corner.
  cairo_line_to(cr, width, height);
  cairo_close_path(cr);
  // The gradient starts at the top of the ±amp band, so the colour darkens from the highest ridge
  // down to the bottom edge.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, baseY - amp, 0, height);
  cairo_pattern_add_color_stop_rgb(p, 0, colour.r, colour.g, colour.b);
  const Rgba d = Darker(colour, 0.6);
  cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // Destroying the pattern after the fill is sound because cairo_set_source keeps its own
  // reference.
  cairo_pattern_destroy(p);
}

void FirTree(cairo_t* cr, double x, double groundY, double h, const Rgba& colour) {
  SetSource(cr, colour);
  // The trunk is 0.06h wide and 0.16h tall and reaches 0.01h below groundY.
  cairo_rectangle(cr, x - h * 0.03, groundY - h * 0.15, h * 0.06, h * 0.16);
  cairo_fill(cr);
  const int tiers = 4;
  // With h = 100 and groundY = 0, tier 0 spans -100 to -60 with a half-width of 12, and tier 3
  // spans -40 to -12 with a half-width of 33. The tiers overlap and widen downward, and each one
  // is filled separately.
  for (int i = 0; i < tiers; ++i) {
    const double top = groundY - h + i * h * 0.2;
    const double bottom = groundY - h * 0.12 - (tiers - 1 - i) * h * 0.16;
    const double half = h * (0.12 + 0.07 * i);
    cairo_move_to(cr, x, top);
    // Each tier is a curved triangle with its apex at (x, top); the 4 px lift of the curve handles
    // is not scaled by h.
    cairo_curve_to(cr, x + half * 0.3, top + (bottom - top) * 0.5, x + half * 0.8, bottom - 4, x + half, bottom);
    cairo_line_to(cr, x - half, bottom);
    cairo_curve_to(cr, x - half * 0.8, bottom - 4, x - half * 0.3, top + (bottom - top) * 0.5, x, top);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

void Moon(cairo_t* cr, double cx, double cy, double r, const Rgba& colour) {
  // The glows are painted first so that the disc covers their centres. The radial gradient's inner
  // circle sits up and to the left of the centre, which places the highlight there.
  Glow(cr, cx, cy, r * 4.5, colour, 0.22);
  Glow(cr, cx, cy, r * 1.8, colour, 0.35);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.96);
  cairo_pattern_add_color_stop_rgb(p, 1, colour.r * 0.92, colour.g * 0.88, colour.b * 0.78);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Offsets and radii are fractions of r; for example, the first spot is centred at (cx - 0.3r, cy
  // - 0.1r) with radius 0.22r.
  const double spots[][3] = {{-0.3, -0.1, 0.22}, {0.25, 0.3, 0.16}, {0.1, -0.4, 0.1}, {-0.1, 0.45, 0.12}};
  for (const auto& s : spots) {
    SetSource(cr, Darker(colour, 0.25), 0.25);
    cairo_arc(cr, cx + s[0] * r, cy + s[1] * r, s[2] * r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void Lantern(ArtContext& ctx, cairo_t* cr, double x, double groundY, double s) {
  const Rgba iron = ctx.C("ink");
  const Rgba glow = ctx.C("lantern");
  const Rgba hot = ctx.C("lantern_hot");
  // The post runs from top + 40s to top + 160s, which is exactly groundY.
  const double top = groundY - 160 * s;
  // light first, so the frame stands in front of it
  Glow(cr, x, top + 22 * s, 120 * s, glow, 0.35);
  Glow(cr, x, top + 22 * s, 40 * s, hot, 0.6);
  SetSource(cr, iron);
  cairo_rectangle(cr, x - 3 * s, top + 40 * s, 6 * s, 120 * s);  // post
  cairo_fill(cr);
  // The foot is a trapezoid 24s wide at ground level that narrows to 10s at 10s above the ground.
  cairo_move_to(cr, x - 12 * s, groundY);
  cairo_line_to(cr, x + 12 * s, groundY);
  cairo_line_to(cr, x + 5 * s, groundY - 10 * s);
  cairo_line_to(cr, x - 5 * s, groundY - 10 * s);
  cairo_close_path(cr);
  cairo_fill(cr);
  // glass
  cairo_pattern_t* p = cairo_pattern_create_radial(x, top + 24 * s, 2 * s, x, top + 24 * s, 18 * s);
  cairo_pattern_add_color_stop_rgb(p, 0, hot.r, hot.g, hot.b);
  cairo_pattern_add_color_stop_rgb(p, 1, glow.r, glow.g * 0.8, glow.b * 0.5);
  cairo_set_source(cr, p);
  cairo_move_to(cr, x - 11 * s, top + 8 * s);
  cairo_line_to(cr, x + 11 * s, top + 8 * s);
  cairo_line_to(cr, x + 14 * s, top + 38 * s);
  cairo_line_to(cr, x - 14 * s, top + 38 * s);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // iron cage and roof
  SetSource(cr, iron);
  // This line width stays set on cr after the function returns.
  cairo_set_line_width(cr, 2.2 * s);
  cairo_move_to(cr, x - 11 * s, top + 8 * s);
  cairo_line_to(cr, x + 11 * s, top + 8 * s);
  cairo_line_to(cr, x + 14 * s, top + 38 * s);
  cairo_line_to(cr, x - 14 * s, top + 38 * s);
  cairo_close_path(cr);
  cairo_move_to(cr, x, top + 8 * s);
  cairo_line_to(cr, x, top + 38 * s);
  cairo_stroke(cr);
  // The roof apex is at top - 6s, with a knob of radius 3.5s centred above it and a 4s band under
  // the glass.
  cairo_move_to(cr, x - 17 * s, top + 9 * s);
  cairo_line_to(cr, x, top - 6 * s);
  cairo_line_to(cr, x + 17 * s, top + 9 * s);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_arc(cr, x, top - 9 * s, 3.5 * s, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_rectangle(cr, x - 15 * s, top + 38 * s, 30 * s, 4 * s);
  cairo_fill(cr);
}

void Fairy(ArtContext& ctx, cairo_t* cr, double x, double y, double s) {
  const Rgba wing = ctx.C("air");
  Glow(cr, x, y, 34 * s, ctx.C("lantern_hot"), 0.5);
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, x + side * 6 * s, y - 3 * s);
    cairo_rotate(cr, side * 0.5);
    cairo_scale(cr, 9 * s, 5 * s);
    // The arc is built in scaled and rotated coordinates, and the path survives cairo_restore.
    // Each wing is therefore an ellipse of 9s by 5s, tilted ±0.5 rad and shifted outward by 0.8 of
    // its length.
    cairo_arc(cr, side * 0.8, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetSource(cr, wing, 0.45);
    cairo_fill(cr);
  }
  Glow(cr, x, y, 8 * s, {1, 1, 1, 1}, 0.95);
  // A fixed seed gives every fairy the same sparkle sizes wherever it is drawn.
  uint32_t state = 77;
  for (int i = 0; i < 9; ++i) {  // a trail of sparkles behind her
    const double t = i / 9.0;
    // t runs from 0 to 8/9, so the trail reaches up to about 76s left of the fairy and wavers ±14s
    // vertically. The base radius shrinks from 4s to about 1.3s before the random factor, and
    // alpha fades from 0.8 to about 0.36.
    const double px = x - 14 * s - t * 70 * s, py = y + 8 * s + std::sin(t * 5) * 14 * s;
    Glow(cr, px, py, (4 - 3 * t) * s * (0.7 + 0.6 * Random01(state)), ctx.C("lantern_hot"), 0.8 - 0.5 * t);
  }
}

void Fireflies(ArtContext& ctx, cairo_t* cr, double x, double y, double w, double h, int count, uint32_t seed) {
  uint32_t state = seed;
  for (int i = 0; i < count; ++i) {
    // There are three draws per firefly, so a given seed always gives the same layout, and raising
    // `count` only adds fireflies after the existing ones.
    const double px = x + Random01(state) * w, py = y + Random01(state) * h;
    const double r = 2 + 4 * Random01(state);
    Glow(cr, px, py, r * 3, ctx.C("lantern"), 0.35);
    Glow(cr, px, py, r, ctx.C("lantern_hot"), 0.8);
  }
}

void Logo(ArtContext& ctx, cairo_t* cr, double cx, double baseline, double size) {
  // The wide faint glow is centred 0.35·size above the baseline; the text is centred on cx with an
  // outline width of size / 18.
  Glow(cr, cx, baseline - size * 0.35, size * 3.2, ctx.C("lantern"), 0.18);
  OutlinedText(cr, ctx.Face("DejaVuSerif-Bold.ttf"), size, "Zorvane", cx, baseline, 1, ctx.C("gold_light"),
               ctx.C("gold"), ctx.C("ink"), size / 18);
}

}  // namespace zv::artgen
