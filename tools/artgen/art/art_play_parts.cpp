// Parts of the play screen drawn over its background at fixed places: the drop section,
// the element buttons, the conveyor ribbon, the Stacker lines, the mouse cursor and the
// editor's eraser and paint brush.
#include <cmath>
#include <string>

#include "tools/artgen/art/art_context.h"
#include "tools/artgen/drawing/cell_shapes.h"
#include "tools/artgen/drawing/paint.h"

namespace zv::artgen {

namespace {

// "DropSectionOff.png" / "DropSectionOn.png", drawn at (1, 92): a gilded basket; lit from
// inside while it is on. The groove of the drop timer bar (6,202)-(77,205) is left dark.
void DropSection(ArtContext& ctx, const std::string& name, bool on) {
  // Two basket pictures share this code; `on` thickens the frame, adds the inner glow and lights
  // the arrow.
  Canvas c(84, 125);
  cairo_t* cr = c.Cr();
  RoundedRect(cr, 3, 3, 78, 119, 7);
  SetSource(cr, ctx.C("velvet_dark"), 0.92);
  // fill_preserve keeps the rounded rectangle as the current path for GoldStroke.
  cairo_fill_preserve(cr);
  GoldStroke(cr, 3, 119, on ? 3 : 2, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  // The glow is drawn before the basket, so the bowl and arrow cover its centre.
  if (on) Glow(cr, 42, 62, 58, ctx.C("lantern"), 0.45);
  // the basket: a woven bowl under the opening
  cairo_pattern_t* wood = WoodPattern(84, 125, ctx.C("wood_light"), ctx.C("wood_dark"), 21, false);
  // A bowl from (12, 58) to (72, 58), sagging to about y = 84, closed by the straight rim line.
  cairo_move_to(cr, 12, 58);
  cairo_curve_to(cr, 14, 92, 70, 92, 72, 58);
  cairo_close_path(cr);
  cairo_set_source(cr, wood);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(wood);
  SetSource(cr, ctx.C("ink"), 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  SetSource(cr, ctx.C("gold_dark"), 0.7);
  // Five strands 5 px apart, from y = 64 to y = 84, each 1.5 px narrower on both sides to stay
  // inside the bowl.
  for (int i = 0; i < 5; ++i) {  // weave
    cairo_move_to(cr, 14 + i * 1.5, 64 + i * 5);
    cairo_line_to(cr, 70 - i * 1.5, 64 + i * 5);
  }
  cairo_stroke(cr);
  // The scale turns the unit arc into a 62 x 12 ellipse at (42, 58). Restoring before the stroke
  // keeps the path but drops the scale, so the line width is not stretched.
  cairo_save(cr);
  cairo_translate(cr, 42, 58);
  cairo_scale(cr, 31, 6);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  // The ellipse spans y = 52 to 64, the 52 and 12 given here.
  GoldStroke(cr, 52, 12, 2.5, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  // an arrow down into the basket
  SetSource(cr, on ? ctx.C("lantern_hot") : ctx.C("gold"), on ? 0.95 : 0.55);
  // The arrow's point is at (42, 44); the shaft runs x = 38 to 46 from y = 16 to 30, the head x =
  // 32 to 52.
  cairo_move_to(cr, 42, 44);
  cairo_line_to(cr, 32, 30);
  cairo_line_to(cr, 38, 30);
  cairo_line_to(cr, 38, 16);
  cairo_line_to(cr, 46, 16);
  cairo_line_to(cr, 46, 30);
  cairo_line_to(cr, 52, 30);
  cairo_close_path(cr);
  cairo_fill(cr);
  // timer groove
  SetSource(cr, ctx.C("ink"));
  // In canvas pixels the groove is (6, 202) less the placement (1, 92), i.e. (5, 110) to (76,
  // 113); this rectangle covers it with a pixel to spare.
  cairo_rectangle(cr, 4, 109, 76, 6);
  cairo_fill(cr);
  ctx.Save(c, name, "play", true);
}

// A 44 px glow around a 30 px ball lit from the upper left; fill_preserve leaves the circle as the
// path for GoldStroke, which gets its top (cy - 30) and height (60).
void Orb(ArtContext& ctx, cairo_t* cr, double cx, double cy, const Rgba& colour) {
  Glow(cr, cx, cy, 44, colour, 0.5);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 9, cy - 11, 3, cx, cy, 30);
  const Rgba hi = Lighter(colour, 0.7), lo = Darker(colour, 0.55);
  cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 0.55, colour.r, colour.g, colour.b);
  cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, 30, 0, 2 * M_PI);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  GoldStroke(cr, cy - 30, 60, 3, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
}

// Element buttons, drawn at (1, 217), (1, 317) and (1, 426) over the panel's sockets.
void Elements(ArtContext& ctx) {
  {
    // Each button has its own canvas height, and its centre sits at half that height.
    Canvas c(84, 94);
    cairo_t* cr = c.Cr();
    const double cx = 42, cy = 47;
    Orb(ctx, cr, cx, cy, ctx.C("fire"));
    SetSource(cr, ctx.C("lantern_hot"), 0.95);  // a flame
    cairo_move_to(cr, cx, cy - 20);
    cairo_curve_to(cr, cx + 16, cy - 4, cx + 12, cy + 16, cx, cy + 17);
    cairo_curve_to(cr, cx - 12, cy + 16, cx - 15, cy + 2, cx - 6, cy - 8);
    cairo_curve_to(cr, cx - 4, cy - 1, cx - 1, cy - 1, cx, cy - 20);
    cairo_fill(cr);
    SetSource(cr, ctx.C("fire"), 0.9);
    cairo_move_to(cr, cx, cy - 4);
    cairo_curve_to(cr, cx + 8, cy + 4, cx + 6, cy + 14, cx, cy + 14);
    cairo_curve_to(cr, cx - 6, cy + 14, cx - 8, cy + 6, cx, cy - 4);
    cairo_fill(cr);
    ctx.Save(c, "ElementFire.png", "play", true);
  }
  {
    Canvas c(84, 109);
    cairo_t* cr = c.Cr();
    const double cx = 42, cy = 54.5;
    Orb(ctx, cr, cx, cy, ctx.C("water"));
    // The drop's tip is at cy - 20; its round bottom is the half circle of radius 13 around (cx,
    // cy + 7), drawn from angle 0 to pi through the lowest point.
    SetSource(cr, {1, 1, 1, 1}, 0.9);  // a drop
    cairo_move_to(cr, cx, cy - 20);
    cairo_curve_to(cr, cx + 6, cy - 8, cx + 13, cy, cx + 13, cy + 7);
    cairo_arc(cr, cx, cy + 7, 13, 0, M_PI);
    cairo_curve_to(cr, cx - 13, cy, cx - 6, cy - 8, cx, cy - 20);
    cairo_fill(cr);
    SetSource(cr, ctx.C("water"), 0.6);
    cairo_arc(cr, cx + 4, cy + 9, 5, 0, 2 * M_PI);
    cairo_fill(cr);
    ctx.Save(c, "ElementWater.png", "play", true);
  }
  {
    Canvas c(84, 90);
    cairo_t* cr = c.Cr();
    const double cx = 42, cy = 45;
    // The air orb takes 35% of the water colour.
    Orb(ctx, cr, cx, cy, Mix(ctx.C("air"), ctx.C("water"), 0.35));
    SetSource(cr, {1, 1, 1, 1}, 0.9);  // swirls of wind
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Three strokes 26, 21 and 16 px long, each starting 3 px further right and curling upwards by
    // a radius-5 arc.
    for (int i = 0; i < 3; ++i) {
      const double y = cy - 10 + i * 10, len = 26 - i * 5;
      cairo_move_to(cr, cx - 16 + i * 3, y);
      cairo_line_to(cr, cx - 16 + i * 3 + len - 6, y);
      cairo_arc_negative(cr, cx - 16 + i * 3 + len - 6, y - 5, 5, M_PI / 2, -M_PI / 2 - 0.8);
      cairo_stroke(cr);
    }
    ctx.Save(c, "ElementAir.png", "play", true);
  }
}

// "lenta.png": the moving marks of the conveyor, read as a 792 x 12 strip from x = 0..63,
// so the pattern repeats every 64 pixels.
void Ribbon(ArtContext& ctx) {
  // 792 + 64 + 8 = 864 px wide, so a 792-wide strip read from x = 63 ends at 855, still inside.
  Canvas c(792 + 64 + 8, 12);
  cairo_t* cr = c.Cr();
  // Starting at -64 and running past the width draws the chevrons the edges cut. One chevron in
  // four, where x % 64 == 0, is fully opaque.
  for (int x = -64; x < c.Width() + 64; x += 16) {
    SetSource(cr, ctx.C("gold_light"), x % 64 == 0 ? 1.0 : 0.7);
    cairo_move_to(cr, x, 2);
    cairo_line_to(cr, x + 6, 2);
    cairo_line_to(cr, x + 10, 6);
    cairo_line_to(cr, x + 6, 10);
    cairo_line_to(cr, x, 10);
    cairo_line_to(cr, x + 4, 6);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  ctx.Save(c, "lenta.png", "play", true);
}

void StackerLines(ArtContext& ctx) {
  {
    Canvas c(715, 4);  // under the Stacker creature, x = 85 to 800
    cairo_t* cr = c.Cr();
    // Vertical gradient: the danger colour at 60% on both edges, the hot colour solid in the
    // middle.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 4);
    const Rgba d = ctx.C("danger"), h = ctx.C("lantern_hot");
    cairo_pattern_add_color_stop_rgba(p, 0, d.r, d.g, d.b, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0.5, h.r, h.g, h.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, d.r, d.g, d.b, 0.6);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    ctx.Save(c, "EndOfLevelLine.png", "play", true);
  }
  {
    Canvas c(713, 8);  // the floor of the Stacker board at (85, 592)
    cairo_t* cr = c.Cr();
    // The gold gradient spans the 8 px height.
    cairo_pattern_t* p = GoldGradient(0, 8, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    ctx.Save(c, "StackerUnderLine.png", "play", true);
  }
}

// "cursor.png": a gilded arrow whose tip is the picture's top-left pixel (the game draws the
// cursor's top-left corner at the mouse).
void Cursor(ArtContext& ctx) {
  Canvas c(32, 32);
  cairo_t* cr = c.Cr();
  auto arrow = [&]() {
    cairo_move_to(cr, 1, 1);
    cairo_line_to(cr, 1, 22);
    cairo_line_to(cr, 6.5, 17);
    cairo_line_to(cr, 10.5, 26);
    cairo_line_to(cr, 14, 24.5);
    cairo_line_to(cr, 10, 15.5);
    cairo_line_to(cr, 17, 15.5);
    cairo_close_path(cr);
  };
  // The shadow is the same arrow moved by (1.5, 2) in faint ink, drawn first so the gilded arrow
  // covers all but its offset edge.
  cairo_save(cr);
  cairo_translate(cr, 1.5, 2);
  arrow();
  SetSource(cr, ctx.C("ink"), 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
  arrow();
  // Lightest at the tip, turning to plain gold towards (14, 24).
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 14, 24);
  const Rgba a = ctx.C("gold_light"), b = ctx.C("gold");
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetSource(cr, ctx.C("ink"));
  cairo_set_line_width(cr, 1.2);
  // Round joins keep the corners of the outline, the tip among them, from spiking out.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  ctx.Save(c, "cursor.png", "play", true);
}

void EditorTools(ArtContext& ctx) {
  {
    Canvas c(kCell, kCell);  // the eraser over a cell
    cairo_t* cr = c.Cr();
    // Inset by 1.5 so the 2 px border stays inside the cell; the cross keeps 9 px from every side.
    cairo_rectangle(cr, 1.5, 1.5, kCell - 3, kCell - 3);
    SetSource(cr, ctx.C("danger"), 0.25);
    cairo_fill_preserve(cr);
    SetSource(cr, ctx.C("danger"), 0.95);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 9, 9);
    cairo_line_to(cr, kCell - 9, kCell - 9);
    cairo_move_to(cr, kCell - 9, 9);
    cairo_line_to(cr, 9, kCell - 9);
    SetSource(cr, ctx.C("cream"));
    cairo_stroke(cr);
    ctx.Save(c, "EditorEraser.png", "play", true);
  }
  {
    Canvas c(32, 32);  // the paint brush, bristles at the top-left
    cairo_t* cr = c.Cr();
    // The handle runs from (12, 12) to (28, 28), a gold ferrule covers (8, 8) to (12, 12), and the
    // triangle of bristles reaches the corner at (1, 1).
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 5);
    SetSource(cr, ctx.C("wood_light"));
    cairo_move_to(cr, 12, 12);
    cairo_line_to(cr, 28, 28);
    cairo_stroke(cr);
    SetSource(cr, ctx.C("gold"));
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, 8, 8);
    cairo_line_to(cr, 12, 12);
    cairo_stroke(cr);
    SetSource(cr, ctx.C("lantern_hot"));
    cairo_move_to(cr, 1, 1);
    cairo_line_to(cr, 9, 4);
    cairo_line_to(cr, 4, 9);
    cairo_close_path(cr);
    cairo_fill(cr);
    ctx.Save(c, "BrushPaint.png", "play", true);
  }
}

}  // namespace

void DrawPlayParts(ArtContext& ctx) {
  // Each part is saved on its own, so the order only decides the order of saving.
  DropSection(ctx, "DropSectionOff.png", false);
  DropSection(ctx, "DropSectionOn.png", true);
  Elements(ctx);
  Ribbon(ctx);
  StackerLines(ctx);
  Cursor(ctx);
  EditorTools(ctx);
}

}  // namespace zv::artgen
