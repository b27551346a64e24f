// JPEG decoding through libjpeg(-turbo). Errors and premature ends of data leave by longjmp
// from the error manager; the setjmp frame holds only plain locals. Rows are appended as they
// are decoded, so a picture that claims a huge size but holds little data never gets its full
// buffer, and libjpeg's own working memory is capped.
#include <cstdio>
#include <csetjmp>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "render/picture_codec.h"

namespace zv {

namespace {

struct TJpegError {
  jpeg_error_mgr pub;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX + 40];
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  char text[JMSG_LENGTH_MAX] = {};
  (*cinfo->err->format_message)(cinfo, text);
  std::snprintf(err->message, sizeof err->message, "%s", text);
  longjmp(err->jump, 1);
}

// Most warnings are libjpeg's word for damaged picture data it would patch over (a premature
// end, a broken segment, a bad code): such a picture is refused instead of shown with grey
// blocks. Warnings about harmless extras (stray bytes between segments, unknown metadata
// versions) let the picture load. Trace messages (level above 0) are ignored.
void JpegMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  switch (cinfo->err->msg_code) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
      return;
    default:
      JpegErrorExit(cinfo);
  }
}

// The whole input is in memory; running out of it means the file is truncated.
void SourceInit(j_decompress_ptr) {}
boolean SourceFill(j_decompress_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  std::snprintf(err->message, sizeof err->message, "truncated data");
  longjmp(err->jump, 1);
}
void SourceSkip(j_decompress_ptr cinfo, long n) {
  if (n <= 0) return;
  if (static_cast<size_t>(n) > cinfo->src->bytes_in_buffer) SourceFill(cinfo);
  cinfo->src->next_input_byte += n;
  cinfo->src->bytes_in_buffer -= static_cast<size_t>(n);
}
void SourceTerm(j_decompress_ptr) {}

bool ReadJpegInner(jpeg_decompress_struct* cinfo, TJpegError* err, jpeg_source_mgr* src,
                   TDecodedPicture* out, std::vector<uint8_t>* row) {
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->src = src;
  cinfo->mem->max_memory_to_use = 96L << 20;
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
    std::snprintf(err->message, sizeof err->message, "no picture in the data");
    return false;
  }
  const JDIMENSION w = cinfo->image_width, h = cinfo->image_height;
  if (w == 0 || h == 0 || w > static_cast<JDIMENSION>(kMaxSurfaceSide) ||
      h > static_cast<JDIMENSION>(kMaxSurfaceSide)) {
    std::snprintf(err->message, sizeof err->message, "picture size %ux%u refused",
                  static_cast<unsigned>(w), static_cast<unsigned>(h));
    return false;
  }
  if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) {
    std::snprintf(err->message, sizeof err->message, "CMYK pictures are not supported");
    return false;
  }
  cinfo->out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 4) {
    std::snprintf(err->message, sizeof err->message, "unsupported pixel layout");
    return false;
  }
  row->resize(static_cast<size_t>(w) * 4);
  while (cinfo->output_scanline < h) {
    JSAMPROW rp = row->data();
    if (jpeg_read_scanlines(cinfo, &rp, 1) != 1) {
      std::snprintf(err->message, sizeof err->message, "truncated data");
      return false;
    }
    out->Bgra.insert(out->Bgra.end(), row->begin(), row->end());
  }
  jpeg_finish_decompress(cinfo);
  out->Width = static_cast<int>(w);
  out->Height = static_cast<int>(h);
  for (size_t i = 3; i < out->Bgra.size(); i += 4) out->Bgra[i] = 255;
  return true;
}

}  // namespace

bool DecodeJpegPicture(std::span<const uint8_t> bytes, TDecodedPicture& out, std::string* error) {
  out = TDecodedPicture{};
  if (bytes.size() < 4) {
    if (error) *error = "not a JPEG picture";
    return false;
  }
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  TJpegError err;
  std::memset(&err, 0, sizeof err);
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.emit_message = JpegMessage;
  jpeg_source_mgr src;
  std::memset(&src, 0, sizeof src);
  src.init_source = SourceInit;
  src.fill_input_buffer = SourceFill;
  src.skip_input_data = SourceSkip;
  src.resync_to_restart = jpeg_resync_to_restart;
  src.term_source = SourceTerm;
  src.next_input_byte = bytes.data();
  src.bytes_in_buffer = bytes.size();
  std::vector<uint8_t> row;
  const bool ok = ReadJpegInner(&cinfo, &err, &src, &out, &row);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) {
    out = TDecodedPicture{};
    if (error) *error = std::string("broken JPEG: ") + err.message;
  }
  return ok;
}

}  // namespace zv
