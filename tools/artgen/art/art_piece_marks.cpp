// What a piece in play carries over its picture: the bonus gem ("GemOnPiece.png", the big
// one "BigGemOnPiece.png"), a faceted jewel with a glow that the play layers pulse, and the
// flames of a burning piece ("FlameOnPiece.png"), a strip of six flickering frames.
#include <cmath>
#include <string>

#include "tools/artgen/art/art_context.h"
#include "tools/artgen/drawing/paint.h"

namespace zv::artgen {

namespace {

// A cut jewel of radius r at the canvas centre: an octagon with a lit crown and dark pavilion.
void Jewel(cairo_t* cr, double cx, double cy, double r, const Rgba& body, const Rgba& light) {
  auto octagon = [&](double radius) {
    for (int k = 0; k < 8; ++k) {
      const double a = M_PI / 8 + k * M_PI / 4;
      const double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
      if (k == 0) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
  };
  octagon(r);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
  const Rgba dark = Darker(body, 0.55);
  cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 0.45, body.r, body.g, body.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetSource(cr, Lighter(body, 0.6), 0.95);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // The table facet and the lines from it to the rim.
  octagon(r * 0.48);
  SetSource(cr, light, 0.35);
  cairo_fill_preserve(cr);
  SetSource(cr, light, 0.8);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  for (int k = 0; k < 8; ++k) {
    const double a = M_PI / 8 + k * M_PI / 4;
    cairo_move_to(cr, cx + r * 0.48 * std::cos(a), cy + r * 0.48 * std::sin(a));
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  SetSource(cr, light, 0.45);
  cairo_stroke(cr);
  // A glint.
  Glow(cr, cx - r * 0.35, cy - r * 0.4, r * 0.45, Rgba{1, 1, 1, 1}, 0.9);
}

void Gem(ArtContext& ctx, const std::string& name, int size, const Rgba& body, const Rgba& light) {
  Canvas c(size, size);
  cairo_t* cr = c.Cr();
  const double h = size / 2.0;
  Glow(cr, h, h, h, ctx.C("lantern"), 0.55);
  Jewel(cr, h, h, size * 0.28, body, light);
  ctx.Save(c, name, "play", true);
}

// One tongue of flame, its base at (cx, base), swaying by `sway` and `height` tall.
void Tongue(cairo_t* cr, double cx, double base, double width, double height, double sway, const Rgba& outer,
            const Rgba& inner) {
  auto shape = [&](double w, double hgt) {
    cairo_move_to(cr, cx - w / 2, base);
    cairo_curve_to(cr, cx - w / 2, base - hgt * 0.45, cx + sway - w * 0.2, base - hgt * 0.7, cx + sway,
                   base - hgt);
    cairo_curve_to(cr, cx + sway + w * 0.15, base - hgt * 0.65, cx + w / 2, base - hgt * 0.45, cx + w / 2, base);
    cairo_curve_to(cr, cx + w / 2, base + w * 0.3, cx - w / 2, base + w * 0.3, cx - w / 2, base);
    cairo_close_path(cr);
  };
  shape(width, height);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, base, 0, base - height);
  cairo_pattern_add_color_stop_rgba(p, 0, outer.r, outer.g, outer.b, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g * 0.6, outer.b * 0.4, 0.0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  shape(width * 0.5, height * 0.6);
  SetSource(cr, inner, 0.9);
  cairo_fill(cr);
}

void Flames(ArtContext& ctx) {
  constexpr int kFrames = 6, kW = 22, kH = 30;
  Canvas c(kW * kFrames, kH);
  cairo_t* cr = c.Cr();
  const Rgba fire = ctx.C("fire"), hot = ctx.C("lantern_hot");
  for (int f = 0; f < kFrames; ++f) {
    const double phase = f * 2 * M_PI / kFrames;
    const double cx = f * kW + kW / 2.0;
    Glow(cr, cx, kH - 8, 10, fire, 0.5);
    Tongue(cr, cx, kH - 4, 12 + 2 * std::sin(phase), 20 + 5 * std::sin(phase + 1), 3 * std::sin(phase * 2), fire,
           hot);
  }
  ctx.Save(c, "FlameOnPiece.png", "play", true);
}

}  // namespace

void DrawPieceMarks(ArtContext& ctx) {
  Gem(ctx, "GemOnPiece.png", 28, ctx.C("lantern"), ctx.C("lantern_hot"));
  Gem(ctx, "BigGemOnPiece.png", 40, ctx.C("danger"), Rgba{1, 0.85, 0.9, 1});
  Flames(ctx);
}

}  // namespace zv::artgen
