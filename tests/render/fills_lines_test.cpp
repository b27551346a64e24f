// Translucent rectangles, saturating addition and antialiased lines, for both depths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render_test_util.h"

namespace zv {
namespace {

using test::AddFilled;
using test::Bgrx;
using test::Px;
using test::Rgb565;

TEST(ColorRect, PixelArithmetic) {
  struct Case {
    int bits;
    int alpha;
    uint32_t color, dst, expected;
  } cases[] = {
      {32, 255, 255, Bgrx(10, 20, 30, 5), Bgrx(0, 0, (255 * 255) >> 8, 5)},  // red
      {16, 255, 255, Rgb565(5, 10, 25), 0},                                 // 16 bits: black
      {32, 100, 50 + 60 * 256 + 70 * 65536, Bgrx(10, 20, 30, 5),
       Bgrx((70 * 100 + 155 * 10) >> 8, (60 * 100 + 155 * 20) >> 8, (50 * 100 + 155 * 30) >> 8, 5)},
      {16, 100, 0xFFFFFF, Rgb565(5, 10, 25), Rgb565((5 * 155) >> 8, (10 * 155) >> 8, (25 * 155) >> 8)},
      {32, 0, 0xFFFFFF, Bgrx(10, 20, 30, 5), Bgrx(9, 19, 29, 5)},  // alpha 0 still drops a level
  };
  for (const Case& c : cases) {
    TSurfEngine e = test::MakeEngine(c.bits);
    TSurface& s = AddFilled(e, "s", 3, 3, c.dst);
    e.DrawColorRect("s", {1, 1, 2, 2}, c.alpha, c.color);
    EXPECT_EQ(Px(s, 1, 1, c.bits / 8), c.expected) << c.bits << " bits alpha " << c.alpha;
    EXPECT_EQ(Px(s, 2, 1, c.bits / 8), c.dst);
    EXPECT_EQ(Px(s, 1, 2, c.bits / 8), c.dst);
  }
}

TEST(ColorRect, Clipping) {
  struct Case {
    TRect r;
    int x0, x1, y0, y1;
  } cases[] = {
      {{-5, -5, 100, 100}, 0, 9, 0, 9},  // too big: up to width - 2, height - 2
      {{0, 0, 10, 10}, 0, 10, 0, 10},
      {{3, 4, 5, 6}, 3, 5, 4, 6},
      {{10, 0, 12, 5}, 0, 0, 0, 0},
      {{0, 11, 5, 12}, 0, 0, 0, 0},
      {{6, 0, 2, 5}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TSurfEngine e = test::MakeEngine(32);
    TSurface& s = AddFilled(e, "s", 10, 10, Bgrx(200, 200, 200));
    e.DrawColorRect("s", c.r, 255, 0);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool in = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        ASSERT_EQ(Px(s, x, y, 4), in ? 0u : Bgrx(200, 200, 200)) << x << "," << y;
      }
  }
}

TEST(AddSurfaces, SaturatesPerByteAndPerField) {
  struct Case {
    int bits;
    uint32_t a, b, expected;
  } cases[] = {
      {32, Bgrx(200, 1, 250, 100), Bgrx(100, 2, 5, 200), Bgrx(255, 3, 255, 255)},
      {32, Bgrx(1, 2, 3, 4), Bgrx(5, 6, 7, 8), Bgrx(6, 8, 10, 12)},
      {16, Rgb565(20, 40, 5), Rgb565(20, 30, 6), Rgb565(31, 63, 11)},
      {16, Rgb565(3, 4, 31), Rgb565(4, 5, 1), Rgb565(7, 9, 31)},
  };
  for (const Case& c : cases) {
    TSurfEngine e = test::MakeEngine(c.bits);
    AddFilled(e, "A", 3, 2, c.a);
    AddFilled(e, "B", 3, 2, c.b);
    TSurface& d = AddFilled(e, "D", 3, 2, 0);
    e.AddSurfaces("D", "A", "B");
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(Px(d, x, y, c.bits / 8), c.expected) << c.bits << " bits";
  }
}

TEST(AddSurfaces, RectanglesAndBounds) {
  TSurfEngine e = test::MakeEngine(32);
  TSurface& a = AddFilled(e, "A", 4, 1, 0);
  for (int x = 0; x < 4; ++x) test::SetPx(a, x, 0, 4, static_cast<uint32_t>(10 * (x + 1)));
  AddFilled(e, "B", 6, 1, 1);
  TSurface& d = AddFilled(e, "D", 6, 1, 0);
  // A from (1, 0); B and the destination from (2, 0), two pixels.
  e.AddSurfaces("D", "A", "B", TRect{1, 0, 3, 1}, TRect{2, 0, 4, 1});
  EXPECT_EQ(Px(d, 1, 0, 4), 0u);
  EXPECT_EQ(Px(d, 2, 0, 4), 21u);
  EXPECT_EQ(Px(d, 3, 0, 4), 31u);
  EXPECT_EQ(Px(d, 4, 0, 4), 0u);
  // A second rectangle wider than A: only the columns A has are added.
  TSurface& d2 = AddFilled(e, "D2", 6, 1, 0);
  e.AddSurfaces("D2", "A", "B", TRect{2, 0, 6, 1}, TRect{0, 0, 6, 1});
  EXPECT_EQ(Px(d2, 0, 0, 4), 31u);
  EXPECT_EQ(Px(d2, 1, 0, 4), 41u);
  EXPECT_EQ(Px(d2, 2, 0, 4), 0u);
  // Bounds cut the right edge (Right = min(Right, bounds Right)) and reject what lies outside.
  TSurface& d3 = AddFilled(e, "D3", 6, 1, 0);
  e.AddSurfaces("D3", "B", "B", std::nullopt, std::nullopt, TRect{0, 0, 3, 1});
  EXPECT_EQ(Px(d3, 2, 0, 4), 2u);
  EXPECT_EQ(Px(d3, 3, 0, 4), 0u);
  e.AddSurfaces("D3", "B", "B", TRect{4, 0, 6, 1}, TRect{4, 0, 6, 1}, TRect{0, 0, 3, 1});
  EXPECT_EQ(Px(d3, 4, 0, 4), 0u);
}

// Rows of a small surface as text: '#' changed, '.' unchanged, or the value of one byte.
std::vector<int> Row(const TSurface& s, int y, int bpp) {
  std::vector<int> r;
  for (int x = 0; x < s.Width; ++x) r.push_back(static_cast<int>(Px(s, x, y, bpp) & 0xFF));
  return r;
}

TEST(DrawLine, HorizontalDarkeningLine) {
  TSurfEngine e = test::MakeEngine(32);
  TSurface& s = AddFilled(e, "s", 8, 6, 0x00FFFFFF);
  e.DrawLine("s", 0, 2, 3, 6, 3, 255);
  // Ends: gap 0.5, weight Round(127.5) = 128 -> (127 x 255) shr 8 = 126; the run weight 255 -> 0;
  // the row below gets weight 0, which still turns 255 into (255 x 255) shr 8 = 254.
  EXPECT_EQ(Row(s, 3, 4), (std::vector<int>{255, 255, 126, 0, 0, 0, 126, 255}));
  EXPECT_EQ(Row(s, 4, 4), (std::vector<int>{255, 255, 254, 254, 254, 254, 254, 255}));
  EXPECT_EQ(Row(s, 2, 4), (std::vector<int>(8, 255)));
}

TEST(DrawLine, SteepColouredLine16) {
  TSurfEngine e = test::MakeEngine(16);
  TSurface& s = AddFilled(e, "s", 6, 6, 0);
  e.DrawLine("s", 0xFFFFFF, 3, 1, 3, 4, 255);
  // per field (M x I) shr 8: weight 255 -> (30, 62, 30); weight 128 -> (15, 31, 15)
  const uint32_t full = Rgb565(30, 62, 30), half = Rgb565(15, 31, 15);
  EXPECT_EQ(Px(s, 3, 1, 2), half);
  EXPECT_EQ(Px(s, 3, 2, 2), full);
  EXPECT_EQ(Px(s, 3, 3, 2), full);
  EXPECT_EQ(Px(s, 3, 4, 2), half);
  EXPECT_EQ(Px(s, 4, 2, 2), 0u);  // weight 0 on black stays black
  EXPECT_EQ(Px(s, 3, 0, 2), 0u);
  EXPECT_EQ(Px(s, 3, 5, 2), 0u);
}

TEST(DrawLine, ColourPlacementByFormatName) {
  struct Case {
    uint32_t r, g, b;
    uint32_t expected;  // red line, weight 255, on black
  } cases[] = {
      {0xFF0000, 0xFF00, 0xFF, Bgrx(0, 0, 254)},   // B8G8R8
      {0xFF, 0xFF00, 0xFF0000, Bgrx(254, 0, 0)},   // R8G8B8
      {0xFF00, 0xFF, 0xFF0000, Bgrx(0, 0, 0)},     // G8R8B8: black
  };
  for (const Case& c : cases) {
    TSurfEngine e;
    e.Create(MakePixelFormat(32, c.r, c.g, c.b));
    TSurface& s = AddFilled(e, "s", 8, 4, 0);
    e.DrawLine("s", 255, 1, 2, 6, 2, 255);
    EXPECT_EQ(Px(s, 3, 2, 4), c.expected) << e.Format.FormatName;
  }
}

TEST(DrawLine, InvisibleAndDegenerateLines) {
  for (int bits : {16, 32}) {
    TSurfEngine e = test::MakeEngine(bits);
    TSurface& s = AddFilled(e, "s", 10, 10, 0);
    const std::vector<uint8_t> before = s.Pixels;
    e.DrawLine("s", 0xFFFFFF, 0, 0, 0, 0, 255);     // a point
    e.DrawLine("s", 0xFFFFFF, 0, 0, 8, 0, 255);     // row 0 is never drawn
    e.DrawLine("s", 0xFFFFFF, 0, -0.4, 0, 8, 255);  // column 0 neither
    e.DrawLine("s", 0xFFFFFF, std::nan(""), 1, 5, 5, 255);
    e.DrawLine("s", 0xFFFFFF, 1e300, 1, 5, 5, 255);
    EXPECT_EQ(s.Pixels, before) << bits;
  }
}

TEST(DrawLine, LongLinesStayInsideTheSurfaceAndTheScreen) {
  TSurfEngine e = test::MakeEngine(32);
  TSurface& s = AddFilled(e, "s", 900, 3, 0);
  e.DrawLine("s", 0xFFFFFF, -50000, 1, 50000, 1, 255);
  EXPECT_EQ(Px(s, 1, 1, 4), Bgrx(254, 254, 254));
  EXPECT_EQ(Px(s, 799, 1, 4), Bgrx(254, 254, 254));
  EXPECT_EQ(Px(s, 800, 1, 4), 0u);  // nothing past column 799
  EXPECT_EQ(Px(s, 0, 1, 4), 0u);
}

}  // namespace
}  // namespace zv
