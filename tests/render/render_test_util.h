// Helpers for the surface engine tests: engines of either depth, surfaces with known pixels,
// raw pixel access that does not go through the engine, and small pictures made with the codecs.
#pragma once

#include <png.h>
#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "render/surf_engine.h"

namespace zv::test {

inline TSurfEngine MakeEngine(int bits, int screenW = 800, int screenH = 600) {
  TSurfEngine e;
  e.Create(bits == 16 ? PixelFormat565() : PixelFormat32(), screenW, screenH);
  return e;
}

// A surface filled with one raw pixel value, optionally with an alpha plane of one value.
inline TSurface& AddFilled(TSurfEngine& e, const std::string& name, int w, int h, uint32_t pixel,
                           int alpha = -1) {
  EXPECT_TRUE(e.CreateEmptySurface(name, w, h));
  TSurface& s = *e.FindSurface(name);
  const int bpp = e.Format.BytesPerPixel();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      std::memcpy(s.Pixels.data() + static_cast<size_t>(y) * s.Pitch + static_cast<size_t>(x) * bpp, &pixel,
                  static_cast<size_t>(bpp));
  if (alpha >= 0) {
    s.AlphaPitch = w;
    s.Alpha.assign(static_cast<size_t>(w) * h, static_cast<uint8_t>(alpha));
  }
  return s;
}

inline uint32_t Px(const TSurface& s, int x, int y, int bpp) {
  uint32_t v = 0;
  std::memcpy(&v, s.Pixels.data() + static_cast<size_t>(y) * s.Pitch + static_cast<size_t>(x) * bpp,
              static_cast<size_t>(bpp));
  return v;
}
inline void SetPx(TSurface& s, int x, int y, int bpp, uint32_t v) {
  std::memcpy(s.Pixels.data() + static_cast<size_t>(y) * s.Pitch + static_cast<size_t>(x) * bpp, &v,
              static_cast<size_t>(bpp));
}
inline void SetA(TSurface& s, int x, int y, uint8_t a) { s.Alpha[static_cast<size_t>(y) * s.AlphaPitch + x] = a; }

// 32-bit pixel from its four bytes (byte 0 blue, 1 green, 2 red, 3 unused).
constexpr uint32_t Bgrx(uint32_t b, uint32_t g, uint32_t r, uint32_t x = 0) {
  return b | (g << 8) | (r << 16) | (x << 24);
}
// 16-bit 5-6-5 pixel from its three fields.
constexpr uint32_t Rgb565(uint32_t r, uint32_t g, uint32_t b) { return (r << 11) | (g << 5) | b; }

// A PNG of the given libpng simplified format (PNG_FORMAT_RGBA, _RGB, _GA, _GRAY), pixels given
// row after row in that format.
inline std::vector<uint8_t> MakePng(int w, int h, uint32_t format, const std::vector<uint8_t>& pixels) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = format;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, nullptr)) out.clear();
  out.resize(size);
  return out;
}

// A baseline JPEG of one flat colour.
inline std::vector<uint8_t> MakeJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  for (int x = 0; x < w; ++x) {
    row[x * 3] = r;
    row[x * 3 + 1] = g;
    row[x * 3 + 2] = b;
  }
  while (c.next_scanline < c.image_height) {
    JSAMPROW rp = row.data();
    jpeg_write_scanlines(&c, &rp, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

inline TMemoryStream Stream(const std::vector<uint8_t>& bytes) { return TMemoryStream(bytes); }

}  // namespace zv::test
