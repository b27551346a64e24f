// PNG decoding and encoding through libpng. libpng reports errors by longjmp, so the functions
// that call setjmp hold only plain locals; the vectors they fill belong to the caller's frame.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "render/picture_codec.h"

namespace zv {

namespace {

// A read cursor over the caller's bytes. pos never passes size, so size - pos cannot wrap.
struct TPngReadSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

struct TPngErrorState {
  char message[200];
};

// Testing n against what is left, rather than pos + n against size, cannot overflow. png_error
// does not return: it reaches PngError, which jumps out.
void PngReadBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<TPngReadSource*>(png_get_io_ptr(png));
  if (n > src->size - src->pos) png_error(png, "truncated data");
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
}

// A null message becomes "error" and a long one is cut to 199 characters. png_longjmp lands on the
// setjmp of ReadPngInner or WritePngInner.
void PngError(png_structp png, png_const_charp msg) {
  auto* st = static_cast<TPngErrorState*>(png_get_error_ptr(png));
  std::snprintf(st->message, sizeof st->message, "%s", msg ? msg : "error");
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Everything between png_create_read_struct and png_destroy_read_struct; returns false on any
// libpng error. Only plain data lives in this frame.
bool ReadPngInner(png_structp png, png_infop info, TPngReadSource* src, TDecodedPicture* out,
                  std::vector<png_bytep>* rows, TPngErrorState* st) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, src, PngReadBytes);
  // libpng itself raises an error for a header past 8192 on either side, and no single chunk may
  // take more than 64 MiB.
  png_set_user_limits(png, kMaxSurfaceSide, kMaxSurfaceSide);
  png_set_chunk_malloc_max(png, 64u << 20);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
  if (w == 0 || h == 0 || w > static_cast<png_uint_32>(kMaxSurfaceSide) ||
      h > static_cast<png_uint_32>(kMaxSurfaceSide)) {
    std::snprintf(st->message, sizeof st->message, "picture size %ux%u refused",
                  static_cast<unsigned>(w), static_cast<unsigned>(h));
    return false;
  }
  // Deflate packs at most about 1032 bytes into one, so a picture whose rows could not come
  // from the bytes at hand is truncated or lying about its size: refuse it before allocating.
  const uint64_t rawBytes = static_cast<uint64_t>(h) * (1 + png_get_rowbytes(png, info));
  if (rawBytes > 1100ull * src->size + 4096) {
    std::snprintf(st->message, sizeof st->message, "picture size %ux%u does not fit its data",
                  static_cast<unsigned>(w), static_cast<unsigned>(h));
    return false;
  }
  // Taken before the transforms below, after which every picture has four channels.
  out->HasAlphaChannel = colorType == PNG_COLOR_TYPE_GRAY_ALPHA || colorType == PNG_COLOR_TYPE_RGB_ALPHA;
  // Everything becomes 8-bit blue, green, red, alpha; no gamma is applied, the samples are
  // taken as they are stored.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Applies the transforms, so the row size checked below is that of the output.
  png_read_update_info(png, info);
  // Any layout other than 4 bytes per pixel would not match the row pointers set into Bgra below,
  // so it is refused.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
    std::snprintf(st->message, sizeof st->message, "unsupported pixel layout");
    return false;
  }
  out->Width = static_cast<int>(w);
  out->Height = static_cast<int>(h);
  // The one large allocation, made only after both size checks. Each row pointer points into it.
  out->Bgra.assign(static_cast<size_t>(w) * h * 4, 0);
  rows->resize(h);
  for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = out->Bgra.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows->data());
  // Reads the chunks after the image data. An error there still fails the whole decode.
  png_read_end(png, nullptr);
  return true;
}

struct TPngWriteSink {
  std::vector<uint8_t>* out;
};

void PngWriteBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* sink = static_cast<TPngWriteSink*>(png_get_io_ptr(png));
  sink->out->insert(sink->out->end(), data, data + n);
}
void PngFlush(png_structp) {}

// Writes 8-bit RGB without interlace. Row y starts y * width * 3 bytes in, which the caller's size
// check keeps within rgb.
bool WritePngInner(png_structp png, png_infop info, int width, int height, const uint8_t* rgb,
                   TPngWriteSink* sink) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, sink, PngWriteBytes, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
  png_write_end(png, nullptr);
  return true;
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

bool LooksLikePng(std::span<const uint8_t> bytes) {
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

// out is emptied first and again on any failure, so a false result always leaves an empty picture.
bool DecodePngPicture(std::span<const uint8_t> bytes, TDecodedPicture& out, std::string* error) {
  out = TDecodedPicture{};
  if (!LooksLikePng(bytes)) {
    SetError(error, "not a PNG picture");
    return false;
  }
  TPngErrorState st{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, PngError, PngWarning);
  if (!png) {
    SetError(error, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SetError(error, "out of memory");
    return false;
  }
  TPngReadSource src{bytes.data(), bytes.size(), 0};
  std::vector<png_bytep> rows;
  const bool ok = ReadPngInner(png, info, &src, &out, &rows, &st);
  // Runs whether ReadPngInner returned or jumped out, freeing libpng's state in both cases.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    out = TDecodedPicture{};
    SetError(error, std::string("broken PNG: ") + st.message);
  }
  return ok;
}

bool EncodePngRgb(int width, int height, std::span<const uint8_t> rgb, std::vector<uint8_t>& out,
                  std::string* error) {
  out.clear();
  // Bytes past width * height * 3 are ignored.
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) {
    SetError(error, "nothing to encode");
    return false;
  }
  TPngErrorState st{};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, PngError, PngWarning);
  if (!png) {
    SetError(error, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    SetError(error, "out of memory");
    return false;
  }
  TPngWriteSink sink{&out};
  const bool ok = WritePngInner(png, info, width, height, rgb.data(), &sink);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    // A partly written stream is discarded.
    out.clear();
    SetError(error, std::string("PNG encoding failed: ") + st.message);
  }
  return ok;
}

}  // namespace zv
