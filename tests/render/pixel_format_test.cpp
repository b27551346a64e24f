// Pixel format derivation, colour placement and reading pixels back.
#include <gtest/gtest.h>

#include "render/pixel_format.h"
#include "render_test_util.h"

namespace zv {
namespace {

// A shift is the position of the mask's lowest set bit and a width its count of set bits, so
// 0x07E0 gives shift 5 and width 6; the name lists the channels from the lowest field up.
TEST(PixelFormat, DerivedFromBitCountAndMasks) {
  struct Case {
    int bits;
    uint32_t r, g, b;
    int rs, gs, bs, rw, gw, bw;
    const char* name;
  } cases[] = {
      {32, 0xFF0000, 0xFF00, 0xFF, 16, 8, 0, 8, 8, 8, "B8G8R8"},
      {32, 0xFF, 0xFF00, 0xFF0000, 0, 8, 16, 8, 8, 8, "R8G8B8"},
      {16, 0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5, "B5G6R5"},
      {16, 0x001F, 0x07E0, 0xF800, 0, 5, 11, 5, 6, 5, "R5G6B5"},
      {16, 0x7C00, 0x03E0, 0x001F, 10, 5, 0, 5, 5, 5, "B5G5R5"},
  };
  for (const Case& c : cases) {
    const TPixelFormat f = MakePixelFormat(c.bits, c.r, c.g, c.b);
    EXPECT_EQ(f.RedShift, c.rs) << c.name;
    EXPECT_EQ(f.GreenShift, c.gs) << c.name;
    EXPECT_EQ(f.BlueShift, c.bs) << c.name;
    EXPECT_EQ(f.RedWidth, c.rw) << c.name;
    EXPECT_EQ(f.GreenWidth, c.gw) << c.name;
    EXPECT_EQ(f.BlueWidth, c.bw) << c.name;
    EXPECT_EQ(f.FormatName, c.name);
  }
}

TEST(PixelFormat, ConvertsDecodedColoursByDroppingLowBits) {
  const TPixelFormat f16 = PixelFormat565(), f32 = PixelFormat32();
  struct Case {
    uint8_t r, g, b;
    uint32_t p16, p32;
  } cases[] = {
      {255, 255, 255, 0xFFFF, 0x00FFFFFF},
      {0, 0, 0, 0, 0},
      // 7 >> 3 = 0, 8 >> 3 = 1; green keeps 6 bits: 7 >> 2 = 1.
      {7, 7, 7, (0u << 11) | (1u << 5) | 0u, 0x00070707},
      {8, 8, 8, (1u << 11) | (2u << 5) | 1u, 0x00080808},
      {200, 100, 50, ((200u >> 3) << 11) | ((100u >> 2) << 5) | (50u >> 3), (200u << 16) | (100u << 8) | 50u},
  };
  for (const Case& c : cases) {
    // 16 bits keeps the top 5, 6 and 5 bits of red, green and blue; 32 bits keeps all 8 with the
    // fourth byte 0.
    EXPECT_EQ(RgbToPixel(c.r, c.g, c.b, f16), c.p16);
    EXPECT_EQ(RgbToPixel(c.r, c.g, c.b, f32), c.p32);
  }
}

TEST(PixelFormat, ColourValueAs16BitPixel) {
  const TPixelFormat f = PixelFormat565();
  // red + 256 green + 65536 blue; red to the top field, blue to the bottom one.
  EXPECT_EQ(ColorToPixel16(0xFFFFFF, f), 0xFFFF);
  // The low byte of the colour value is red, so 255 fills the top field: 31 << 11.
  EXPECT_EQ(ColorToPixel16(255, f), 31u << 11);
  EXPECT_EQ(ColorToPixel16(255u << 8, f), 63u << 5);
  EXPECT_EQ(ColorToPixel16(255u << 16, f), 31u);
  EXPECT_EQ(ColorToPixel16(50 + 60 * 256 + 70 * 65536, f), ((50u >> 3) << 11) | ((60u >> 2) << 5) | (70u >> 3));
}

TEST(PixelFormat, GetPixelReadsChannelsBack) {
  TSurfEngine e16 = test::MakeEngine(16);
  TSurface& w16 = test::AddFilled(e16, "w", 2, 2, 0xFFFF);
  // Channels read back are the field shifted up with zero low bits, not scaled: 31 << 3 = 248 and
  // 63 << 2 = 252.
  const TPixelColor c16 = e16.GetPixel(w16, 1, 1);
  EXPECT_EQ(c16.Red, 248);
  EXPECT_EQ(c16.Green, 252);
  EXPECT_EQ(c16.Blue, 248);
  EXPECT_EQ(c16.Color, 248u + 256u * 252u + 65536u * 248u);

  TSurfEngine e32 = test::MakeEngine(32);
  // The fourth byte, 99, plays no part in the colour read back.
  TSurface& s32 = test::AddFilled(e32, "p", 2, 2, test::Bgrx(30, 20, 10, 99));
  const TPixelColor c32 = e32.GetPixel(s32, 0, 1);
  EXPECT_EQ(c32.Red, 10);
  EXPECT_EQ(c32.Green, 20);
  EXPECT_EQ(c32.Blue, 30);
  EXPECT_EQ(c32.Color, 10u + 256u * 20u + 65536u * 30u);
  // Outside the surface: zeros, no read.
  EXPECT_EQ(e32.GetPixel(s32, 2, 0).Color, 0u);
  // Coordinates outside the surface give an all-zero colour without reading pixel memory.
  EXPECT_EQ(e32.GetPixel(s32, 0, -1).Color, 0u);
}

}  // namespace
}  // namespace zv
