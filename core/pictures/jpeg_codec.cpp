// libjpeg behind a small interface. libjpeg's error exit must not return, so it jumps back
// with longjmp; every setjmp lives in a small function whose frame holds only plain data,
// and the C++ buffers are created before and released after, so a jump never skips a
// destructor and never leaks. Encoded bytes go to our own destination manager.
#include "core/pictures/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstring>
#include <memory>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

namespace zv {

namespace {

struct JpegError {
  jpeg_error_mgr pub;  // first, so the library's pointer to it is a pointer to this
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Most warnings are libjpeg's word for damaged data it would patch over (a premature end, a
// broken segment, a bad code): such a picture is refused instead of shown with grey blocks.
// Warnings about harmless extras (stray bytes between segments, unknown metadata versions)
// let it load. Trace messages (level 0 and above) are ignored.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  switch (cinfo->err->msg_code) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
      return;
    default:
      ErrorExit(cinfo);
  }
}

void QuietOutput(j_common_ptr) {}

void InitErrors(JpegError& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.emit_message = EmitMessage;
  err.pub.output_message = QuietOutput;
  err.message[0] = 0;
}

// Destination manager that appends to a byte vector in chunks.
struct VectorDestination {
  jpeg_destination_mgr pub;  // first, as above
  std::vector<uint8_t>* sink;
  JOCTET chunk[16384];
};

void InitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  dest->pub.next_output_byte = dest->chunk;
  dest->pub.free_in_buffer = sizeof dest->chunk;
}

bool Append(VectorDestination* dest, size_t n) {
  try {
    dest->sink->insert(dest->sink->end(), dest->chunk, dest->chunk + n);
    return true;
  } catch (...) {
    return false;
  }
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  if (!Append(dest, sizeof dest->chunk)) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  dest->pub.next_output_byte = dest->chunk;
  dest->pub.free_in_buffer = sizeof dest->chunk;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  if (!Append(dest, sizeof dest->chunk - dest->pub.free_in_buffer))
    ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
}

struct JpegHeader {
  uint32_t width, height;
  bool cmyk;
};

bool ReadHeader(jpeg_decompress_struct* cinfo, JpegError* err, const uint8_t* data,
                unsigned long size, JpegHeader* h) {
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->mem->max_memory_to_use = 96L << 20;  // libjpeg's own working memory
  jpeg_mem_src(cinfo, data, size);
  jpeg_read_header(cinfo, TRUE);
  cinfo->out_color_space = JCS_RGB;
  h->width = cinfo->image_width;
  h->height = cinfo->image_height;
  h->cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  return true;
}

// Appends one decoded line; false when the picture cannot grow.
bool AppendRow(TRawPicture* picture, const uint8_t* row) {
  try {
    picture->Pixels.insert(picture->Pixels.end(), row, row + picture->Stride());
    return true;
  } catch (...) {
    return false;
  }
}

// Decodes into `row` one line at a time and appends each to the picture, so that it grows
// only as its data is decoded: a header that claims a huge size with little data behind it
// never gets its full buffer.
bool ReadPixels(jpeg_decompress_struct* cinfo, JpegError* err, uint8_t* row, TRawPicture* picture) {
  if (setjmp(err->jump)) return false;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 3) ERREXIT(cinfo, JERR_BAD_IN_COLORSPACE);
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW line = row;
    if (jpeg_read_scanlines(cinfo, &line, 1) != 1) ERREXIT(cinfo, JERR_INPUT_EOF);
    if (!AppendRow(picture, row)) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

bool WriteAll(jpeg_compress_struct* cinfo, JpegError* err, VectorDestination* dest,
              const TRawPicture* picture, int quality) {
  if (setjmp(err->jump)) return false;
  jpeg_create_compress(cinfo);
  dest->pub.init_destination = InitDestination;
  dest->pub.empty_output_buffer = EmptyOutputBuffer;
  dest->pub.term_destination = TermDestination;
  cinfo->dest = &dest->pub;
  cinfo->image_width = picture->Width;
  cinfo->image_height = picture->Height;
  cinfo->input_components = static_cast<int>(picture->Channels);
  cinfo->in_color_space = picture->Channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, quality, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  while (cinfo->next_scanline < cinfo->image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(picture->Row(cinfo->next_scanline));  // only read
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(std::span<const uint8_t> bytes, TRawPicture& picture, std::string* error) {
  picture = TRawPicture{};
  if (bytes.empty()) {
    SetError(error, "not a JPEG picture (empty)");
    return false;
  }
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  JpegError err;
  InitErrors(err);
  cinfo.err = &err.pub;
  struct Guard {
    jpeg_decompress_struct* c;
    ~Guard() { jpeg_destroy_decompress(c); }
  } guard{&cinfo};

  JpegHeader h{};
  if (!ReadHeader(&cinfo, &err, bytes.data(), static_cast<unsigned long>(bytes.size()), &h)) {
    SetError(error, std::string("corrupt JPEG: ") + err.message);
    return false;
  }
  if (!PictureSizeAllowed(h.width, h.height)) {
    SetError(error, "JPEG picture size " + std::to_string(h.width) + " x " +
                        std::to_string(h.height) + " is not acceptable");
    return false;
  }
  if (h.cmyk) {
    SetError(error, "CMYK JPEG pictures are not supported");
    return false;
  }
  std::vector<uint8_t> row;
  try {
    picture.Width = h.width;
    picture.Height = h.height;
    picture.Channels = 3;
    row.resize(picture.Stride());
  } catch (const std::bad_alloc&) {
    SetError(error, "out of memory");
    picture = TRawPicture{};
    return false;
  }
  if (!ReadPixels(&cinfo, &err, row.data(), &picture) || cinfo.output_width != h.width ||
      cinfo.output_height != h.height || picture.Pixels.size() != picture.Stride() * h.height) {
    SetError(error, std::string("corrupt JPEG: ") + err.message);
    picture = TRawPicture{};
    return false;
  }
  return true;
}

bool EncodeJpeg(const TRawPicture& picture, int quality, std::vector<uint8_t>& bytes,
                std::string* error) {
  bytes.clear();
  if (picture.Channels < 1 || picture.Channels > 4 ||
      !PictureSizeAllowed(picture.Width, picture.Height) ||
      picture.Pixels.size() != picture.Stride() * picture.Height) {
    SetError(error, "picture cannot be stored as JPEG");
    return false;
  }
  // libjpeg takes grey or RGB rows; alpha is not part of a JPEG.
  const TRawPicture* source = &picture;
  TRawPicture converted;
  if (picture.Channels == 2 || picture.Channels == 4) {
    try {
      converted = ConvertChannels(picture, picture.Channels == 2 ? 1 : 3);
    } catch (const std::bad_alloc&) {
      SetError(error, "out of memory");
      return false;
    }
    source = &converted;
  }
  quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);

  jpeg_compress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  JpegError err;
  InitErrors(err);
  cinfo.err = &err.pub;
  struct Guard {
    jpeg_compress_struct* c;
    ~Guard() { jpeg_destroy_compress(c); }
  } guard{&cinfo};
  auto dest = std::make_unique<VectorDestination>();
  dest->sink = &bytes;
  if (!WriteAll(&cinfo, &err, dest.get(), source, quality)) {
    SetError(error, std::string("JPEG encoding failed: ") + err.message);
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace zv
