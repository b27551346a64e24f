// Pixel format derivation and the colour <-> pixel conversions.
#include "render/pixel_format.h"

#include <bit>

namespace zv {

namespace {

// Returns the index of the lowest set bit among bits 0..lastBit, or 0 when none is set there;
// 0xF800 stops at 11, 0x07E0 at 5.
int LowestSetBit(uint32_t mask, int lastBit) {
  for (int i = 0; i <= lastBit; ++i)
    if (mask & (1u << i)) return i;
  return 0;
}

// Only the last decimal digit of the width is written, so each channel adds two characters to the
// name.
char ChannelDigit(int width) { return static_cast<char>('0' + (width % 10)); }

}  // namespace

TPixelFormat MakePixelFormat(int bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  TPixelFormat f;
  f.BitCount = bitCount;
  f.RedMask = redMask;
  f.GreenMask = greenMask;
  f.BlueMask = blueMask;
  // 16-bit masks are scanned up to bit 14 and others up to bit 30; a mask with no set bit there
  // gets shift 0.
  const int lastBit = bitCount == 16 ? 14 : 30;
  f.RedShift = LowestSetBit(redMask, lastBit);
  f.GreenShift = LowestSetBit(greenMask, lastBit);
  f.BlueShift = LowestSetBit(blueMask, lastBit);
  if (bitCount == 16) {
    // Only 16-bit formats take their widths from the masks; every other depth gets 8 bits a
    // channel whatever its masks.
    f.RedWidth = std::popcount(redMask & 0xFFFFu);
    f.GreenWidth = std::popcount(greenMask & 0xFFFFu);
    f.BlueWidth = std::popcount(blueMask & 0xFFFFu);
  } else {
    f.RedWidth = f.GreenWidth = f.BlueWidth = 8;
  }
  // The three channels in order of increasing shift; equal shifts keep the order R, G, B.
  struct Ch {
    char letter;
    int shift, width;
  } ch[3] = {{'R', f.RedShift, f.RedWidth}, {'G', f.GreenShift, f.GreenWidth},
             {'B', f.BlueShift, f.BlueWidth}};
  // Insertion sort: PixelFormat565's shifts R 11, G 5, B 0 end as B, G, R.
  for (int i = 1; i < 3; ++i)
    for (int j = i; j > 0 && ch[j].shift < ch[j - 1].shift; --j) std::swap(ch[j], ch[j - 1]);
  f.FormatName.clear();
  for (const Ch& c : ch) {
    f.FormatName += c.letter;
    f.FormatName += ChannelDigit(c.width);
  }
  return f;
}

TPixelFormat PixelFormat32() { return MakePixelFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF); }
TPixelFormat PixelFormat565() { return MakePixelFormat(16, 0xF800, 0x07E0, 0x001F); }

uint32_t RgbToPixel(uint8_t r, uint8_t g, uint8_t b, const TPixelFormat& f) {
  if (f.BitCount == 16) {
    auto part = [](uint8_t v, int width, int shift) -> uint32_t {
      const int drop = 8 - width;
      // Keeps the byte's top `width` bits; a width over 8 keeps it whole, a width of 0 gives 0.
      // Red 200 in 5-6-5: drop 3 gives 25, at shift 11 0xC800.
      const uint32_t kept = drop >= 0 ? (drop >= 8 ? 0u : static_cast<uint32_t>(v) >> drop) : v;
      return (kept << shift) & 0xFFFFu;
    };
    return (part(r, f.RedWidth, f.RedShift) + part(g, f.GreenWidth, f.GreenShift) +
            part(b, f.BlueWidth, f.BlueShift)) &
           0xFFFFu;
  }
  return (static_cast<uint32_t>(r) << f.RedShift) + (static_cast<uint32_t>(g) << f.GreenShift) +
         (static_cast<uint32_t>(b) << f.BlueShift);
}

uint16_t ColorToPixel16(uint32_t color, const TPixelFormat& f) {
  // The blue byte is bits 16..23, so >> 19 keeps its top five bits; green keeps six and red five,
  // placed at 0, 5 and 11 whatever the format's shifts. Red 255 gives 0xF800.
  const uint32_t blue = ((color >> 19) & 31) & f.BlueMask;
  const uint32_t green = (((color >> 10) & 63) << 5) & f.GreenMask;
  const uint32_t red = (((color & 255) >> 3) << 11) & f.RedMask;
  return static_cast<uint16_t>(blue | green | red);
}

TPixelColor PixelToColor(uint32_t pixel, const TPixelFormat& f) {
  auto channel = [&](uint32_t mask, int shift, int width) -> uint8_t {
    uint32_t v = (pixel & mask) >> shift;
    // Narrow 16-bit fields move to the top of the byte, so a 5-bit red of 31 reads back as 248.
    if (f.BitCount == 16 && width < 8) v <<= (8 - width);
    return static_cast<uint8_t>(v);
  };
  TPixelColor c;
  c.Red = channel(f.RedMask, f.RedShift, f.RedWidth);
  c.Green = channel(f.GreenMask, f.GreenShift, f.GreenWidth);
  c.Blue = channel(f.BlueMask, f.BlueShift, f.BlueWidth);
  c.Color = c.Red + 256u * c.Green + 65536u * c.Blue;
  return c;
}

}  // namespace zv
