// Composition pixel operations that move or mix whole pixels: sizes, clipping, tint,
// placing with opacity and alpha, crop, flips and the hue-lightness-saturation change.
#include "render/compose/compose_picture.h"

#include <algorithm>
#include <cstring>

#include "render/compose/hls_model.h"

namespace zv {

bool ComposedSizeAllowed(int64_t width, int64_t height) {
  // Each side is limited before the multiplication, so the product stays far from int64 overflow.
  // 4096 x 1024 passes, because it is exactly 4 194 304 pixels, while 4096 x 1025 fails the pixel
  // count.
  return width > 0 && height > 0 && width <= kMaxComposedSide && height <= kMaxComposedSide &&
         width * height <= kMaxComposedPixels;
}

TComposeRect ClipRect(const TComposeRect& rect, int64_t width, int64_t height) {
  // The rectangle is intersected with 0..width x 0..height. For example, {-5, 3, 50, 9} in a 40 x
  // 8 picture gives {0, 3, 40, 8}. A rectangle wholly outside becomes the all-zero rectangle, so
  // callers test only Empty().
  TComposeRect r{std::max<int64_t>(rect.Left, 0), std::max<int64_t>(rect.Top, 0),
                 std::min(rect.Right, width), std::min(rect.Bottom, height)};
  if (r.Empty()) return {};
  return r;
}

TRawPicture BlackPicture(uint32_t width, uint32_t height) {
  TRawPicture p;
  p.Width = width;
  p.Height = height;
  p.Channels = 3;
  p.Pixels.assign(p.Stride() * height, 0);
  return p;
}

TRawPicture ComposablePicture(const TRawPicture& picture) {
  // Counts 2 and 4 carry alpha and go to 4; every other count goes to 3.
  const bool alpha = picture.Channels == 2 || picture.Channels == 4;
  return ConvertChannels(picture, alpha ? 4 : 3);
}

void TintPicture(TRawPicture& picture, const std::array<uint8_t, 3>& color, int value) {
  const int v = std::clamp(value, 0, 255);
  // A value of 0 leaves the pixels unchanged, and pictures without three colour channels are not
  // touched.
  if (v == 0 || picture.Channels < 3) return;
  const size_t count = static_cast<size_t>(picture.Width) * picture.Height;
  uint8_t* p = picture.Pixels.data();
  // Each colour channel is a rounded weighted mean. With v = 128, a channel of 0 tinted towards
  // 255 gives (0*127 + 255*128 + 127)/255 = 128.
  for (size_t i = 0; i < count; ++i, p += picture.Channels)
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * (255 - v) + color[c] * v + 127) / 255);
}

namespace {

// Gives a 3-channel result an alpha plane of 255.
void AddOpaqueAlpha(TRawPicture& picture) { picture = ConvertChannels(picture, 4); }

}  // namespace

