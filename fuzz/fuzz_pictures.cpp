// Fuzzes the picture stream transforms: any bytes given as a PNG or JPEG, as colour or as
// alpha picture, either transform or give false; never a crash, a leak or a read outside a
// buffer. Whatever a transform produces must decode again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/files/memory_stream.h"
#include "core/pictures/picture_streams.h"
#include "core/pictures/png_codec.h"
#include "core/pictures/raw_picture.h"

namespace {

zv::TMemoryStream SmallPng(uint32_t channels) {
  zv::TRawPicture p;
  p.Width = 3;
  p.Height = 2;
  p.Channels = channels;
  p.Pixels.assign(p.Stride() * p.Height, 0x80);
  std::vector<uint8_t> bytes;
  zv::EncodePng(p, bytes);
  return zv::TMemoryStream(bytes);
}

void MustDecode(const zv::TMemoryStream& png) {
  zv::TRawPicture p;
  if (!zv::DecodePng(png.Bytes(), p)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zv::TMemoryStream colour = SmallPng(3);
  static const zv::TMemoryStream alpha = SmallPng(1);
  const zv::TMemoryStream input(std::vector<uint8_t>(data, data + size));
  zv::TMemoryStream out, out2;

  if (zv::PngToJpeg(input, 255, out) && !zv::JpegToPng(out, out2)) __builtin_trap();
  if (zv::PngAlphaToGrey(input, out)) MustDecode(out);
  if (zv::JpegToPng(input, out)) MustDecode(out);
  if (zv::JoinPngAlpha(input, alpha, out)) MustDecode(out);
  if (zv::JoinPngAlpha(colour, input, out)) MustDecode(out);
  if (zv::JoinJpegAlpha(input, alpha, out)) MustDecode(out);
  return 0;
}
