// TRawPicture: decoded 8-bit pixels as the PNG and JPEG codecs hand them over, with the
// channel conversions the picture transforms need. Rows run top to bottom, each
// Width * Channels bytes, channels in the order grey[, alpha] or red, green, blue[, alpha].
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

struct TRawPicture {
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t Channels = 0;  // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA
  std::vector<uint8_t> Pixels;

  size_t Stride() const { return static_cast<size_t>(Width) * Channels; }
  uint8_t* Row(uint32_t y) { return Pixels.data() + y * Stride(); }
  const uint8_t* Row(uint32_t y) const { return Pixels.data() + y * Stride(); }
};

// Limits on the pictures the codecs accept, so that a corrupt header cannot ask for a
// giant allocation. The game's own pictures are at most a few screens large.
inline constexpr uint32_t kMaxPictureSide = 16384;
inline constexpr uint64_t kMaxPicturePixels = 8192ull * 8192ull;

// Whether a picture of this size is within the limits (and not empty).
bool PictureSizeAllowed(uint64_t width, uint64_t height);

// The same picture with another channel count (1 to 4). Grey spreads to red, green and
// blue; colour becomes grey by luma; a missing alpha is 255; a dropped alpha is discarded.
TRawPicture ConvertChannels(const TRawPicture& picture, uint32_t channels);

}  // namespace zv
