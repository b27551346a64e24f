// Laying the rendered glyphs of a face out on the font picture and describing them in the
// bitmap font format: every glyph is a cell of the font's Height in rows of that height;
// a description is Code:X:Y:Before:Width:After, the blank first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content_common/desc_file.h"
#include "tools/fontbake/glyph_render.h"

namespace zv::fontbake {

// How a font's glyphs look. The game draws text by taking only the alpha of a glyph and
// colouring it with the label's colour, so the shape lives in the alpha; the colours are
// what the picture shows when drawn in its own colours.
struct FontLook {
  int pad = 0;              // transparent margin around every glyph (room for the glow)
  double glowRadius = 0;    // pixels of soft glow around the strokes; 0 for none
  double glowStrength = 0;  // peak alpha of the glow, 0..1
  content::Rgba fillTop{1, 1, 1, 1};
  content::Rgba fillBottom{1, 1, 1, 1};
  content::Rgba edge{0, 0, 0, 1};  // colour of the glow
};

struct CharDesc {
  int code = 0, x = 0, y = 0, before = 0, width = 0, after = 0;
};

struct BakedFont {
  int height = 0;
  int sheetWidth = 0;
  int sheetHeight = 0;
  std::vector<uint8_t> rgba;  // straight (not premultiplied) RGBA, row after row
  std::vector<CharDesc> descs;
};

// Packs the glyphs into rows of a sheet sheetWidth pixels wide. Throws std::runtime_error
// when a glyph is wider than the sheet.
BakedFont BakeSheet(const RenderedFace& face, const FontLook& look, int sheetWidth);

// "32:0:0:0:5:0,65:...": the Metrics attribute text, without a trailing comma.
std::string MetricsText(const std::vector<CharDesc>& descs);

// The font description document: one element whose attributes are the font's properties.
std::string FontXml(const std::string& name, int height, const std::string& picture,
                    const std::vector<CharDesc>& descs);

}  // namespace zv::fontbake
