// Preview pictures of zone shapes for the Stacker editor's list: the shape drawn at full size
// with the region's frag pictures into a work surface, its coverage kept as alpha, then
// shrunk to the list's cell.
#include <algorithm>

#include "editor/shape_editor.h"
#include "game/geometry/frag_numbers.h"
#include "game/geometry/geometry_tables.h"
#include "render/surf_engine.h"
#include "shell/board/board_layers.h"
#include "shell/board/level_preview.h"

namespace zv {

namespace {

constexpr const char* kWorkSurface = "ZonePreviewWork";
constexpr int32_t kCellMargin = 3;  // free pixels around the shape in its cell

int32_t CeilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }

}  // namespace

std::string ShapePreviewName(int32_t set, size_t index) {
  return (set == kCustomShapeSet ? "ZonePreviewCustom" : "ZonePreview") + std::to_string(index);
}

bool BuildShapePreview(TSurfEngine& surfaces, const TGeometry& geometry, const TIntegers& frags, int32_t region,
                       const std::string& name) {
  const TIntegers shape = NormalizedShape(frags);
  if (shape.empty() || !surfaces.Format.Drawable()) return false;
  const TShapeBounds b = ShapeBounds(shape);
  const int32_t width = b.Columns * kCellSize + 1, height = b.Rows * kCellSize + 1;
  // Every shape is shrunk at least by half, bigger ones as much as their cell needs.
  const int32_t factor = std::max({2, CeilDiv(width, kShapeCellWidth - 2 * kCellMargin),
                                   CeilDiv(height, kShapeCellHeight - 2 * kCellMargin)});
  const int32_t workWidth = kShapeCellWidth * factor, workHeight = kShapeCellHeight * factor;
  surfaces.DeleteSurface(kWorkSurface);
  if (!surfaces.CreateEmptySurface(kWorkSurface, workWidth, workHeight)) return false;
  surfaces.FillSurface(kWorkSurface, 0);
  std::vector<uint8_t> coverage(static_cast<size_t>(workWidth) * workHeight, 0);
  const int32_t offsetX = (workWidth - width) / 2, offsetY = (workHeight - height) / 2;
  const int32_t colour = std::clamp(region, 1, 11);
  for (int32_t f : shape) {
    TPoint anchor;
    if (!FragAnchor(geometry, f, anchor)) continue;
    const TPoint cell = FragPicturePosition(FragKindOf(f), anchor);
    const int32_t x = cell.X + offsetX, y = cell.Y + offsetY;
    const std::string picture = RegionFragPicture(colour, FragKindOf(f));
    surfaces.DrawWithAlphaChannel(picture, kWorkSurface, x, y, 255);
    const TSurface* p = surfaces.FindSurface(picture);
    if (p == nullptr) continue;
    const bool opaque = !p->HasAlphaPlane();
    for (int32_t row = 0; row < p->Height; ++row)
      for (int32_t col = 0; col < p->Width; ++col) {
        const int32_t wx = x + col, wy = y + row;
        if (wx < 0 || wy < 0 || wx >= workWidth || wy >= workHeight) continue;
        const uint8_t a = opaque ? 255 : p->Alpha[static_cast<size_t>(row) * p->Width + col];
        uint8_t& c = coverage[static_cast<size_t>(wy) * workWidth + wx];
        c = std::max(c, a);
      }
  }
  TSurface* work = surfaces.FindSurface(kWorkSurface);
  if (work == nullptr || !work->HasPixels()) return false;
  work->Alpha = std::move(coverage);
  work->AlphaPitch = workWidth;
  const bool made = ShrinkSurface(surfaces, kWorkSurface, name, factor, true);
  surfaces.DeleteSurface(kWorkSurface);
  return made;
}

}  // namespace zv
