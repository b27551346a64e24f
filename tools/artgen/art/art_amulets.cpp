// The twenty amulets of the shop, one family per element and four levels each, every one in
// a large picture for the shelf (72 x 72, the catalogue's "Pict") and a small one for the
// player's row (28 x 28): Economy the gold rings ("ring1.png", "ring2_1.png", "ring3.png",
// "ring4.png"), Earth the stone pendants ("amulet1..4.png"), Fire the lanterns
// ("lantern1..4.png"), Water the bowls ("bowl1..4.png") and Air the feather talismans
// ("AmuletAir1..4.png"). The small ones are "small" + the picture's name, and
// "SmallAmuletAir1..4.png" for Air. A higher level is richer: more gems, a brighter glow.
#include <cmath>
#include <string>

#include "tools/artgen/art/art_context.h"
#include "tools/artgen/drawing/paint.h"

namespace zv::artgen {

namespace {

constexpr int kLarge = 72, kSmall = 28;

// The gem colours by level, one hue per level so that the four read apart.
Rgba LevelGem(int level) {
  static const Rgba gems[4] = {{0.30, 0.85, 0.45, 1}, {0.30, 0.60, 1.00, 1}, {0.95, 0.25, 0.30, 1}, {0.75, 0.40, 1.00, 1}};
  return gems[(level - 1) & 3];
}

void Stone(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r);
  const Rgba light = Lighter(c, 0.6), dark = Darker(c, 0.5);
  cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 0.5, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  Glow(cr, cx - r * 0.35, cy - r * 0.4, r * 0.5, Rgba{1, 1, 1, 1}, 0.8);
}

void GoldPath(ArtContext& ctx, cairo_t* cr, double y, double h, double width) {
  cairo_pattern_t* g = GoldGradient(y, y + h, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  cairo_set_source(cr, g);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
  cairo_pattern_destroy(g);
  SetSource(cr, ctx.C("gold_dark"), 0.8);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// Economy: a gold ring seen from the front with its stones on top.
void Ring(ArtContext& ctx, cairo_t* cr, int level) {
  cairo_save(cr);
  cairo_translate(cr, 36, 42);
  cairo_scale(cr, 1, 0.85);
  cairo_arc(cr, 0, 0, 21, 0, 2 * M_PI);
  cairo_restore(cr);
  GoldPath(ctx, cr, 20, 44, 7);
  const Rgba gem = LevelGem(level);
  Stone(cr, 36, 22, 7 + level, gem);
  for (int k = 1; k < level; ++k) {
    const double dx = (k % 2 ? 1 : -1) * (8 + 3 * ((k + 1) / 2) + level);
    Stone(cr, 36 + dx, 26 + 2 * ((k + 1) / 2), 3.5, Lighter(gem, 0.3));
  }
}

// Earth: a round stone pendant on a chain, a carved rune in it.
void Pendant(ArtContext& ctx, cairo_t* cr, int level) {
  cairo_move_to(cr, 18, 4);
  cairo_curve_to(cr, 22, 22, 50, 22, 54, 4);
  GoldPath(ctx, cr, 4, 18, 2);
  const Rgba stone = Mix(Rgba{0.35, 0.55, 0.30, 1}, Rgba{0.55, 0.40, 0.25, 1}, (level - 1) / 3.0);
  cairo_arc(cr, 36, 42, 22, 0, 2 * M_PI);
  GoldPath(ctx, cr, 20, 44, 4 + level * 0.5);
  Stone(cr, 36, 42, 19, stone);
  // the rune: as many strokes as the level
  SetSource(cr, ctx.C("gold_light"), 0.9);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 36, 30);
  cairo_line_to(cr, 36, 54);
  cairo_stroke(cr);
  for (int k = 0; k < level; ++k) {
    const double y = 33 + k * 5.5;
    cairo_move_to(cr, 36, y);
    cairo_line_to(cr, k % 2 ? 28 : 44, y + 5);
    cairo_stroke(cr);
  }
  if (level >= 3) Stone(cr, 36, 19, 4, LevelGem(level));
}

// Fire: a little lantern with its flame; the glow grows with the level.
void FireLantern(ArtContext& ctx, cairo_t* cr, int level) {
  Glow(cr, 36, 40, 20 + level * 5, ctx.C("fire"), 0.35 + level * 0.08);
  cairo_arc(cr, 36, 10, 5, M_PI, 2 * M_PI);  // the handle
  GoldPath(ctx, cr, 4, 8, 2);
  cairo_move_to(cr, 24, 16);
  cairo_line_to(cr, 48, 16);
  cairo_line_to(cr, 44, 22);
  cairo_line_to(cr, 28, 22);
  cairo_close_path(cr);
  GoldPath(ctx, cr, 16, 6, 3);
  // the glass
  RoundedRect(cr, 25, 22, 22, 34, 4);
  SetSource(cr, ctx.C("lantern_hot"), 0.35);
  cairo_fill_preserve(cr);
  GoldPath(ctx, cr, 22, 34, 2.5);
  // the flame
  cairo_move_to(cr, 36, 27 - level);
  cairo_curve_to(cr, 44, 38, 42, 50, 36, 50);
  cairo_curve_to(cr, 30, 50, 28, 38, 36, 27 - level);
  cairo_pattern_t* f = cairo_pattern_create_linear(0, 27, 0, 50);
  const Rgba fire = ctx.C("fire"), hot = ctx.C("lantern_hot");
  cairo_pattern_add_color_stop_rgb(f, 0, fire.r, fire.g, fire.b);
  cairo_pattern_add_color_stop_rgb(f, 1, hot.r, hot.g, hot.b);
  cairo_set_source(cr, f);
  cairo_fill(cr);
  cairo_pattern_destroy(f);
  cairo_move_to(cr, 24, 56);
  cairo_line_to(cr, 48, 56);
  cairo_line_to(cr, 52, 64);
  cairo_line_to(cr, 20, 64);
  cairo_close_path(cr);
  GoldPath(ctx, cr, 56, 8, 3);
  for (int k = 1; k < level; ++k) Stone(cr, 22 + k * 7, 60, 2.5, LevelGem(k + 1));
}

// Water: a bowl brimming with water, drops above it.
void WaterBowl(ArtContext& ctx, cairo_t* cr, int level) {
  const Rgba water = ctx.C("water");
  cairo_move_to(cr, 10, 34);
  cairo_curve_to(cr, 12, 62, 60, 62, 62, 34);
  cairo_close_path(cr);
  GoldPath(ctx, cr, 34, 28, 3);
  cairo_move_to(cr, 10, 34);
  cairo_curve_to(cr, 12, 62, 60, 62, 62, 34);
  cairo_close_path(cr);
  SetSource(cr, ctx.C("wood"), 0.9);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 36, 34);
  cairo_scale(cr, 1, 0.28);
  cairo_arc(cr, 0, 0, 25, 0, 2 * M_PI);
  cairo_restore(cr);
  SetSource(cr, water, 0.95);
  cairo_fill(cr);
  Glow(cr, 36, 34, 20, Lighter(water, 0.5), 0.6);
  cairo_move_to(cr, 30, 62);
  cairo_line_to(cr, 42, 62);
  cairo_line_to(cr, 46, 67);
  cairo_line_to(cr, 26, 67);
  cairo_close_path(cr);
  GoldPath(ctx, cr, 62, 5, 2);
  for (int k = 0; k < level; ++k) {  // drops rising above the bowl
    const double x = 36 + (k - (level - 1) / 2.0) * 9, y = 20 - (k % 2) * 6;
    cairo_move_to(cr, x, y - 6);
    cairo_curve_to(cr, x + 4, y, x + 3, y + 4, x, y + 4);
    cairo_curve_to(cr, x - 3, y + 4, x - 4, y, x, y - 6);
    SetSource(cr, Lighter(water, 0.3), 0.95);
    cairo_fill(cr);
  }
}

// Air: a talisman of feathers on a silver ring, the wind curling round it.
void Feather(cairo_t* cr, double angle, const Rgba& c) {
  cairo_save(cr);
  cairo_translate(cr, 36, 40);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, 9, -10, 7, -26, 0, -32);
  cairo_curve_to(cr, -7, -26, -9, -10, 0, 0);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, -32);
  cairo_pattern_add_color_stop_rgb(p, 0, c.r * 0.7, c.g * 0.7, c.b * 0.8);
  cairo_pattern_add_color_stop_rgb(p, 1, 1, 1, 1);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, -30);
  cairo_set_source_rgba(cr, 0.3, 0.4, 0.6, 0.6);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void AirTalisman(ArtContext& ctx, cairo_t* cr, int level) {
  const Rgba air = ctx.C("air");
  Glow(cr, 36, 36, 30, air, 0.25 + 0.08 * level);
  // the wind: one curl per level
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int k = 0; k < level; ++k) {
    cairo_arc(cr, 36, 38, 26 - k * 3, M_PI * (0.9 + 0.3 * k), M_PI * (1.6 + 0.3 * k));
    SetSource(cr, air, 0.8);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  const int feathers = 2 + (level + 1) / 2;
  for (int k = 0; k < feathers; ++k) Feather(cr, (k - (feathers - 1) / 2.0) * 0.45, air);
  cairo_arc(cr, 36, 46, 9, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.85, 0.88, 0.95);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Stone(cr, 36, 46, 5, LevelGem(level));
}

