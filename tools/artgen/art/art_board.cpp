// Board pictures: the frag masks and the region pictures made from them, the completed
// region, the ghost frags of a held piece, the free-region highlights and the halos.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/art/art_context.h"
#include "tools/artgen/drawing/cell_shapes.h"
#include "tools/artgen/drawing/paint.h"

namespace zv::artgen {

namespace {

// Grey level of the neutral relief of a frag, 0..255; 118 is the flat level. Zones look set
// into the board (shaded at the top and left, catching light at the bottom and right), the
// opposite of the raised, glowing pieces, so that a covered frag never looks empty.
double Relief(int px, int py, int kind) {
  const double x = px + 0.5, y = py + 0.5;
  double l = 118 + (Noise(x / 4.0, y / 4.0, 31 + kind) - 0.5) * 12;
  const double edge = OuterEdgeDistance(x, y, kind);
  const bool lit = kind == 1 || kind == 2;  // the lower and right walls of the inset catch the light
  if (edge < 3.5) l += (lit ? 70 : -55) * (1 - edge / 3.5);
  const double diag = DiagonalDistance(x, y);
  if (diag < 1.6) l -= 45 * (1 - diag / 1.6);
  double cx, cy;
  FragCentre(kind, cx, cy);
  const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
  l += 14 * std::exp(-d2 / 50.0);
  return std::clamp(l, 0.0, 255.0);
}

constexpr double kReliefAlpha = 0.80;  // the level's background shows through the zones

}  // namespace

// The rule by which a region's colour is laid over the relief (see docs/content.md):
// at or below the flat level 200 the colour is darkened in proportion, above it lightened
// towards white.
Rgba RegionShade(const Rgba& colour, double grey) {
  if (grey <= 200) {
    const double k = grey / 200.0;
    return {colour.r * k, colour.g * k, colour.b * k, 1};
  }
  const double t = (grey - 200) / 55.0;
  return Mix(colour, {1, 1, 1, 1}, t);
}

namespace {

void FragMasks(ArtContext& ctx) {
  for (int kind = 0; kind < 4; ++kind) {
    Canvas c(kCell, kCell);
    c.Flush();
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        const double cov = FragCoverage(x, y, kind);
        if (cov <= 0) continue;
        const double g = Relief(x, y, kind) / 255.0;
        c.Set(x, y, {g, g, g, cov * kReliefAlpha});
      }
    c.MarkDirty();
    ctx.Save(c, "FragMask" + std::to_string(kind + 1) + "a.png", "board", false);
  }
}

// The level editor's region buttons: a whole cell of the region's relief in a gold rim.
void RegionButton(ArtContext& ctx, const Rgba& colour, const std::string& name) {
  constexpr int kSize = 34, kInset = 2;
  Canvas c(kSize, kSize);
  cairo_t* cr = c.Cr();
  RoundedRect(cr, 1, 1, kSize - 2, kSize - 2, 5);
  SetSource(cr, ctx.C("ink"), 0.6);
  cairo_fill(cr);
  c.Flush();
  for (int y = 0; y < kCell - 2 * kInset; ++y)
    for (int x = 0; x < kCell - 2 * kInset; ++x) {
      const int sx = x + kInset, sy = y + kInset;
      double grey = 0;
      for (int kind = 0; kind < 4; ++kind)
        if (FragCoverage(sx, sy, kind) > 0) grey = std::max(grey, Relief(sx, sy, kind));
      Rgba px = RegionShade(colour, grey);
      px.a = 1;
      c.Set(x + 2, y + 2, px);
    }
  c.MarkDirty();
  RoundedRect(cr, 1.5, 1.5, kSize - 3, kSize - 3, 5);
  GoldStroke(cr, 1.5, kSize - 3, 2, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  ctx.Save(c, name, "editor", false);
}

// The ring the editor draws around the current region's button and the current brush.
void RegionSelection(ArtContext& ctx) {
  constexpr int kSize = 44;
  Canvas c(kSize, kSize);
  cairo_t* cr = c.Cr();
  Glow(cr, kSize / 2.0, kSize / 2.0, kSize / 2.0, ctx.C("lantern"), 0.7);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  RoundedRect(cr, 6, 6, kSize - 12, kSize - 12, 5);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  RoundedRect(cr, 4.5, 4.5, kSize - 9, kSize - 9, 6);
  SetSource(cr, ctx.C("lantern"));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  ctx.Save(c, "EditorSelect.png", "editor", true);
}

// A zone still to fill wears its colour muted: part grey and a little darker, so that the
// bright gems put on it (whose families share the zones' hues: a yellow gem on a yellow zone)
// stand out at a glance. A completed zone keeps its full gold.
Rgba MutedZoneColour(const Rgba& c) {
  constexpr double kGrey = 0.15, kDarker = 0.72;
  const double lum = 0.30 * c.r + 0.59 * c.g + 0.11 * c.b;
  const Rgba m = Mix(c, {lum, lum, lum, 1}, kGrey);
  return {m.r * kDarker, m.g * kDarker, m.b * kDarker, 1};
}

void RegionPictures(ArtContext& ctx) {
  for (const auto* r : ctx.Regions().OfKind("region")) {
    const Rgba pure = content::DescColour(*r, "colour", "808080");
    const Rgba colour = r->name == "Done" ? pure : MutedZoneColour(pure);
    const std::string base = r->name == "Done" ? "FragRegionDone" : "FragRegion" + r->name;
    for (int kind = 0; kind < 4; ++kind) {
      Canvas c(kCell, kCell);
      c.Flush();
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
          const double cov = FragCoverage(x, y, kind);
          if (cov <= 0) continue;
          Rgba px = RegionShade(colour, Relief(x, y, kind));
          px.a = cov * kReliefAlpha;
          c.Set(x, y, px);
        }
      c.MarkDirty();
      ctx.Save(c, base + "%" + std::to_string(kind + 1) + ".png", "regions", false);
    }
    if (r->name != "Done") RegionButton(ctx, colour, "RegionButton" + r->name + ".png");
  }
  RegionSelection(ctx);
}

// "SqrFrag{k}.png": a frag of light, the ghost of a held piece and the sparkle picture.
void GhostFrags(ArtContext& ctx) {
  const Rgba cream = ctx.C("cream");
  for (int kind = 0; kind < 4; ++kind) {
    Canvas c(kCell, kCell);
    c.Flush();
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        const double cov = FragCoverage(x, y, kind);
        if (cov <= 0) continue;
        const double px = x + 0.5, py = y + 0.5;
        const double rim = std::min(OuterEdgeDistance(px, py, kind), DiagonalDistance(px, py) * 1.4);
        double a = 0.42 + 0.5 * std::exp(-rim * rim / 3.0);
        double cx, cy;
        FragCentre(kind, cx, cy);
        a += 0.15 * std::exp(-((px - cx) * (px - cx) + (py - cy) * (py - cy)) / 30.0);
        c.Set(x, y, WithAlpha(cream, std::min(1.0, a) * cov));
      }
    c.MarkDirty();
    ctx.Save(c, "SqrFrag" + std::to_string(kind + 1) + ".png", "board", true);
  }
}

