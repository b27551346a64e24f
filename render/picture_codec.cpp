// The surface engine's pictures from the codecs of core: PNG and JPEG decode there (with its
// limits and checks of broken data), and are turned here into the engine's layout of blue,
// green, red, alpha, with the engine's own largest side.
#include "render/picture_codec.h"

#include <algorithm>
#include <array>

#include "core/pictures/jpeg_codec.h"
#include "core/pictures/png_codec.h"

namespace zv {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

bool FitsSurface(uint32_t width, uint32_t height, std::string* error) {
  if (width <= static_cast<uint32_t>(kMaxSurfaceSide) && height <= static_cast<uint32_t>(kMaxSurfaceSide))
    return true;
  SetError(error, "picture size " + std::to_string(width) + "x" + std::to_string(height) + " refused");
  return false;
}

// 8-bit grey, grey + alpha, RGB or RGBA rows to blue, green, red, alpha (255 without alpha).
void ToBgra(const TRawPicture& raw, TDecodedPicture& out) {
  out.Width = static_cast<int>(raw.Width);
  out.Height = static_cast<int>(raw.Height);
  out.Bgra.resize(static_cast<size_t>(raw.Width) * raw.Height * 4);
  const uint32_t n = raw.Channels;
  uint8_t* d = out.Bgra.data();
  for (uint32_t y = 0; y < raw.Height; ++y) {
    const uint8_t* s = raw.Row(y);
    for (uint32_t x = 0; x < raw.Width; ++x, s += n, d += 4) {
      const bool colour = n >= 3;
      d[0] = colour ? s[2] : s[0];
      d[1] = colour ? s[1] : s[0];
      d[2] = s[0];
      d[3] = n == 2 ? s[1] : (n == 4 ? s[3] : 255);
    }
  }
}

}  // namespace

bool LooksLikePng(std::span<const uint8_t> bytes) {
  return bytes.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

bool DecodePngPicture(std::span<const uint8_t> bytes, TDecodedPicture& out, std::string* error) {
  out = TDecodedPicture{};
  if (!LooksLikePng(bytes)) {
    SetError(error, "not a PNG picture");
    return false;
  }
  TRawPicture raw;
  TPngFormat format;
  std::string why;
  if (!DecodePng(bytes, raw, &why, &format)) {
    SetError(error, why);
    return false;
  }
  if (!FitsSurface(raw.Width, raw.Height, error)) return false;
  ToBgra(raw, out);
  out.HasAlphaChannel = format.ColorType == 4 || format.ColorType == 6;  // grey + alpha, RGBA
  return true;
}

bool DecodeJpegPicture(std::span<const uint8_t> bytes, TDecodedPicture& out, std::string* error) {
  out = TDecodedPicture{};
  TRawPicture raw;
  std::string why;
  if (!DecodeJpeg(bytes, raw, &why)) {
    SetError(error, why);
    return false;
  }
  if (!FitsSurface(raw.Width, raw.Height, error)) return false;
  ToBgra(raw, out);
  return true;
}

bool EncodePngRgb(int width, int height, std::span<const uint8_t> rgb, std::vector<uint8_t>& out,
                  std::string* error) {
  out.clear();
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) {
    SetError(error, "nothing to encode");
    return false;
  }
  TRawPicture picture;
  picture.Width = static_cast<uint32_t>(width);
  picture.Height = static_cast<uint32_t>(height);
  picture.Channels = 3;
  picture.Pixels.assign(rgb.begin(), rgb.begin() + static_cast<std::ptrdiff_t>(picture.Stride() * picture.Height));
  return EncodePng(picture, out, error);
}

}  // namespace zv
