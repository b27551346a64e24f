// Glyph packing, glow and the description text of a baked font (see font_sheet.h).
#include "tools/fontbake/font_sheet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zv::fontbake {

namespace {

// Separable Gaussian blur of a single-channel map (values 0..1), clamped at the edges.
std::vector<double> Blur(const std::vector<double>& src, int w, int h, double radius) {
  // A zero or negative radius returns the map unchanged.
  if (radius <= 0) return src;
  const double sigma = radius / 2.0;
  // Sigma is half the radius and the kernel reaches 1.5 radii to each side: radius 2 gives sigma 1
  // and r = 3, a 7-tap kernel that the next loop normalises to sum 1.
  const int r = static_cast<int>(std::ceil(radius * 1.5));
  std::vector<double> kernel(2 * r + 1);
  double sum = 0;
  for (int i = -r; i <= r; ++i) sum += kernel[i + r] = std::exp(-(i * i) / (2 * sigma * sigma));
  for (double& k : kernel) k /= sum;
  std::vector<double> tmp(src.size()), out(src.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = 0;
      for (int i = -r; i <= r; ++i) {
        int xx = x + i;
        // Taps that fall off the map are skipped, not replaced by the edge pixel, so values near a
        // border get less total weight.
        if (xx >= 0 && xx < w) v += kernel[i + r] * src[static_cast<size_t>(y) * w + xx];
      }
      tmp[static_cast<size_t>(y) * w + x] = v;
    }
  // The vertical pass runs over the horizontal result; the two 1-D passes together make the 2-D
  // Gaussian.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = 0;
      for (int i = -r; i <= r; ++i) {
        int yy = y + i;
        if (yy >= 0 && yy < h) v += kernel[i + r] * tmp[static_cast<size_t>(yy) * w + x];
      }
      out[static_cast<size_t>(y) * w + x] = v;
    }
  return out;
}

// Clamps to 0..1, then rounds: 0.5 becomes 128.
uint8_t ToByte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

}  // namespace

