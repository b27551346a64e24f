// TBumpMap: a map of two signed bytes per pixel (the bump layer "Bump" and the bump pictures
// copied into it), and the two ways a widget enters its area in the layer. Both clip to the
// layer, so widgets partly or wholly off the screen are safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/surface.h"

namespace zv {

struct TBumpMap {
  std::string Name;
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<int8_t> Cells;  // Width x Height pairs, row after row

  // An all-zero map of the size (sizes below 1 give an empty map).
  static TBumpMap Make(std::string name, int32_t width, int32_t height);
  bool Valid() const {
    return Width > 0 && Height > 0 &&
           Cells.size() >= static_cast<size_t>(Width) * static_cast<size_t>(Height) * 2;
  }
  int8_t* At(int32_t x, int32_t y) {
    return Cells.data() + (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 2;
  }
  const int8_t* At(int32_t x, int32_t y) const {
    return Cells.data() + (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 2;
  }
};

// The cell value that marks "no bump here" in a bump picture: such cells are not copied.
inline constexpr int8_t kBumpTransparent = -128;

// Copies the source map into the layer with its top-left at (x, y), skipping cells in which
// either byte is kBumpTransparent.
void CopyBumpMap(TBumpMap& layer, const TBumpMap& source, int32_t x, int32_t y);
// Sets the layer's cells under the picture placed at (x, y) to (0, 0): under pixels whose
// alpha exceeds 10 when the picture has an alpha plane, under all of it when it has none.
void ClearBumpUnder(TBumpMap& layer, const TSurface& picture, int32_t x, int32_t y);

}  // namespace zv
