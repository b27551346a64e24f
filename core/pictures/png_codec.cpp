// libpng behind a small interface. libpng reports errors by longjmp; every setjmp lives in a
// small function whose frame holds only plain data, and the C++ buffers are created before
// and released after, so a jump never skips a destructor and never leaks.
#include "core/pictures/png_codec.h"

#include <png.h>

#include <cstring>
#include <new>

namespace zv {

namespace {

// Shared by the read, write and error callbacks through libpng's io and error pointers. Reading
// uses data, size and pos, and writing uses sink. message holds the last error text and starts
// zeroed.
struct PngContext {
  const uint8_t* data = nullptr;  // reading
  size_t size = 0;
  size_t pos = 0;
  std::vector<uint8_t>* sink = nullptr;  // writing
  char message[160] = {};
};

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

void PngError(png_structp png, png_const_charp message) {
  auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
  // At most 159 bytes are copied into the zeroed 160-byte buffer, so the text always ends with a
  // terminator.
  std::strncpy(ctx->message, message ? message : "unknown error", sizeof ctx->message - 1);
  // Jumps back to the setjmp in whichever of ReadHeader, ReadRows or WriteAll is running.
  png_longjmp(png, 1);
}

// Warnings are ignored; only errors fail a read or write.
void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, size_t n) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  // pos never exceeds size, so size - pos cannot wrap. With size 100, pos 96 and n 8, 4 < 8 raises
  // the error before any copy.
  if (ctx->size - ctx->pos < n) png_error(png, "the data ends too early");
  std::memcpy(out, ctx->data + ctx->pos, n);
  ctx->pos += n;
}

void PngWrite(png_structp png, png_bytep in, size_t n) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  bool ok = true;
  try {
    ctx->sink->insert(ctx->sink->end(), in, in + n);
  } catch (...) {
    ok = false;
  }
  // png_error is called after the catch block, so the jump never leaves an active exception
  // handler, and no C++ exception passes through libpng's frames.
  if (!ok) png_error(png, "out of memory");
}

// The bytes already sit in the vector, so there is nothing to flush.
void PngFlush(png_structp) {}

// fileChannels and bitDepth describe the stored data; channels and rowBytes are read after the
// transforms are set up.
struct PngHeader {
  uint32_t width, height;
  int bitDepth, colorType, fileChannels;
  uint32_t channels;
  size_t rowBytes;
};