// The first pass fixes every cell's place so that sheetHeight is known before rgba is sized; the
// second writes the descriptions and the pixels.
BakedFont BakeSheet(const RenderedFace& face, const FontLook& look, int sheetWidth) {
  BakedFont font;
  // Every cell has the same height: ascent 12, descent 4 and pad 3 give 22.
  font.height = face.ascent + face.descent + 2 * look.pad;
  font.sheetWidth = sheetWidth;
  const int gap = 1;

  // First pass: place the cells.
  struct Cell {
    const RenderedGlyph* glyph;
    int x, y, w;
  };
  std::vector<Cell> cells;
  int penX = 0, rowY = 0;
  for (const auto& g : face.glyphs) {
    const bool empty = g.width == 0;
    // A glyph without ink, such as the blank, takes its advance as its width and gets no pad; an
    // inked glyph gets pad on both sides.
    const int w = empty ? std::max(g.advance, 0) : g.width + 2 * look.pad;
    if (w > sheetWidth) throw std::runtime_error("glyph " + std::to_string(g.code) + " is wider than the sheet");
    // The gap is left out of this fit test, so a cell may end flush with the right edge.
    if (penX + w > sheetWidth) {
      penX = 0;
      rowY += font.height;
    }
    cells.push_back({&g, penX, rowY, w});
    penX += w + gap;
  }
  font.sheetHeight = rowY + font.height;

  // Second pass: the glyph's coverage and its glow, composed per cell.
  font.rgba.assign(static_cast<size_t>(font.sheetWidth) * font.sheetHeight * 4, 0);
  for (const auto& c : cells) {
    const RenderedGlyph& g = *c.glyph;
    CharDesc d;
    d.code = g.code;
    d.x = c.x;
    d.y = c.y;
    d.width = c.w;
    if (g.width == 0) {
      d.before = 0;
      // Width is max(advance, 0), so after is 0 unless the advance is negative.
      d.after = g.advance - d.width;
      font.descs.push_back(d);
      continue;
    }
    // Before shifts the cell left by pad so the ink lands where FreeType placed it, and after
    // makes before + width + after equal the advance: left 1, pad 3, ink 8 and advance 10 give
    // before -2, width 14, after -2.
    d.before = g.left - look.pad;
    d.after = g.advance - d.before - d.width;
    font.descs.push_back(d);

    const int cw = c.w, ch = font.height;
    std::vector<double> fill(static_cast<size_t>(cw) * ch, 0.0);
    // With pad 3, ascent 12 and top 10, the map starts at row 5.
    const int top = look.pad + face.ascent - g.top;  // row of the coverage map's top in the cell
    for (int y = 0; y < g.height; ++y) {
      const int cy = top + y;
      if (cy < 0 || cy >= ch) continue;  // a stroke beyond the line's height is cut
      for (int x = 0; x < g.width; ++x)
        fill[static_cast<size_t>(cy) * cw + look.pad + x] = g.coverage[static_cast<size_t>(y) * g.width + x] / 255.0;
    }
    std::vector<double> glow;
    if (look.glowRadius > 0) {
      glow = Blur(fill, cw, ch, look.glowRadius);
      // The blur is doubled and capped at 1, then scaled, so the glow inside a solid stroke peaks
      // at glowStrength.
      for (double& v : glow) v = std::min(1.0, v * 2.2) * look.glowStrength;
    }
    for (int y = 0; y < ch; ++y) {
      // The fill gradient spans the cell height, from the top colour at row 0 to the bottom colour
      // at the last row; a one-row cell uses the top colour.
      const double t = ch > 1 ? static_cast<double>(y) / (ch - 1) : 0.0;
      content::Rgba fillC{look.fillTop.r + (look.fillBottom.r - look.fillTop.r) * t,
                          look.fillTop.g + (look.fillBottom.g - look.fillTop.g) * t,
                          look.fillTop.b + (look.fillBottom.b - look.fillTop.b) * t, 1};
      for (int x = 0; x < cw; ++x) {
        const size_t i = static_cast<size_t>(y) * cw + x;
        const double f = fill[i];
        const double gl = glow.empty() ? 0.0 : glow[i];
        // Fill over glow: f 0.5 and glow 0.3 give alpha 0.65.
        const double a = f + gl * (1.0 - f);
        // Pixels with neither fill nor glow keep the zeros from assign, which is transparent
        // black.
        if (a <= 0) continue;
        // k moves the colour from the edge colour (glow only) to the fill colour (full coverage).
        const double k = f / a;  // share of the fill in this pixel
        uint8_t* px = &font.rgba[(static_cast<size_t>(c.y + y) * font.sheetWidth + c.x + x) * 4];
        px[0] = ToByte(look.edge.r + (fillC.r - look.edge.r) * k);
        px[1] = ToByte(look.edge.g + (fillC.g - look.edge.g) * k);
        px[2] = ToByte(look.edge.b + (fillC.b - look.edge.b) * k);
        px[3] = ToByte(a);
      }
    }
  }
  return font;
}

// Joins the descriptions in the given order, so the blank comes first when BakeSheet got it first.
std::string MetricsText(const std::vector<CharDesc>& descs) {
  std::string out;
  for (const auto& d : descs) {
    if (!out.empty()) out += ',';
    out += std::to_string(d.code) + ':' + std::to_string(d.x) + ':' + std::to_string(d.y) + ':' +
           std::to_string(d.before) + ':' + std::to_string(d.width) + ':' + std::to_string(d.after);
  }
  return out;
}

std::string FontXml(const std::string& name, int height, const std::string& picture,
                    const std::vector<CharDesc>& descs) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  out += "<KelFont Name=\"" + name + "\" Height=\"" + std::to_string(height) + "\" Picture=\"" + picture +
         "\" Metrics=\"" + MetricsText(descs) + "\"/>\r\n";
  return out;
}

}  // namespace zv::fontbake
