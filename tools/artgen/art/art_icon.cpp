// The desktop icon: one square cell of the board, cut by its diagonals into four frags that
// glow like gems, on a rounded night-sky tile with a gold rim. Drawn for each size of the
// icon theme on its own (not scaled down from the largest) so that the small ones stay crisp.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tools/artgen/art/art_context.h"
#include "tools/artgen/drawing/paint.h"

namespace zv::artgen {

namespace {

// One frag of the cell: the triangle from the centre to two corners, lit from the centre.
void Frag(cairo_t* cr, double cx, double cy, double ax, double ay, double bx, double by, const Rgba& body,
          double line) {
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, ax, ay);
  cairo_line_to(cr, bx, by);
  cairo_close_path(cr);
  const double mx = (ax + bx) / 2, my = (ay + by) / 2;
  cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy, mx, my);
  const Rgba light = Lighter(body, 0.55), dark = Darker(body, 0.35);
  cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 0.55, body.r, body.g, body.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetSource(cr, Darker(body, 0.6));
  cairo_set_line_width(cr, line);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void DrawIcon(const ArtContext& ctx, int size, const std::filesystem::path& file) {
  Canvas canvas(size, size);
  cairo_t* cr = canvas.Cr();
  // Drawn on a 256-unit tile.
  const double k = size / 256.0;
  cairo_scale(cr, k, k);
  const bool small = size < 32;
  const double margin = small ? 4 : 10, radius = small ? 36 : 44;
  RoundedRect(cr, margin, margin, 256 - 2 * margin, 256 - 2 * margin, radius);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, margin, 0, 256 - margin);
  for (const auto& [at, name] : {std::pair{0.0, "sky_top"}, std::pair{0.6, "sky_mid"}, std::pair{1.0, "sky_low"}}) {
    const Rgba c = ctx.C(name);
    cairo_pattern_add_color_stop_rgb(sky, at, c.r, c.g, c.b);
  }
  cairo_set_source(cr, sky);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  SetSource(cr, ctx.C("gold"));
  cairo_set_line_width(cr, small ? 14 : 8);
  cairo_stroke(cr);

  cairo_save(cr);
  RoundedRect(cr, margin, margin, 256 - 2 * margin, 256 - 2 * margin, radius);
  cairo_clip(cr);
  Glow(cr, 128, 128, 120, ctx.C("lantern"), 0.55);
  if (!small) {
    uint32_t state = 7;
    for (int i = 0; i < 14; ++i) {
      const double x = 24 + Random01(state) * 208, y = 22 + Random01(state) * 40;
      SetSource(cr, ctx.C("star"), 0.5 + 0.5 * Random01(state));
      cairo_arc(cr, x, y, 1.2 + Random01(state) * 1.6, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);

  // The cell, its four frags in the colours of four piece families.
  const double half = small ? 92 : 78, c = 128;
  const double l = c - half, r = c + half, t = c - half, b = c + half;
  const double line = small ? 10 : 5;
  const auto gem = [&ctx](const char* family, const char* fallback) {
    const content::DescRecord* record = ctx.Gems().Find("gem", family);
    return record ? content::DescColour(*record, "colour", fallback) : content::ParseColour(fallback);
  };
  Frag(cr, c, c, l, t, r, t, gem("Tri", "FF4D6A"), line);
  Frag(cr, c, c, r, t, r, b, gem("Sqr", "3EDC78"), line);
  Frag(cr, c, c, r, b, l, b, gem("BigTri", "4A8CFF"), line);
  Frag(cr, c, c, l, b, l, t, gem("Half", "FFB040"), line);
  cairo_rectangle(cr, l, t, r - l, b - t);
  SetSource(cr, ctx.C("gold_light"));
  cairo_set_line_width(cr, small ? 12 : 6);
  cairo_stroke(cr);
  if (!small) Glow(cr, c - 30, c - 40, 34, Rgba{1, 1, 1, 1}, 0.7);

  canvas.Flush();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (cairo_surface_write_to_png(canvas.Surface(), file.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void DrawDesktopIcons(const ArtContext& ctx, const std::string& name, const std::string& themeDir) {
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    DrawIcon(ctx, size, std::filesystem::path(themeDir) / dim / "apps" / (name + ".png"));
  }
}

}  // namespace zv::artgen
