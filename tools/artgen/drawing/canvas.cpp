// The drawing surface of artgen (see canvas.h).
#include "tools/artgen/drawing/canvas.h"

#include <algorithm>
#include <cmath>

namespace zv::artgen {

// The canvas owns both the surface and the context; copying is deleted so they are freed exactly
// once.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

// The context is destroyed before the surface it draws on.
Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Rows are addressed by cairo's stride, which can exceed width * 4.
uint32_t* Canvas::Row(int y) {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) +
                                     static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_));
}

Rgba Canvas::Get(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint32_t p = Row(y)[x];
  // Get undoes premultiplication: a word with alpha 128 and red 64 gives a = 0.502 and r ≈ 0.5.
  const double a = (p >> 24) / 255.0;
  if (a <= 0) return {0, 0, 0, 0};
  return {((p >> 16) & 255) / 255.0 / a, ((p >> 8) & 255) / 255.0 / a, (p & 255) / 255.0 / a, a};
}

void Canvas::Set(int x, int y, const Rgba& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  auto ch = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  const double a = std::clamp(c.a, 0.0, 1.0);
  // Set clamps to 0..1, premultiplies and rounds each channel to 0..255.
  Row(y)[x] = (ch(a) << 24) | (ch(c.r * a) << 16) | (ch(c.g * a) << 8) | ch(c.b * a);
}

}  // namespace zv::artgen
