/*
 * Builds a sheet of level previews for a designer: each preview is shrunk into a 178 x 126 cell,
 * with the level's background picture shown where the preview has its empty board, ten cells to a
 * row with the name and title below. Each background JPEG is read and decoded once per picture
 * name and kept in a map. The whole sheet is written as one PNG.
 */
#include "tools/levelgen/level_sheet.h"

#include <cairo.h>

#include <algorithm>
#include <map>

#include "core/files/file_save.h"
#include "core/pictures/jpeg_codec.h"
#include "tools/content_common/image_out.h"

namespace zv::levelgen {

namespace {

constexpr int kColumns = 10;
constexpr int kCellW = 178, kCellH = 126, kLabelH = 28, kGap = 6;
// The preview's own empty board, where the level's background shows through.
constexpr uint32_t kPreviewBoard[] = {0x1B1538, 0x2A2350};

// Packs a pixel as 0xRRGGBB; a one-channel picture is repeated into grey.
uint32_t Rgb(const TRawPicture& p, uint32_t x, uint32_t y) {
  const uint8_t* px = p.Row(y) + static_cast<size_t>(x) * p.Channels;
  return p.Channels >= 3 ? (px[0] << 16) | (px[1] << 8) | px[2] : px[0] * 0x010101u;
}

// The preview scaled into a cell over the background, as an RGB24 cairo surface.
cairo_surface_t* Cell(const TRawPicture& preview, const TRawPicture* back) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCellW, kCellH);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // The larger ratio makes the whole preview fit: 713 x 505 gives max(4.006, 4.008) = 4.008, and a
  // taller Stacker preview leaves dark columns at the right.
  const double scale = std::max(static_cast<double>(preview.Width) / kCellW, static_cast<double>(preview.Height) / kCellH);
  for (int y = 0; y < kCellH; ++y)
    for (int x = 0; x < kCellW; ++x) {
      double sum[3] = {0, 0, 0};
      int n = 0;
      // A 3 x 3 grid of samples per cell pixel, averaged.
      for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 3; ++sx) {
          const uint32_t px = static_cast<uint32_t>((x + (sx + 0.5) / 3) * scale);
          const uint32_t py = static_cast<uint32_t>((y + (sy + 0.5) / 3) * scale);
          // Samples past the preview stay dark grey.
          uint32_t c = 0x101010;
          if (px < preview.Width && py < preview.Height) {
            c = Rgb(preview, px, py);
            // Only the preview's exact board and lattice colours are replaced, by the background
            // pixel at the same unscaled coordinates.
            if (back && (c == kPreviewBoard[0] || c == kPreviewBoard[1]) && px < back->Width && py < back->Height)
              c = Rgb(*back, px, py);
          }
          sum[0] += (c >> 16) & 255;
          sum[1] += (c >> 8) & 255;
          sum[2] += c & 255;
          ++n;
        }
      // RGB24 words leave the top byte unused.
      auto* out = reinterpret_cast<uint32_t*>(data + y * stride) + x;
      *out = (static_cast<uint32_t>(sum[0] / n) << 16) | (static_cast<uint32_t>(sum[1] / n) << 8) |
             static_cast<uint32_t>(sum[2] / n);
    }
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

bool WriteLevelSheet(const std::vector<TLevelSource>& levels, const TRegionColours& colours,
                     const std::filesystem::path& pictures, const std::string& path, std::string& error) {
  // Rows round up: 23 levels give 3 rows, and the sheet is 10 * 184 + 6 = 1846 pixels wide.
  const int rows = (static_cast<int>(levels.size()) + kColumns - 1) / kColumns;
  const int width = kColumns * (kCellW + kGap) + kGap, height = rows * (kCellH + kLabelH + kGap) + kGap;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.08, 0.07, 0.12);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  std::map<std::string, TRawPicture> backs;
  for (size_t i = 0; i < levels.size(); ++i) {
    const TLevelSource& l = levels[i];
    const std::string& name = l.Level.PictureName;
    // A read or decode failure caches a picture of width 0, so the level is drawn without a
    // background and the file is not read again.
    if (!backs.count(name)) {
      std::string bytes;
      TRawPicture picture;
      if (ReadWholeFile(pictures / name, bytes))
        DecodeJpeg(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), picture);
      backs[name] = std::move(picture);
    }
    const TRawPicture& back = backs[name];
    cairo_surface_t* cell = Cell(RenderLevelPreview(l, colours), back.Width > 0 ? &back : nullptr);
    const double x = kGap + static_cast<int>(i % kColumns) * (kCellW + kGap);
    const double y = kGap + static_cast<int>(i / kColumns) * (kCellH + kLabelH + kGap);
    cairo_set_source_surface(cr, cell, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(cell);
    cairo_set_source_rgb(cr, 0.95, 0.88, 0.7);
    cairo_move_to(cr, x + 2, y + kCellH + 11);
    cairo_show_text(cr, l.Name.c_str());
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.9);
    cairo_move_to(cr, x + 2, y + kCellH + 24);
    // The title is cut to its first 30 bytes.
    cairo_show_text(cr, l.Level.Title.substr(0, 30).c_str());
  }
  cairo_destroy(cr);
  const bool ok = content::WritePng(sheet, path, &error);
  cairo_surface_destroy(sheet);
  return ok;
}

}  // namespace zv::levelgen
