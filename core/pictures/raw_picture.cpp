// Channel conversions of decoded pictures.
#include "core/pictures/raw_picture.h"

namespace zv {

// 64-bit parameters keep width * height from overflowing; a zero side is refused.
bool PictureSizeAllowed(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

TRawPicture ConvertChannels(const TRawPicture& picture, uint32_t channels) {
  // With equal channel counts the result is a plain copy.
  if (channels == picture.Channels) return picture;
  TRawPicture out;
  out.Width = picture.Width;
  out.Height = picture.Height;
  out.Channels = channels;
  const size_t count = static_cast<size_t>(picture.Width) * picture.Height;
  out.Pixels.resize(count * channels);
  const uint8_t* s = picture.Pixels.data();
  uint8_t* d = out.Pixels.data();
  for (size_t i = 0; i < count; ++i, s += picture.Channels, d += channels) {
    // Alpha defaults to fully opaque when the source has none.
    uint8_t r, g, b, a = 255;
    if (picture.Channels <= 2) {
      r = g = b = s[0];
      if (picture.Channels == 2) a = s[1];
    } else {
      r = s[0], g = s[1], b = s[2];
      if (picture.Channels == 4) a = s[3];
    }
    switch (channels) {
      case 1:
      case 2:
        // Equal channels stay exact, and other colours use rounded weights. Pure red (255, 0, 0)
        // gives (76245 + 500) / 1000 = 76.
        d[0] = (r == g && g == b) ? r : static_cast<uint8_t>((r * 299u + g * 587u + b * 114u + 500u) / 1000u);
        if (channels == 2) d[1] = a;
        break;
      default:
        d[0] = r, d[1] = g, d[2] = b;
        if (channels == 4) d[3] = a;
        break;
    }
  }
  return out;
}

}  // namespace zv
