// Rendering the glyphs of one TrueType face at one pixel size with FreeType: coverage maps
// and the metrics the bitmap font needs (advance, bearing, ascent and descent of the face).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv::fontbake {

struct RenderedGlyph {
  int code = 0;
  int advance = 0;   // whole pixels from this pen position to the next
  int left = 0;      // pixels from the pen position to the coverage map's left column
  int top = 0;       // pixels from the baseline up to the coverage map's top row
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width x height, row after row, 0..255
};

struct RenderedFace {
  int ascent = 0;   // pixels above the baseline that a line keeps
  int descent = 0;  // pixels below it
  std::vector<RenderedGlyph> glyphs;  // in the order of the requested codes
  std::vector<int> missing;           // requested codes the face has no glyph for
};

// Renders the codes (the blank is always kept, even if the face lacked it). Throws
// std::runtime_error naming the face when it cannot be opened or sized.
RenderedFace RenderFace(const std::string& facePath, int pixelSize, const std::vector<int>& codes);

}  // namespace zv::fontbake