// Reads the chunks before the pixels and sets up the conversion to 8-bit channels.
bool ReadHeader(png_structp png, png_infop info, PngHeader* h) {
  if (setjmp(png_jmpbuf(png))) return false;
  // png_read_info itself then rejects a width or height above kMaxPictureSide.
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_malloc_max(png, 64u << 20);  // no ancillary chunk may ask for more
  png_read_info(png, info);
  h->width = png_get_image_width(png, info);
  h->height = png_get_image_height(png, info);
  h->bitDepth = png_get_bit_depth(png, info);
  h->colorType = png_get_color_type(png, info);
  h->fileChannels = png_get_channels(png, info);
  if (h->colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (h->colorType == PNG_COLOR_TYPE_GRAY && h->bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  // Turns a palette or grey transparency chunk into a real alpha channel, so a palette picture
  // with tRNS decodes to 4 channels.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (h->bitDepth == 16) png_set_strip_16(png);
  // Lets png_read_image run all interlace passes, so the rows come out complete.
  png_set_interlace_handling(png);
  // Applies the requested transforms to info, so the channel count and row size read next describe
  // the decoded rows.
  png_read_update_info(png, info);
  h->channels = png_get_channels(png, info);
  h->rowBytes = png_get_rowbytes(png, info);
  return true;
}

// The rows, then the chunks after them, so that a damaged end of the file is noticed too.
bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// The output is always 8-bit and not interlaced. Setting IHDR inside this frame keeps an error
// from that call on the same setjmp path.
bool WriteAll(png_structp png, png_infop info, const PngHeader* h, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, h->width, h->height, 8, h->colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// Destroys the read or write structures however the function is left.
struct ReadGuard {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadGuard() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};
struct WriteGuard {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~WriteGuard() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

// Deflate cannot shrink data by more than about 1032 to 1, so the raw size that a file
// claims is bounded by its length; a larger claim is a corrupt header.
bool RawSizePlausible(const PngHeader& h, size_t fileSize) {
  // The stored channels and depth are used because the compressed stream holds the data before
  // transforms; each row has one extra filter byte. With width 1000, 3 channels and 8 bits, a row
  // takes 3001 bytes, and height 1000 gives 3,001,000, which needs a file of at least 2669 bytes.
  const uint64_t bitsPerRow = static_cast<uint64_t>(h.width) * h.fileChannels * h.bitDepth;
  const uint64_t raw = static_cast<uint64_t>(h.height) * (1 + (bitsPerRow + 7) / 8);
  return raw <= static_cast<uint64_t>(fileSize) * 1100 + 65536;
}

}  // namespace

bool DecodePng(std::span<const uint8_t> bytes, TRawPicture& picture, std::string* error,
               TPngFormat* format) {
  picture = TRawPicture{};
  // The signature test rejects non-PNG data with a plain reason before any libpng structure
  // exists.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    SetError(error, "not a PNG picture");
    return false;
  }
  PngContext ctx;
  ctx.data = bytes.data();
  ctx.size = bytes.size();
  ReadGuard g;
  g.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, PngError, PngWarning);
  if (g.png) g.info = png_create_info_struct(g.png);
  if (!g.png || !g.info) {
    SetError(error, "out of memory");
    return false;
  }
  png_set_read_fn(g.png, &ctx, PngRead);
  PngHeader h{};
  if (!ReadHeader(g.png, g.info, &h)) {
    SetError(error, std::string("corrupt PNG: ") + ctx.message);
    return false;
  }
  // The row size check ensures rows are packed without padding, so the pointers set below cover
  // Pixels exactly.
  if (!PictureSizeAllowed(h.width, h.height) || !RawSizePlausible(h, bytes.size()) ||
      h.channels < 1 || h.channels > 4 || h.rowBytes != static_cast<size_t>(h.width) * h.channels) {
    SetError(error, "PNG picture size " + std::to_string(h.width) + " x " +
                        std::to_string(h.height) + " is not acceptable");
    return false;
  }
  try {
    picture.Width = h.width;
    picture.Height = h.height;
    picture.Channels = h.channels;
    // The buffer is sized only after the header checks, so a false header cannot request a huge
    // allocation.
    picture.Pixels.resize(h.rowBytes * h.height);
    // The row pointers point into picture.Pixels, which must not be resized until ReadRows has
    // finished.
    std::vector<png_bytep> rows(h.height);
    for (uint32_t y = 0; y < h.height; ++y) rows[y] = picture.Row(y);
    if (!ReadRows(g.png, rows.data())) {
      SetError(error, std::string("corrupt PNG: ") + ctx.message);
      picture = TRawPicture{};
      return false;
    }
  } catch (const std::bad_alloc&) {
    SetError(error, "out of memory");
    picture = TRawPicture{};
    return false;
  }
  // The format reports the file's own bit depth and colour type, before any conversion.
  if (format) *format = TPngFormat{h.bitDepth, h.colorType};
  return true;
}

bool EncodePng(const TRawPicture& picture, std::vector<uint8_t>& bytes, std::string* error) {
  bytes.clear();
  // Indexed by Channels - 1: grey, grey + alpha, RGB, RGBA.
  static constexpr int kColorTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA,
                                        PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
  // These checks come first, so Channels - 1 is always a valid index into kColorTypes.
  if (picture.Channels < 1 || picture.Channels > 4 ||
      !PictureSizeAllowed(picture.Width, picture.Height) ||
      picture.Pixels.size() != picture.Stride() * picture.Height) {
    SetError(error, "picture cannot be stored as PNG");
    return false;
  }
  PngContext ctx;
  ctx.sink = &bytes;
  WriteGuard g;
  g.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, PngError, PngWarning);
  if (g.png) g.info = png_create_info_struct(g.png);
  if (!g.png || !g.info) {
    SetError(error, "out of memory");
    return false;
  }
  png_set_write_fn(g.png, &ctx, PngWrite, PngFlush);
  PngHeader h{};
  h.width = picture.Width;
  h.height = picture.Height;
  h.colorType = kColorTypes[picture.Channels - 1];
  try {
    std::vector<png_bytep> rows(picture.Height);
    for (uint32_t y = 0; y < picture.Height; ++y)
      rows[y] = const_cast<png_bytep>(picture.Row(y));  // libpng only reads them
    if (!WriteAll(g.png, g.info, &h, rows.data())) {
      SetError(error, std::string("PNG encoding failed: ") + ctx.message);
      // Drops any bytes already written before the failure.
      bytes.clear();
      return false;
    }
  } catch (const std::bad_alloc&) {
    SetError(error, "out of memory");
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace zv