using Painter = void (*)(ArtContext&, cairo_t*, int);

void Amulet(ArtContext& ctx, Painter paint, int level, const std::string& large, const std::string& small) {
  {
    Canvas c(kLarge, kLarge);
    paint(ctx, c.Cr(), level);
    ctx.Save(c, large, "amulets", false);
  }
  Canvas c(kSmall, kSmall);
  cairo_scale(c.Cr(), static_cast<double>(kSmall) / kLarge, static_cast<double>(kSmall) / kLarge);
  paint(ctx, c.Cr(), level);
  ctx.Save(c, small, "amulets", false);
}

}  // namespace

void DrawAmulets(ArtContext& ctx) {
  for (int n = 1; n <= 4; ++n) {
    const std::string i = std::to_string(n);
    const std::string ring = n == 2 ? "ring2_1.png" : "ring" + i + ".png";
    Amulet(ctx, Ring, n, ring, "small" + ring);
    Amulet(ctx, Pendant, n, "amulet" + i + ".png", "smallamulet" + i + ".png");
    Amulet(ctx, FireLantern, n, "lantern" + i + ".png", "smalllantern" + i + ".png");
    Amulet(ctx, WaterBowl, n, "bowl" + i + ".png", "smallbowl" + i + ".png");
    Amulet(ctx, AirTalisman, n, "AmuletAir" + i + ".png", "SmallAmuletAir" + i + ".png");
  }
}

}  // namespace zv::artgen