void PlacePicture(TRawPicture& result, const TRawPicture& picture, const TComposeRect& src,
                  int64_t left, int64_t top, int alfa) {
  alfa = std::clamp(alfa, 0, 255);
  if (result.Channels < 3 || picture.Channels < 3) return;
  TComposeRect s = ClipRect(src, picture.Width, picture.Height);
  if (s.Empty()) return;
  // Where the clipped source lands, then clipped again to the result.
  left += s.Left - src.Left;
  // The source is clipped to the picture first, and the landing point moves by as much as was cut:
  // src.Left = -3 clips to 0, so left grows by 3.
  top += s.Top - src.Top;
  TComposeRect d = ClipRect({left, top, left + s.Width(), top + s.Height()}, result.Width,
                            result.Height);
  if (d.Empty()) return;
  // The cut that the result's clip made at the left and top is carried back into the source, so
  // both rectangles keep the same size and stay aligned pixel for pixel.
  s.Left += d.Left - left;
  s.Top += d.Top - top;

  const bool srcAlpha = picture.Channels == 4;
  // The result gains an opaque alpha plane, and the rectangle about to be covered is cleared to
  // alpha 0. With da = 0, the composite below then leaves exactly the picture's own colour and
  // alpha there.
  if (srcAlpha && result.Channels == 3) {
    // Carrying the alpha over: the placed rectangle takes the picture's transparency.
    AddOpaqueAlpha(result);
    for (int64_t y = d.Top; y < d.Bottom; ++y) {
      uint8_t* row = result.Row(static_cast<uint32_t>(y));
      for (int64_t x = d.Left; x < d.Right; ++x) row[x * 4 + 3] = 0;
    }
  }
  const uint32_t rc = result.Channels, pc = picture.Channels;
  for (int64_t y = 0; y < d.Height(); ++y) {
    uint8_t* out = result.Row(static_cast<uint32_t>(d.Top + y)) + d.Left * rc;
    const uint8_t* in = picture.Row(static_cast<uint32_t>(s.Top + y)) + s.Left * pc;
    for (int64_t x = 0; x < d.Width(); ++x, out += rc, in += pc) {
      const int sa = srcAlpha ? in[3] : 255;
      // The effective opacity is the pixel's alpha scaled by alfa, rounded: sa = 200 and alfa =
      // 128 give (25600 + 127)/255 = 100.
      const int a = (sa * alfa + 127) / 255;
      if (rc == 3) {
        for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((in[c] * a + out[c] * (255 - a) + 127) / 255);
        continue;
      }
      // The picture over the result, both with alpha (sums scaled by 255).
      const int da = out[3];
      // total is 255 times the output alpha, a + da*(1 - a). With a = 100 and da = 255, it is
      // 25500 + 39525 = 65025, so the alpha is 255.
      const int total = a * 255 + da * (255 - a);
      // Both pixels are transparent, so there is nothing to weight by. The picture's colour is
      // taken to avoid dividing by zero, and the alpha stays 0.
      if (total == 0) {
        for (int c = 0; c < 3; ++c) out[c] = in[c];
        out[3] = 0;
        continue;
      }
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<uint8_t>((in[c] * a * 255 + out[c] * da * (255 - a) + total / 2) / total);
      out[3] = static_cast<uint8_t>((total + 127) / 255);
    }
  }
}

TRawPicture CropPicture(const TRawPicture& picture, const TComposeRect& rect) {
  TRawPicture out;
  out.Channels = picture.Channels;
  const TComposeRect r = ClipRect(rect, picture.Width, picture.Height);
  // An empty intersection gives a 0 x 0 picture with the source's channel count, which callers
  // detect by Width == 0.
  if (r.Empty()) return out;
  out.Width = static_cast<uint32_t>(r.Width());
  out.Height = static_cast<uint32_t>(r.Height());
  out.Pixels.resize(out.Stride() * out.Height);
  // Each row is one copy of Width*Channels bytes, starting at the clipped left column.
  for (uint32_t y = 0; y < out.Height; ++y)
    std::memcpy(out.Row(y), picture.Row(static_cast<uint32_t>(r.Top) + y) + r.Left * picture.Channels,
                out.Stride());
  return out;
}

void FlipHorizontal(TRawPicture& picture) {
  const uint32_t c = picture.Channels;
  for (uint32_t y = 0; y < picture.Height; ++y) {
    uint8_t* row = picture.Row(y);
    // a and b close in from both ends, with b one past its pixel. The loop stops when they meet,
    // so an odd middle pixel and a row one pixel wide stay as they are.
    for (uint32_t a = 0, b = picture.Width; a + 1 < b; ++a, --b)
      std::swap_ranges(row + a * c, row + a * c + c, row + (b - 1) * c);
  }
}

void FlipVertical(TRawPicture& picture) {
  // The rows are swapped in pairs from the top and bottom inwards; the middle row of an odd height
  // stays.
  for (uint32_t a = 0, b = picture.Height; a + 1 < b; ++a, --b)
    std::swap_ranges(picture.Row(a), picture.Row(a) + picture.Stride(), picture.Row(b - 1));
}

void ChangePictureHls(TRawPicture& picture, int hue, int saturation, int lightness) {
  if (picture.Channels < 3) return;
  const size_t count = static_cast<size_t>(picture.Width) * picture.Height;
  uint8_t* p = picture.Pixels.data();
  for (size_t i = 0; i < count; ++i, p += picture.Channels) {
    // Only the first three channels are rewritten, so the alpha is kept. ChangeHls returns the
    // colour unchanged when all three changes are zero.
    const TRgb rgb = ChangeHls(p[0], p[1], p[2], hue, saturation, lightness);
    p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2];
  }
}

}  // namespace zv
