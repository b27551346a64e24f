// Contact sheet of artgen's pictures (see contact_sheet.h).
#include "tools/artgen/drawing/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/artgen/drawing/paint.h"
#include "tools/content_common/image_out.h"

namespace zv::artgen {

// An empty filter shows every written picture. Tiles are 210 px square in 8 columns, each with a
// 26 px label strip under it.
void WriteContactSheet(ArtContext& ctx, const std::string& path, const std::string& groupFilter) {
  constexpr int kTile = 210, kLabel = 26, kCols = 8;
  std::vector<const WrittenPicture*> shown;
  for (const auto& w : ctx.Written())
    if (groupFilter.empty() || w.group == groupFilter) shown.push_back(&w);
  // There is at least one row, so an empty list still gives a 1680 x 236 sheet; 17 pictures give 3
  // rows.
  const int rows = std::max<int>(1, (static_cast<int>(shown.size()) + kCols - 1) / kCols);
  Canvas sheet(kCols * kTile, rows * (kTile + kLabel));
  cairo_t* cr = sheet.Cr();
  cairo_set_source_rgb(cr, 0.16, 0.14, 0.2);
  cairo_paint(cr);
  cairo_set_font_face(cr, ctx.Face("DejaVuSans.ttf"));
  cairo_set_font_size(cr, 10);
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto& w = *shown[i];
    const int tx = static_cast<int>(i % kCols) * kTile, ty = static_cast<int>(i / kCols) * (kTile + kLabel);
    // checker: dark on the left half, light on the right half, to judge alpha on both
    for (int y = 0; y < kTile - 8; y += 8)
      for (int x = 0; x < kTile - 8; x += 8) {
        // Squares alternate by the parity of their 8-pixel grid position. Those from x = 101
        // onward are light, and the dark ones get a bluish cast from the 1.3 blue factor.
        const bool odd = ((x + y) / 8) % 2;
        const bool light = x >= (kTile - 8) / 2;
        const double v = light ? (odd ? 0.78 : 0.86) : (odd ? 0.1 : 0.16);
        cairo_set_source_rgb(cr, v, v, v * (light ? 1 : 1.3));
        cairo_rectangle(cr, tx + 4 + x, ty + 4 + y, 8, 8);
        cairo_fill(cr);
      }
    // Each picture is read back from the output directory. Any file cairo cannot load as a PNG
    // gets the placeholder frame.
    cairo_surface_t* pic = cairo_image_surface_create_from_png((ctx.OutDir() + "/" + w.name).c_str());
    if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(pic);
      // a JPEG: draw a placeholder frame; JPEGs are looked at on their own
      SetSource(cr, {1, 1, 1, 1}, 0.5);
      cairo_rectangle(cr, tx + 10, ty + 10, kTile - 20, kTile - 20);
      cairo_stroke(cr);
    } else {
      const double avail = kTile - 12;
      // The scale is capped at 4 and, when enlarging, rounded down to a whole number so pixels
      // stay crisp under the nearest filter. A 24 x 24 icon gets 4; a 300 x 200 picture gets 0.66
      // with smooth filtering.
      const double scale = std::min({1.0 * 4, avail / w.width, avail / w.height});
      const double s = scale >= 1 ? std::floor(std::min(scale, 4.0)) : scale;
      cairo_save(cr);
      // This offset centres the scaled picture within the tile's 198 px area.
      cairo_translate(cr, tx + 4 + (avail - w.width * s) / 2 + 2, ty + 4 + (avail - w.height * s) / 2 + 2);
      cairo_scale(cr, s, s);
      cairo_set_source_surface(cr, pic, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), s >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(pic);
    }
    cairo_set_source_rgb(cr, 1, 0.95, 0.85);
    cairo_move_to(cr, tx + 4, ty + kTile + 6);
    cairo_show_text(cr, w.name.c_str());
    const std::string size = std::to_string(w.width) + "x" + std::to_string(w.height) + (w.listed ? "  listed" : "");
    cairo_move_to(cr, tx + 4, ty + kTile + 18);
    cairo_show_text(cr, size.c_str());
  }
  std::string error;
  // A failed write throws with WritePng's own message.
  if (!content::WritePng(sheet.Surface(), path, &error)) throw std::runtime_error(error);
}

}  // namespace zv::artgen