// Free-region highlights: a warm gold hatch with a bright rim over the free frags.
void Highlight(ArtContext& ctx, const std::string& name, int half) {
  Canvas c(kCell, kCell);
  cairo_t* cr = c.Cr();
  auto path = [&](double inset) {
    if (half == 0) cairo_rectangle(cr, inset, inset, kCell - 2 * inset, kCell - 2 * inset);
    else HalfCellPath(cr, 0, 0, half);
  };
  path(0);
  cairo_clip(cr);
  SetSource(cr, ctx.C("lantern"), 0.16);
  cairo_paint(cr);
  SetSource(cr, ctx.C("gold_light"), 0.38);
  cairo_set_line_width(cr, 1.6);
  for (int i = -kCell; i < 2 * kCell; i += 6) {
    cairo_move_to(cr, i, 0);
    cairo_line_to(cr, i + kCell, kCell);
  }
  cairo_stroke(cr);
  path(0);
  SetSource(cr, ctx.C("gold_light"), 0.85);
  cairo_set_line_width(cr, 3.0);  // half of it lies inside the clip
  cairo_stroke(cr);
  ctx.Save(c, name, "board", true);
}

// Halos: a soft white light around a cell or half cell, drawn additively under the frags.
void Halo(ArtContext& ctx, const std::string& name, int half) {
  constexpr int kSize = kCell + 32, kInset = 16;
  Canvas c(kSize, kSize);
  cairo_t* cr = c.Cr();
  cairo_set_source_rgba(cr, 1, 0.97, 0.88, 0.85);
  if (half == 0) cairo_rectangle(cr, kInset, kInset, kCell, kCell);
  else HalfCellPath(cr, kInset, kInset, half);
  cairo_fill(cr);
  BoxBlur(c, 4);
  ctx.Save(c, name, "board", true);
}

}  // namespace

void DrawBoard(ArtContext& ctx) {
  FragMasks(ctx);
  RegionPictures(ctx);
  GhostFrags(ctx);
  Highlight(ctx, "LocSqr1.png", 0);
  for (int h = 1; h <= 4; ++h) Highlight(ctx, "LocTri" + std::to_string(h) + ".png", h);
  Halo(ctx, "OreolSqr1.png", 0);
  for (int h = 1; h <= 4; ++h) Halo(ctx, "OreolTri" + std::to_string(h) + ".png", h);
}

}  // namespace zv::artgen
