// A picture being drawn: a cairo ARGB32 surface with its drawing context, plus direct pixel
// access for the per-pixel work (textures, blurs) that cairo has no operation for.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "tools/content_common/desc_file.h"

namespace zv::artgen {

using content::Rgba;

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  cairo_t* Cr() const { return cr_; }
  cairo_surface_t* Surface() const { return surface_; }

  // Premultiplied ARGB words; call Flush before and MarkDirty after touching them.
  uint32_t* Row(int y);
  void Flush() { cairo_surface_flush(surface_); }
  void MarkDirty() { cairo_surface_mark_dirty(surface_); }

  // Straight-alpha pixel access (0..1 channels); out-of-range reads give transparent.
  Rgba Get(int x, int y);
  void Set(int x, int y, const Rgba& c);

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace zv::artgen
