// The display's pixel format as the surface engine sees it: bit count, channel masks, shifts,
// widths and the six-character format name ("B8G8R8", "B5G6R5"), plus the conversions from
// colours and decoded pictures into pixels of that format.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

struct TPixelFormat {
  int BitCount = 32;
  uint32_t RedMask = 0x00FF0000;
  uint32_t GreenMask = 0x0000FF00;
  uint32_t BlueMask = 0x000000FF;
  int RedShift = 16;
  int GreenShift = 8;
  int BlueShift = 0;
  int RedWidth = 8;
  int GreenWidth = 8;
  int BlueWidth = 8;
  std::string FormatName = "B8G8R8";

  int BytesPerPixel() const { return BitCount / 8; }
  // Only 16 and 32 bits are drawn on; every drawing operation does nothing on other depths.
  bool Drawable() const { return BitCount == 16 || BitCount == 32; }
};

// Derives shifts, widths and the name from the bit count and the three masks.
TPixelFormat MakePixelFormat(int bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
// The usual 32-bit display: byte 0 blue, byte 1 green, byte 2 red, byte 3 unused.
TPixelFormat PixelFormat32();
// The 16-bit 5-6-5 display with blue in the low bits.
TPixelFormat PixelFormat565();

// A decoded picture's red, green and blue as one pixel of the format (16 bits: low bits dropped).
uint32_t RgbToPixel(uint8_t r, uint8_t g, uint8_t b, const TPixelFormat& f);

// A colour value (red + 256 green + 65536 blue) as a 16-bit pixel: the fixed 5-6-5 placement
// cut by the display's masks.
uint16_t ColorToPixel16(uint32_t color, const TPixelFormat& f);

// A colour value's channel bytes in the order of a 32-bit pixel: [0] blue, [1] green, [2] red.
struct TColorBytes {
  uint8_t b[3];
};
inline TColorBytes ColorBytes32(uint32_t color) {
  return {{static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
           static_cast<uint8_t>(color)}};
}

// Red, green and blue of a pixel read back (16 bits: each field shifted up to 8 bits).
struct TPixelColor {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint32_t Color = 0;  // Red + 256 Green + 65536 Blue
};
TPixelColor PixelToColor(uint32_t pixel, const TPixelFormat& f);

}  // namespace zv
