/*
 * Draws the episode-themed artwork: a full level scene filling a canvas, scattered marks over an
 * area and a small round emblem for each theme. ThemeOfEpisode folds any episode number onto a
 * theme, and ThemeColours turns the theme into a four-colour palette from the context's named
 * colours. ThemedLevelScene, ThemeMarks and ThemeSign each fetch that palette and switch on the
 * theme. Their random placement comes from Random01 fed a local copy of the seed passed in. The
 * file-local helpers House, Snow, Rain and Cloud are the shapes those switches reuse.
 */
#include "tools/artgen/art/art_themes.h"

#include <cmath>

#include "tools/artgen/drawing/paint.h"
#include "tools/artgen/drawing/scenery.h"

namespace zv::artgen {

namespace {

// Draws a wall of height h standing on the ground line, with a roof in the same colour that
// overhangs each side by a tenth of w and peaks 0.45 w above the wall. It also draws one window.
// With x = 0, w = 40, h = 50 and ground 100, the wall spans y 50 to 100, the roof runs from x -4
// to 44 and peaks at y 32.
void House(cairo_t* cr, double x, double ground, double w, double h, const Rgba& wall, const Rgba& window) {
  SetSource(cr, wall);
  cairo_rectangle(cr, x, ground - h, w, h);
  cairo_fill(cr);
  cairo_move_to(cr, x - w * 0.1, ground - h);
  cairo_line_to(cr, x + w / 2, ground - h - w * 0.45);
  cairo_line_to(cr, x + w * 1.1, ground - h);
  cairo_close_path(cr);
  cairo_fill(cr);
  SetSource(cr, window, 0.85);
  cairo_rectangle(cr, x + w * 0.3, ground - h * 0.7, w * 0.2, h * 0.25);
  cairo_fill(cr);
}

// Each flake takes four Random01 draws in a fixed order: x, y, a radius from 0.6 to 2.2 and an
// alpha from 0.35 to 0.75. Reordering them changes every flake drawn for a given seed.
void Snow(cairo_t* cr, double x, double y, double w, double h, int count, uint32_t seed, const Rgba& c) {
  uint32_t s = seed;
  for (int i = 0; i < count; ++i) {
    const double px = x + Random01(s) * w, py = y + Random01(s) * h, r = 0.6 + Random01(s) * 1.6;
    SetSource(cr, c, 0.35 + 0.4 * Random01(s));
    cairo_arc(cr, px, py, r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

// Drops are strokes that slant left by 0.3 of their length, which runs from 8 to 22 pixels. Each
// drop is stroked on its own because each gets its own alpha.
void Rain(cairo_t* cr, double w, double h, int count, uint32_t seed, const Rgba& c) {
  uint32_t s = seed;
  cairo_set_line_width(cr, 1);
  for (int i = 0; i < count; ++i) {
    const double px = Random01(s) * w, py = Random01(s) * h, len = 8 + Random01(s) * 14;
    SetSource(cr, c, 0.18 + 0.2 * Random01(s));
    cairo_move_to(cr, px, py);
    cairo_line_to(cr, px - len * 0.3, py + len);
    cairo_stroke(cr);
  }
}

// Five circles step along x by half of s. Every odd one is raised by 0.2 s, and the radii cycle
// through 0.45, 0.55 and 0.65 of s. Each circle is filled separately, so where they overlap a
// translucent colour builds up.
void Cloud(cairo_t* cr, double x, double y, double s, const Rgba& c, double alpha) {
  SetSource(cr, c, alpha);
  for (int i = 0; i < 5; ++i) {
    cairo_arc(cr, x + (i - 2) * s * 0.5, y - (i % 2) * s * 0.2, s * (0.45 + 0.1 * (i % 3)), 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

}  // namespace

// The double modulo keeps negative episodes in range: with episode -1 the inner remainder is -1,
// and adding kThemeCount gives the last theme.
TTheme ThemeOfEpisode(int episode) {
  return static_cast<TTheme>(((episode % kThemeCount) + kThemeCount) % kThemeCount);
}

// The meadow and water mixes are computed once, before the switch, because several themes share
// them. Each case fills TThemeColours in its declared field order. Any theme value not listed
// falls through to the Meadow palette.
TThemeColours ThemeColours(const ArtContext& ctx, TTheme theme) {
  const Rgba meadow = Mix(Mix(ctx.C("hill"), ctx.C("mist"), 0.36), Mix(ctx.C("water"), ctx.C("gold"), 0.5), 0.12);
  const Rgba water = Mix(ctx.C("water"), ctx.C("sky_top"), 0.72);
  switch (theme) {
    case TTheme::Frozen:
      return {Mix(ctx.C("moon"), ctx.C("sky_mid"), 0.55), Mix(ctx.C("tree"), ctx.C("moon"), 0.35), Mix(ctx.C("water"), ctx.C("moon"), 0.5),
              Mix(ctx.C("water"), ctx.C("moon"), 0.35)};
    case TTheme::Woods:
      return {Mix(meadow, ctx.C("tree"), 0.45), Mix(ctx.C("tree"), ctx.C("air"), 0.2), Mix(ctx.C("tree"), ctx.C("air"), 0.4), water};
    case TTheme::Sea:
      return {Mix(ctx.C("water"), ctx.C("sky_top"), 0.55), Mix(meadow, ctx.C("gold"), 0.25), ctx.C("water"), Mix(ctx.C("water"), ctx.C("sky_top"), 0.4)};
    case TTheme::Hills:
      return {Mix(ctx.C("hill"), ctx.C("ink"), 0.35), Mix(ctx.C("tree"), ctx.C("ink"), 0.4), ctx.C("mist"), water};
    case TTheme::Desert:
      return {Mix(ctx.C("gold_dark"), ctx.C("sky_mid"), 0.45), Mix(ctx.C("gold"), ctx.C("fire"), 0.3), Mix(ctx.C("gold"), ctx.C("fire"), 0.5), water};
    case TTheme::Town:
      return {Mix(ctx.C("wood_dark"), ctx.C("sky_mid"), 0.5), Mix(ctx.C("wood"), ctx.C("ink"), 0.3), ctx.C("lantern"), water};
    case TTheme::Storm:
      return {Mix(ctx.C("hill"), ctx.C("ink"), 0.5), Mix(ctx.C("tree"), ctx.C("ink"), 0.5), Mix(ctx.C("mist"), ctx.C("ink"), 0.4), Mix(ctx.C("water"), ctx.C("ink"), 0.5)};
    case TTheme::Stars:
      return {Mix(ctx.C("sky_top"), ctx.C("sky_mid"), 0.5), Mix(ctx.C("mist"), ctx.C("moon"), 0.3), ctx.C("star"), Mix(ctx.C("sky_low"), ctx.C("star"), 0.3)};
    case TTheme::Meadow:
    default:
      return {meadow, Mix(ctx.C("tree"), ctx.C("sky_mid"), 0.35), ctx.C("water"), water};
  }
}

void ThemedLevelScene(ArtContext& ctx, Canvas& c, TTheme theme, uint32_t seed) {
  const double w = c.Width(), h = c.Height();
  const TThemeColours t = ThemeColours(ctx, theme);
  // Stars gets a dense sky of 420 stars, Storm a nearly hidden one of 30, and every other theme
  // 160.
  const int stars = theme == TTheme::Stars ? 420 : theme == TTheme::Storm ? 30 : 160;
  const Rgba top = theme == TTheme::Storm ? Darker(ctx.C("sky_top"), 0.4) : Darker(ctx.C("sky_top"), 0.2);
  NightSky(c, top, Mix(ctx.C("sky_mid"), t.Tint, 0.25), Mix(ctx.C("sky_low"), t.Tint, 0.35), Mix(ctx.C("mist"), t.Tint, 0.4),
           ctx.C("star"), seed, stars);
  cairo_t* cr = c.Cr();
  // This stream is kept apart from seed + 1, + 2 and so on, which go to Hills, Snow and Fireflies.
  // The uint32_t arithmetic simply wraps for large seeds.
  uint32_t s = seed * 7 + 1;
  switch (theme) {
    case TTheme::Frozen:
      Moon(cr, w * 0.8, h * 0.18, 24, ctx.C("moon"));
      Hills(cr, w, h, h * 0.62, 40, Mix(ctx.C("moon"), ctx.C("sky_mid"), 0.6), seed + 1);
      SetSource(cr, t.Water, 0.9);  // the frozen lake
      cairo_save(cr);
      // Squashing y to 0.18 turns the circle into a flat ellipse. The centre's y is divided by
      // 0.18 so that it still lands at 0.86 h once scaled. The path is kept after the restore, so
      // the fill keeps the ellipse shape.
      cairo_scale(cr, 1, 0.18);
      cairo_arc(cr, w * 0.5, h * 0.86 / 0.18, w * 0.42, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_fill(cr);
      for (int i = 0; i < 6; ++i) FirTree(cr, 30 + i * 130 + Random01(s) * 40, h * 0.8, 60 + Random01(s) * 40, t.Feature);
      Snow(cr, 0, 0, w, h, 260, seed + 3, ctx.C("moon"));
      break;
    case TTheme::Woods:
      Hills(cr, w, h, h * 0.7, 30, Mix(ctx.C("hill"), t.Tint, 0.2), seed + 1);
      // The 22 trees stand at random x with bases between 0.78 h and 0.98 h. Each is shaded up to
      // 0.3 of the way toward ink.
      for (int i = 0; i < 22; ++i) FirTree(cr, Random01(s) * w, h * (0.78 + 0.2 * Random01(s)), 70 + Random01(s) * 90, Mix(ctx.C("tree"), ctx.C("ink"), 0.3 * Random01(s)));
      Fireflies(ctx, cr, 0, h * 0.3, w, h * 0.6, 30, seed + 3);
      break;
    case TTheme::Sea: {
      Moon(cr, w * 0.2, h * 0.2, 26, ctx.C("moon"));
      // The rectangle path is laid first and is still current when the gradient is set as the
      // source, so the fill paints the sea with a gradient from water at the horizon down to a
      // darker water.
      cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38);
      cairo_pattern_t* p = cairo_pattern_create_linear(0, h * 0.62, 0, h);
      cairo_pattern_add_color_stop_rgb(p, 0, t.Water.r, t.Water.g, t.Water.b);
      const Rgba deep = Darker(t.Water, 0.6);
      cairo_pattern_add_color_stop_rgb(p, 1, deep.r, deep.g, deep.b);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_set_line_width(cr, 2);
      // There are 40 short strokes under the moon's x, 4.5 pixels apart. Their alpha falls from
      // 0.25 down to 0.055 on the last one.
      for (int i = 0; i < 40; ++i) {  // the moon's path on the water
        const double y = h * 0.64 + i * 4.5, half = 8 + Random01(s) * 30;
        SetSource(cr, ctx.C("moon"), 0.25 - i * 0.005);
        cairo_move_to(cr, w * 0.2 - half, y);
        cairo_line_to(cr, w * 0.2 + half, y);
        cairo_stroke(cr);
      }
      SetSource(cr, Mix(ctx.C("hill"), ctx.C("ink"), 0.4));  // an island on the horizon
      cairo_save(cr);
      cairo_translate(cr, w * 0.72, h * 0.625);
      cairo_scale(cr, w * 0.16, h * 0.05);
      // After the translate and scale, the arc from pi to 2 pi is the upper half of a unit circle.
      // It becomes a dome 0.32 w wide and 0.05 h tall, resting on the horizon at 0.625 h.
      cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
      cairo_restore(cr);
      cairo_fill(cr);
      break;
    }
    case TTheme::Hills:
      Hills(cr, w, h, h * 0.5, 50, Mix(ctx.C("hill"), ctx.C("mist"), 0.3), seed + 1);
      Glow(cr, w * 0.5, h * 0.62, w * 0.5, ctx.C("mist"), 0.18);
      Hills(cr, w, h, h * 0.65, 40, ctx.C("hill"), seed + 2);
      Hills(cr, w, h, h * 0.8, 30, Mix(ctx.C("hill"), ctx.C("ink"), 0.4), seed + 3);
      break;
    case TTheme::Desert:
      Moon(cr, w * 0.75, h * 0.22, 34, Mix(ctx.C("moon"), ctx.C("gold"), 0.3));
      Hills(cr, w, h, h * 0.66, 22, Mix(t.Feature, ctx.C("sky_mid"), 0.5), seed + 1);
      Hills(cr, w, h, h * 0.8, 16, Mix(t.Feature, ctx.C("ink"), 0.4), seed + 2);
      SetSource(cr, Mix(t.Feature, ctx.C("ink"), 0.5));  // a pyramid far away
      // The fill closes the triangle by itself: its base runs from 0.18 w to 0.34 w on 0.7 h, and
      // its apex is at 0.26 w, 0.52 h.
      cairo_move_to(cr, w * 0.18, h * 0.7);
      cairo_line_to(cr, w * 0.26, h * 0.52);
      cairo_line_to(cr, w * 0.34, h * 0.7);
      cairo_fill(cr);
      break;
    case TTheme::Town:
      Moon(cr, w * 0.85, h * 0.16, 22, ctx.C("moon"));
      // Houses step right by 40 to 80 pixels, starting at x = -10 so the first one overhangs the
      // left edge. The loop stops once x reaches the canvas width.
      for (double x = -10; x < w; x += 40 + Random01(s) * 40)
        House(cr, x, h * 0.95, 36 + Random01(s) * 30, 40 + Random01(s) * 90, Mix(t.Feature, ctx.C("ink"), 0.3 * Random01(s)), ctx.C("lantern"));
      break;
    case TTheme::Storm:
      for (int i = 0; i < 9; ++i) Cloud(cr, Random01(s) * w, h * (0.08 + 0.3 * Random01(s)), 60 + Random01(s) * 60, ctx.C("mist"), 0.25);
      Hills(cr, w, h, h * 0.75, 20, t.Ground, seed + 1);
      Rain(cr, w, h, 500, seed + 4, ctx.C("moon"));
      break;
    case TTheme::Stars:
      Moon(cr, w * 0.5, h * 0.25, 40, ctx.C("moon"));
      Glow(cr, w * 0.5, h * 0.25, 160, ctx.C("star"), 0.2);
      Hills(cr, w, h, h * 0.9, 12, Mix(ctx.C("hill"), ctx.C("sky_top"), 0.4), seed + 1);
      break;
    case TTheme::Meadow:
    default:
      Moon(cr, w * 0.15, h * 0.2, 26, ctx.C("moon"));
      Hills(cr, w, h, h * 0.74, 34, Mix(ctx.C("hill"), t.Tint, 0.18), seed + 1);
      for (int i = 0; i < 5; ++i) FirTree(cr, 60 + i * 150, h * 0.83, 80 + (i * 29 % 40), ctx.C("tree"));
      Fireflies(ctx, cr, 0, h * 0.5, w, h * 0.45, 14, seed + 3);
      break;
  }
  // a soft darkening so that the frags stand out
  SetSource(cr, ctx.C("ink"), 0.25);
  cairo_paint(cr);
}

// Scatters small marks of the theme over a w by h area: wave curls for Sea, dune curves for
// Desert, tiny houses for Town, rain for Storm, glints for Stars and snow for Frozen. Woods, Hills
// and Meadow draw nothing.
void ThemeMarks(ArtContext& ctx, cairo_t* cr, TTheme theme, double w, double h, uint32_t seed) {
  const TThemeColours t = ThemeColours(ctx, theme);
  uint32_t s = seed;
  switch (theme) {
    case TTheme::Frozen: Snow(cr, 0, 0, w, h, 500, seed, ctx.C("moon")); break;
    case TTheme::Sea:
      cairo_set_line_width(cr, 1.5);
      for (int i = 0; i < 120; ++i) {
        const double x = Random01(s) * w, y = Random01(s) * h;
        SetSource(cr, ctx.C("moon"), 0.18);
        cairo_move_to(cr, x, y);
        // Each curl is a curve 12 pixels wide that rises 3 pixels between its ends.
        cairo_curve_to(cr, x + 4, y - 3, x + 8, y - 3, x + 12, y);
        cairo_stroke(cr);
      }
      break;
    case TTheme::Desert:
      cairo_set_line_width(cr, 2);
      for (int i = 0; i < 60; ++i) {
        const double x = Random01(s) * w, y = Random01(s) * h;
        SetSource(cr, Lighter(t.Feature, 0.3), 0.25);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 10, y - 8, x + 24, y - 8, x + 34, y);
        cairo_stroke(cr);
      }
      break;
    case TTheme::Town:
      for (int i = 0; i < 70; ++i) House(cr, Random01(s) * w, Random01(s) * h, 10, 9, Mix(t.Feature, ctx.C("ink"), 0.2), ctx.C("lantern"));
      break;
    case TTheme::Storm: Rain(cr, w, h, 700, seed, ctx.C("moon")); break;
    case TTheme::Stars:
      for (int i = 0; i < 220; ++i) {
        const double x = Random01(s) * w, y = Random01(s) * h;
        Glow(cr, x, y, 2 + Random01(s) * 5, ctx.C("star"), 0.7);
      }
      break;
    default: break;
  }
}

// Draws the theme's emblem centred on cx, cy, with most parts sized as fractions of r.
void ThemeSign(ArtContext& ctx, cairo_t* cr, TTheme theme, double cx, double cy, double r, uint32_t seed) {
  const TThemeColours t = ThemeColours(ctx, theme);
  switch (theme) {
    case TTheme::Frozen:
      SetSource(cr, ctx.C("moon"));
      cairo_set_line_width(cr, 1.6);
      // Six spokes at 60 degree steps, each 0.7 r long, all laid into one path and stroked
      // together.
      for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * 0.7 * std::cos(i * M_PI / 3), cy + r * 0.7 * std::sin(i * M_PI / 3));
      }
      cairo_stroke(cr);
      break;
    case TTheme::Woods: FirTree(cr, cx, cy + r * 0.8, r * 1.5, Mix(ctx.C("tree"), ctx.C("air"), 0.5)); break;
    case TTheme::Sea:
      SetSource(cr, t.Water);
      cairo_rectangle(cr, cx - r, cy + r * 0.1, 2 * r, r);
      cairo_fill(cr);
      Moon(cr, cx, cy - r * 0.25, r * 0.35, ctx.C("moon"));
      break;
    case TTheme::Hills:
      Hills(cr, cx + r, cy + r, cy - r * 0.1, r * 0.25, ctx.C("hill"), seed);
      Glow(cr, cx, cy, r, ctx.C("mist"), 0.4);
      break;
    case TTheme::Desert:
      SetSource(cr, t.Feature);
      cairo_move_to(cr, cx - r * 0.8, cy + r * 0.5);
      cairo_line_to(cr, cx, cy - r * 0.4);
      cairo_line_to(cr, cx + r * 0.8, cy + r * 0.5);
      cairo_fill(cr);
      break;
    case TTheme::Town: House(cr, cx - r * 0.35, cy + r * 0.6, r * 0.7, r * 0.6, t.Feature, ctx.C("lantern")); break;
    case TTheme::Storm:
      // The cloud sits 0.2 r above the centre. The bolt below it is a closed six-point polygon
      // reaching down to 0.85 r.
      Cloud(cr, cx, cy - r * 0.2, r * 0.55, ctx.C("mist"), 0.9);
      SetSource(cr, ctx.C("lantern_hot"));
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, cx - r * 0.25, cy + r * 0.45);
      cairo_line_to(cr, cx + r * 0.05, cy + r * 0.4);
      cairo_line_to(cr, cx - r * 0.15, cy + r * 0.85);
      cairo_line_to(cr, cx + r * 0.3, cy + r * 0.3);
      cairo_line_to(cr, cx, cy + r * 0.35);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case TTheme::Stars: {
      SetSource(cr, ctx.C("gold_light"));
      for (int i = 0; i < 10; ++i) {
        // Ten points alternate between an outer radius of 0.7 r and an inner one of 0.28 r, 36
        // degrees apart. They start straight up at -pi/2, which gives a five-pointed star.
        const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.28 : r * 0.7;
        (i == 0 ? cairo_move_to : cairo_line_to)(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
      }
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    }
    case TTheme::Meadow:
    default:
      // These offsets and sizes are fixed pixels, not fractions of r, so this emblem does not grow
      // or shrink with r.
      Moon(cr, cx + 7, cy - 7, 5, ctx.C("moon"));
      Hills(cr, 2 * cx, 2 * cy, cy + 8, 3, ctx.C("hill"), seed);
      Glow(cr, cx - 6, cy + 4, 10, ctx.C("lantern"), 0.9);
      SetSource(cr, ctx.C("lantern_hot"));
      cairo_arc(cr, cx - 6, cy + 4, 2.2, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
  }
}

}  // namespace zv::artgen
