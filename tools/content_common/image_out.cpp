// PNG and JPEG output of the content generators (see image_out.h).
#include "tools/content_common/image_out.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "core/files/file_save.h"

namespace zv::content {

namespace {

// cairo's PNG writer hands over the encoded bytes in chunks; each chunk is appended to the vector
// passed as closure, and success is always reported.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Returns the text after the last '.', lowered; it is empty when there is no dot.
std::string LowerExtension(const std::string& path) {
  auto dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

// Flushing first makes pending drawing reach the pixels. The PNG is built in memory and saved
// atomically only when encoding succeeded.
bool WritePng(cairo_surface_t* surface, const std::string& path, std::string* error) {
  cairo_surface_flush(surface);
  std::vector<uint8_t> bytes;
  cairo_status_t st = cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes);
  if (st != CAIRO_STATUS_SUCCESS) {
    if (error) *error = path + ": PNG encoding failed: " + cairo_status_to_string(st);
    return false;
  }
  return SaveFileAtomically(path, std::span<const uint8_t>(bytes), error);
}

// Reads each pixel as a 32-bit word with red in bits 16-23, green in 8-15 and blue in 0-7, which
// is how cairo's image formats store pixels in native byte order; the top byte is dropped.
bool WriteJpeg(cairo_surface_t* surface, const std::string& path, int quality, std::string* error) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data || w <= 0 || h <= 0) {
    if (error) *error = path + ": empty picture";
    return false;
  }
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  // libjpeg allocates the output buffer into mem and memSize, and it is released with free after
  // saving.
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // Quality is clamped into 1..100 before use.
  jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Rows are stride bytes apart, which may be more than w × 4.
    const auto* px = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(cinfo.next_scanline) * stride);
    for (int x = 0; x < w; ++x) {
      // Backgrounds are opaque, so premultiplied and straight colours agree.
      row[x * 3 + 0] = static_cast<unsigned char>((px[x] >> 16) & 0xFF);
      row[x * 3 + 1] = static_cast<unsigned char>((px[x] >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<unsigned char>(px[x] & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::span<const uint8_t> bytes(mem, memSize);
  bool ok = SaveFileAtomically(path, bytes, error);
  std::free(mem);
  return ok;
}

// Chooses the encoder from the extension, ignoring case, so "Back.JPG" is written as a JPEG at
// quality 90; any other extension fails without writing anything.
bool WritePicture(cairo_surface_t* surface, const std::string& path, std::string* error) {
  const std::string ext = LowerExtension(path);
  if (ext == "png") return WritePng(surface, path, error);
  if (ext == "jpg" || ext == "jpeg") return WriteJpeg(surface, path, 90, error);
  if (error) *error = path + ": unknown picture extension";
  return false;
}

}  // namespace zv::content
