// PNG and JPEG decoding into one plain picture (4 bytes per pixel: blue, green, red, alpha) and
// PNG encoding of screenshots. Broken, truncated or oversized pictures are refused with a reason;
// nothing is allocated before the declared size has been checked.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zv {

// The largest side of a picture the game accepts; anything bigger is refused before any
// allocation (a header that claims 60000 x 60000 must not take the memory).
inline constexpr int kMaxSurfaceSide = 8192;

struct TDecodedPicture {
  int Width = 0;
  int Height = 0;
  // Width x Height pixels of 4 bytes: blue, green, red, alpha (255 where the picture has none).
  std::vector<uint8_t> Bgra;
  // True when the PNG's colour type carries alpha (4 grey + alpha, 6 RGBA); never for JPEG.
  bool HasAlphaChannel = false;
};

bool LooksLikePng(std::span<const uint8_t> bytes);

// False with a one-line reason when the bytes are not a whole, sane picture.
bool DecodePngPicture(std::span<const uint8_t> bytes, TDecodedPicture& out, std::string* error = nullptr);
bool DecodeJpegPicture(std::span<const uint8_t> bytes, TDecodedPicture& out, std::string* error = nullptr);

// Encodes rows of 3 bytes per pixel (red, green, blue) as an 8-bit RGB PNG.
bool EncodePngRgb(int width, int height, std::span<const uint8_t> rgb, std::vector<uint8_t>& out,
                  std::string* error = nullptr);

}  // namespace zv
