// SurfGraphic's kept pictures: surfaces of the surface engine that widgets keep between frames,
// draw into, compare with the target and copy to it.
#include <cstring>

#include "ui/drawing/surf_graphic.h"

namespace zv {

// An empty name stands for the target, so CopyArea and SameArea can address the screen as "".
std::string_view SurfGraphic::Named(std::string_view picture) const {
  return picture.empty() ? std::string_view(target_) : picture;
}

// The empty name is refused because it is the target. A surface of the same size that has pixels
// is reused with made false; otherwise it is deleted and created anew, made true and its pixels
// unset, so the caller must fill it.
bool SurfGraphic::KeepPicture(std::string_view picture, int32_t width, int32_t height, bool& made) {
  made = false;
  if (picture.empty() || !surfaces_.Format.Drawable()) return false;
  if (const TSurface* kept = surfaces_.FindSurface(picture)) {
    if (kept->Width == width && kept->Height == height && kept->HasPixels()) return true;
    surfaces_.DeleteSurface(picture);
  }
  if (!surfaces_.CreateEmptySurface(std::string(picture), width, height)) return false;
  made = true;
  return true;
}

void SurfGraphic::DropPicture(std::string_view picture) {
  if (picture.empty()) return;
  // Drawing returns to the target first, so later calls never go into the deleted surface.
  if (into_ == picture) into_.clear();
  surfaces_.DeleteSurface(picture);
}

// The name is not checked; an empty name sends drawing back to the target through Dest().
void SurfGraphic::DrawInto(std::string_view picture) { into_ = picture; }

void SurfGraphic::CopyArea(std::string_view from, const TRect& area, std::string_view to, int32_t x, int32_t y) {
  // The area arrives right and bottom inclusive and gets one added to its right and bottom: {0, 0,
  // 9, 4}, 10 by 5 pixels, is passed as {0, 0, 10, 5}.
  surfaces_.DrawSurface(Named(from), Named(to), x, y, TRect{area.Left, area.Top, area.Right + 1, area.Bottom + 1});
}

bool SurfGraphic::SameArea(std::string_view from, const TRect& area, std::string_view to, int32_t x, int32_t y) {
  const TSurface* a = surfaces_.FindSurface(Named(from));
  const TSurface* b = surfaces_.FindSurface(Named(to));
  // A missing surface, or one without pixels, counts as different.
  if (a == nullptr || b == nullptr || !a->HasPixels() || !b->HasPixels()) return false;
  // Computed in 64 bits so that Right - Left + 1 cannot overflow.
  const int64_t width = int64_t{area.Right} - area.Left + 1;
  const int64_t height = int64_t{area.Bottom} - area.Top + 1;
  // Both rectangles must lie wholly inside their surfaces; an empty area or any overhang gives
  // false rather than a partial comparison.
  if (width <= 0 || height <= 0 || area.Left < 0 || area.Top < 0 || x < 0 || y < 0 ||
      area.Left + width > a->Width || area.Top + height > a->Height || x + width > b->Width || y + height > b->Height)
    return false;
  const size_t bpp = static_cast<size_t>(surfaces_.Format.BytesPerPixel());
  const size_t bytes = static_cast<size_t>(width) * bpp;
  // Rows are compared one by one through each surface's own Pitch, width times bytes-per-pixel
  // bytes each; the first difference ends the loop.
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* pa = a->Bits() + static_cast<size_t>(area.Top + row) * a->Pitch + static_cast<size_t>(area.Left) * bpp;
    const uint8_t* pb = b->Bits() + static_cast<size_t>(y + row) * b->Pitch + static_cast<size_t>(x) * bpp;
    if (std::memcmp(pa, pb, bytes) != 0) return false;
  }
  return true;
}

}  // namespace zv
