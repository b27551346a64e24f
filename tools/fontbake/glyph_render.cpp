// FreeType rendering of a face's glyphs into coverage maps (see glyph_render.h).
#include "tools/fontbake/glyph_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <memory>
#include <stdexcept>

namespace zv::fontbake {

namespace {

// These deleters let unique_ptr free the face and the library on every throw and return; the face
// is declared later, so it is destroyed before the library.
struct LibraryDeleter {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

}  // namespace

// The size is checked before FreeType starts; opening, sizing and loading failures throw, while
// glyph failures only land in missing.
RenderedFace RenderFace(const std::string& facePath, int pixelSize, const std::vector<int>& codes) {
  if (pixelSize < 4 || pixelSize > 200)
    throw std::runtime_error(facePath + ": pixel size " + std::to_string(pixelSize) + " out of range");
  FT_Library rawLib = nullptr;
  if (FT_Init_FreeType(&rawLib) != 0) throw std::runtime_error("FreeType cannot start");
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> lib(rawLib);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(lib.get(), facePath.c_str(), 0, &rawFace) != 0)
    throw std::runtime_error(facePath + ": cannot open the font face");
  std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
  if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0)
    throw std::runtime_error(facePath + ": cannot set the pixel size");

  RenderedFace out;
  // Size metrics are 26.6 fixed point, hence the division by 64; ceil rounds up to whole pixels,
  // and the descender is negative, so it is negated.
  out.ascent = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0));
  out.descent = static_cast<int>(std::ceil(-face->size->metrics.descender / 64.0));

  for (int code : codes) {
    FT_UInt index = FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(code));
    // A code without a glyph goes to missing, except 32, which is made up below.
    if (index == 0 && code != 32) {
      out.missing.push_back(code);
      continue;
    }
    RenderedGlyph g;
    g.code = code;
    if (index == 0) {  // a face without a blank: an empty advance of a third of the size
      // For example, size 15 gives an advance of 5.
      g.advance = pixelSize / 3;
      out.glyphs.push_back(std::move(g));
      continue;
    }
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
      out.missing.push_back(code);
      continue;
    }
    FT_GlyphSlot slot = face->glyph;
    g.advance = static_cast<int>(std::lround(slot->advance.x / 64.0));
    const FT_Bitmap& bm = slot->bitmap;
    // Only 8-bit grey bitmaps with ink are copied; any other glyph keeps width 0, and BakeSheet
    // then gives it an empty cell.
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = static_cast<int>(bm.width);
      g.height = static_cast<int>(bm.rows);
      g.coverage.resize(static_cast<size_t>(g.width) * g.height);
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
          g.coverage[static_cast<size_t>(y) * g.width + x] = bm.buffer[y * bm.pitch + x];
    }
    out.glyphs.push_back(std::move(g));
  }
  return out;
}

}  // namespace zv::fontbake
