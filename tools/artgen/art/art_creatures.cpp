// The creatures that sit on top of Stacker towers and ride them down as the zones below
// vanish: "CreatureOwl.png", a night owl with lantern eyes, and "CreatureCat.png", a black
// cat watching the board. Their whole picture is the part a level shows (its `Creature` rect).
#include <cmath>

#include "tools/artgen/art/art_context.h"
#include "tools/artgen/drawing/paint.h"

namespace zv::artgen {

namespace {

// Stacks discs from back to front, each fill consuming its path: a lantern glow of radius 2.2r, a
// cream eye of radius r, the iris at 0.75r, an ink pupil at 0.35r and a white highlight set up and
// left. For r = 6.5 the glow reaches 14.3, the pupil is 2.275 and the highlight sits 1.95 up and
// left with radius 1.17.
void Eye(ArtContext& ctx, cairo_t* cr, double cx, double cy, double r, const Rgba& iris) {
  Glow(cr, cx, cy, r * 2.2, ctx.C("lantern"), 0.45);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetSource(cr, ctx.C("cream"));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.75, 0, 2 * M_PI);
  SetSource(cr, iris);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.35, 0, 2 * M_PI);
  SetSource(cr, ctx.C("ink"));
  cairo_fill(cr);
  cairo_arc(cr, cx - r * 0.3, cy - r * 0.3, r * 0.18, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
}

// On a 96 x 80 canvas, painted back to front so that each later part covers the earlier ones:
// branch, body, belly, head, ear tufts, facial disc, eyes, beak, wings and claws.
void Owl(ArtContext& ctx) {
  Canvas c(96, 80);
  cairo_t* cr = c.Cr();
  const Rgba body = Mix(ctx.C("wood_light"), ctx.C("velvet"), 0.35), belly = Mix(ctx.C("cream"), body, 0.55);
  // the branch it sits on, along the bottom
  cairo_pattern_t* wood = WoodPattern(96, 8, ctx.C("wood_light"), ctx.C("wood_dark"), 91, false);
  // cairo keeps its own reference to the source pattern, so destroying it right after the fill is
  // fine.
  cairo_set_source(cr, wood);
  RoundedRect(cr, 2, 72, 92, 7, 3);
  cairo_fill(cr);
  cairo_pattern_destroy(wood);
  // body and head
  cairo_save(cr);
  cairo_translate(cr, 48, 50);
  cairo_scale(cr, 1, 1.1);
  cairo_arc(cr, 0, 0, 22, 0, 2 * M_PI);
  cairo_restore(cr);
  // The gradient runs from y = 20 to 76, roughly from the head's top to the branch, lighter above
  // and darker below.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 20, 0, 76);
  cairo_pattern_add_color_stop_rgb(p, 0, Lighter(body, 0.2).r, Lighter(body, 0.2).g, Lighter(body, 0.2).b);
  cairo_pattern_add_color_stop_rgb(p, 1, Darker(body, 0.4).r, Darker(body, 0.4).g, Darker(body, 0.4).b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  cairo_translate(cr, 48, 56);
  cairo_scale(cr, 0.7, 1);
  cairo_arc(cr, 0, 0, 14, 0, 2 * M_PI);
  cairo_restore(cr);
  SetSource(cr, belly, 0.9);
  cairo_fill(cr);
  for (int k = 0; k < 3; ++k) {  // feather marks on the belly
    cairo_move_to(cr, 42, 52 + k * 6);
    cairo_curve_to(cr, 45, 55 + k * 6, 51, 55 + k * 6, 54, 52 + k * 6);
    SetSource(cr, Darker(belly, 0.3), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  cairo_arc(cr, 48, 26, 19, 0, 2 * M_PI);
  SetSource(cr, body);
  cairo_fill(cr);
  // ear tufts
  for (int side : {-1, 1}) {
    cairo_move_to(cr, 48 + side * 10, 12);
    cairo_line_to(cr, 48 + side * 19, 1);
    cairo_line_to(cr, 48 + side * 17, 16);
    cairo_close_path(cr);
    SetSource(cr, Darker(body, 0.15));
    cairo_fill(cr);
  }
  // the facial disc and the eyes
  for (int side : {-1, 1}) {
    cairo_arc(cr, 48 + side * 8, 26, 9.5, 0, 2 * M_PI);
    SetSource(cr, belly, 0.85);
    cairo_fill(cr);
  }
  // The eyes share the centres of the two facial discs, 48 ± 8.
  Eye(ctx, cr, 40, 26, 6.5, ctx.C("lantern"));
  Eye(ctx, cr, 56, 26, 6.5, ctx.C("lantern"));
  cairo_move_to(cr, 45, 33);
  cairo_line_to(cr, 51, 33);
  cairo_line_to(cr, 48, 39);
  cairo_close_path(cr);
  SetSource(cr, ctx.C("gold"));
  cairo_fill(cr);
  // wings and claws
  for (int side : {-1, 1}) {
    cairo_move_to(cr, 48 + side * 20, 38);
    cairo_curve_to(cr, 48 + side * 30, 48, 48 + side * 28, 66, 48 + side * 16, 72);
    cairo_curve_to(cr, 48 + side * 20, 60, 48 + side * 20, 48, 48 + side * 20, 38);
    SetSource(cr, Darker(body, 0.3));
    cairo_fill(cr);
    for (int k = 0; k < 3; ++k) {
      // Three claws on each side at 4, 7 and 10 from the middle and y = 73, resting on the branch
      // drawn at y 72 to 79.
      cairo_arc(cr, 48 + side * (4 + k * 3), 73, 1.6, 0, 2 * M_PI);
      SetSource(cr, ctx.C("gold_dark"));
      cairo_fill(cr);
    }
  }
  ctx.Save(c, "CreatureOwl.png", "creatures", false);
}

void Cat(ArtContext& ctx) {
  Canvas c(90, 80);
  cairo_t* cr = c.Cr();
  const Rgba fur = Mix(ctx.C("ink"), ctx.C("velvet"), 0.5), rim = ctx.C("mist");
  // fill_preserve keeps the path so the mist rim can be stroked along the same outline; the stroke
  // then consumes it.
  auto furFill = [&]() {
    SetSource(cr, fur);
    cairo_fill_preserve(cr);
    SetSource(cr, rim, 0.7);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  };
  // the tail curling round the paws
  cairo_move_to(cr, 62, 74);
  cairo_curve_to(cr, 86, 74, 88, 52, 76, 44);
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetSource(cr, fur);
  cairo_stroke(cr);
  // body
  cairo_move_to(cr, 24, 78);
  cairo_curve_to(cr, 18, 56, 28, 36, 44, 34);
  cairo_curve_to(cr, 60, 36, 70, 56, 64, 78);
  cairo_close_path(cr);
  furFill();
  // head with ears
  cairo_move_to(cr, 28, 24);
  cairo_line_to(cr, 30, 4);
  cairo_line_to(cr, 39, 14);
  cairo_line_to(cr, 49, 14);
  cairo_line_to(cr, 58, 4);
  cairo_line_to(cr, 60, 24);
  // The chin curve runs back to the starting point (28, 24), closing the head below the two ear
  // points at (30, 4) and (58, 4).
  cairo_curve_to(cr, 62, 38, 26, 38, 28, 24);
  cairo_close_path(cr);
  furFill();
  const Rgba green{0.45, 0.95, 0.55, 1};
  Eye(ctx, cr, 37, 23, 4.5, green);
  Eye(ctx, cr, 51, 23, 4.5, green);
  cairo_move_to(cr, 42, 29);
  cairo_line_to(cr, 46, 29);
  cairo_line_to(cr, 44, 31.5);
  cairo_close_path(cr);
  SetSource(cr, Rgba{1, 0.6, 0.7, 1});
  cairo_fill(cr);
  for (int side : {-1, 1})  // whiskers
    for (int k = 0; k < 2; ++k) {
      cairo_move_to(cr, 44 + side * 5, 30 + k * 2);
      cairo_line_to(cr, 44 + side * 20, 28 + k * 5);
      SetSource(cr, ctx.C("cream"), 0.6);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
  // a little gold collar bell
  cairo_arc(cr, 44, 39, 3, 0, 2 * M_PI);
  SetSource(cr, ctx.C("gold"));
  cairo_fill(cr);
  ctx.Save(c, "CreatureCat.png", "creatures", false);
}

}  // namespace

// Both pictures go to the "creatures" group and are not listed in "surfaces.dat".
void DrawCreatures(ArtContext& ctx) {
  Owl(ctx);
  Cat(ctx);
}

}  // namespace zv::artgen
