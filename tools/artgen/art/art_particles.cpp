// The particle pictures of the effects: soft glows of several sizes, a twinkling star, a
// ring, a smoke puff, a raindrop streak, a wisp of wind, a tiny spark and a strip of flame
// frames. They are drawn near white so that an effect's Color and ColorValue tint them;
// every one fades to nothing at its edge, so particles never show a square.
#include <cmath>
#include <string>

#include "tools/artgen/art/art_context.h"
#include "tools/artgen/drawing/paint.h"

namespace zv::artgen {

namespace {

const Rgba kWhite{1, 1, 1, 1};
const Rgba kWarmWhite{1, 0.97, 0.9, 1};

// A round glow: a bright core and a long soft falloff.
void SoftDot(ArtContext& ctx, const std::string& name, int size, double core) {
  Canvas c(size, size);
  cairo_t* cr = c.Cr();
  const double r = size / 2.0;
  cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, core, kWarmWhite.r, kWarmWhite.g, kWarmWhite.b, 0.7);
  cairo_pattern_add_color_stop_rgba(p, 0.6, kWarmWhite.r, kWarmWhite.g, kWarmWhite.b, 0.22);
  cairo_pattern_add_color_stop_rgba(p, 1, kWarmWhite.r, kWarmWhite.g, kWarmWhite.b, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  ctx.Save(c, name, "particles", true);
}

// A four-pointed twinkle: two thin crossed rays over a small glow.
void Star(ArtContext& ctx, const std::string& name, int size) {
  Canvas c(size, size);
  cairo_t* cr = c.Cr();
  const double r = size / 2.0;
  Glow(cr, r, r, r * 0.55, kWhite, 0.9);
  for (int axis = 0; axis < 2; ++axis) {
    cairo_pattern_t* p = axis == 0 ? cairo_pattern_create_linear(0, r, size, r) : cairo_pattern_create_linear(r, 0, r, size);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    const double w = std::max(1.0, size / 12.0);
    if (axis == 0) cairo_rectangle(cr, 0, r - w / 2, size, w);
    else cairo_rectangle(cr, r - w / 2, 0, w, size);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  ctx.Save(c, name, "particles", true);
}

void Ring(ArtContext& ctx, const std::string& name, int size) {
  Canvas c(size, size);
  cairo_t* cr = c.Cr();
  const double r = size / 2.0;
  cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.62, 1, 1, 1, 0.05);
  cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 0.9, 1, 1, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  ctx.Save(c, name, "particles", true);
}

// A puff of mist: overlapping soft blobs with noise, pale grey-violet.
void Smoke(ArtContext& ctx, const std::string& name, int size) {
  Canvas c(size, size);
  cairo_t* cr = c.Cr();
  uint32_t state = 77;
  const Rgba mist{0.86, 0.84, 0.92, 1};
  for (int i = 0; i < 7; ++i) {
    const double x = size * (0.3 + 0.4 * Random01(state)), y = size * (0.3 + 0.4 * Random01(state));
    Glow(cr, x, y, size * (0.22 + 0.12 * Random01(state)), mist, 0.35);
  }
  ctx.Save(c, name, "particles", true);
}

// A raindrop: a thin vertical streak, brightest at its lower end.
void Drop(ArtContext& ctx, const std::string& name) {
  Canvas c(6, 18);
  cairo_t* cr = c.Cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 18);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.8, 0.9, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.8, 0.85, 0.95, 1, 0.75);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.95);
  cairo_set_source(cr, p);
  RoundedRect(cr, 2, 0, 2, 18, 1);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  Glow(cr, 3, 15, 3, kWhite, 0.5);
  ctx.Save(c, name, "particles", true);
}

// A wisp of wind: a long horizontal streak with soft ends.
void Wisp(ArtContext& ctx, const std::string& name) {
  Canvas c(40, 12);
  cairo_t* cr = c.Cr();
  cairo_save(cr);
  cairo_translate(cr, 20, 6);
  cairo_scale(cr, 1, 0.22);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 20);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 20, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  ctx.Save(c, name, "particles", true);
}

// Four frames of a flame tongue side by side (24 x 32 each), flickering from frame to frame.
void Flame(ArtContext& ctx, const std::string& name) {
  Canvas c(96, 32);
  cairo_t* cr = c.Cr();
  for (int f = 0; f < 4; ++f) {
    const double x0 = f * 24 + 12, lean = (f % 2 == 0 ? 1 : -1) * (1.5 + f * 0.5), height = 24 + (f * 5 % 7);
    cairo_move_to(cr, x0 - 8, 30);
    cairo_curve_to(cr, x0 - 10, 22, x0 + lean - 4, 30 - height * 0.7, x0 + lean, 30 - height);
    cairo_curve_to(cr, x0 + lean + 4, 30 - height * 0.7, x0 + 10, 22, x0 + 8, 30);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 30, 0, 30 - height);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.75, 0.3, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.4, 0.1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  ctx.Save(c, name, "particles", true);
}

}  // namespace

void DrawParticles(ArtContext& ctx) {
  SoftDot(ctx, "PartGlow8.png", 8, 0.15);
  SoftDot(ctx, "PartGlow16.png", 16, 0.12);
  SoftDot(ctx, "PartGlow32.png", 32, 0.1);
  SoftDot(ctx, "PartGlow64.png", 64, 0.06);
  Star(ctx, "PartStar16.png", 16);
  Star(ctx, "PartStar32.png", 32);
  Ring(ctx, "PartRing32.png", 32);
  Ring(ctx, "PartRing64.png", 64);
  Smoke(ctx, "PartSmoke48.png", 48);
  Drop(ctx, "PartDrop.png");
  Wisp(ctx, "PartWisp.png");
  Flame(ctx, "PartFlame.png");
}

}  // namespace zv::artgen
