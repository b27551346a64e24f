// DrawWithAlphaChannel, DrawSurface and ExtDraw: the per-pixel arithmetic for 32 and 16 bits
// (expected values worked out by hand from the blend formulas), and where each draw is cut.
#include <gtest/gtest.h>

#include "render_test_util.h"

namespace zv {
namespace {

using test::AddFilled;
using test::Bgrx;
using test::Px;
using test::Rgb565;

// One source pixel with alpha byte A drawn onto one destination pixel.
struct PixelCase {
  const char* what;
  uint32_t src;
  int A;
  int alpha;
  uint32_t color;  // red + 256 green + 65536 blue
  int tint;
  uint32_t dst;
  uint32_t expected;
};

void RunPixelCases(int bits, std::initializer_list<PixelCase> cases) {
  const int bpp = bits / 8;
  for (const PixelCase& c : cases) {
    TSurfEngine e = test::MakeEngine(bits);
    AddFilled(e, "src", 1, 1, c.src, c.A);
    TSurface& d = AddFilled(e, "dst", 1, 1, c.dst);
    e.DrawWithAlphaChannel("src", "dst", 0, 0, c.alpha, std::nullopt, c.color, c.tint);
    EXPECT_EQ(Px(d, 0, 0, bpp), c.expected) << bits << " bits: " << c.what;
  }
}

constexpr uint32_t kS32 = Bgrx(100, 150, 200), kD32 = Bgrx(10, 20, 30, 77);
constexpr uint32_t kRed = 255, kWhite = 0xFFFFFF, kMixed = 50 + 60 * 256 + 70 * 65536;

TEST(AlphaDraw, Pixel32) {
  RunPixelCases(32, {
      {"opaque copy keeps byte 3", kS32, 255, 255, 0, 0, kD32, Bgrx(100, 150, 200, 77)},
      // A' = (255 x 254) shr 8 = 253; d = (253 s + 2 d) shr 8
      {"alpha 254", kS32, 255, 254, 0, 0, kD32,
       Bgrx((253 * 100 + 2 * 10) >> 8, (253 * 150 + 2 * 20) >> 8, (253 * 200 + 2 * 30) >> 8, 77)},
      // A' = (128 x 255) shr 8 = 127
      {"half plane", kS32, 128, 255, 0, 0, kD32,
       Bgrx((127 * 100 + 128 * 10) >> 8, (127 * 150 + 128 * 20) >> 8, (127 * 200 + 128 * 30) >> 8, 77)},
      {"plane 0 draws nothing", kS32, 0, 255, 0, 0, kD32, kD32},
      // A' = 0: no special case, each byte drops a level
      {"A' 0 darkens one level", kS32, 1, 255, 0, 0, kD32, Bgrx(9, 19, 29, 77)},
      // tint 1, red: t = (0, 0, 255 + floor(-55 / 256) = 254), A' = 254
      {"tint 1 red", kS32, 255, 255, kRed, 1, kD32, Bgrx(10 >> 8, 20 >> 8, (254 * 254 + 30) >> 8, 77)},
      // tint 255, colour 0: t = floor(s 255 / 256) = (99, 149, 199)
      {"tint 255", kS32, 255, 255, 0, 255, kD32,
       Bgrx((254 * 99 + 10) >> 8, (254 * 149 + 20) >> 8, (254 * 199 + 30) >> 8, 77)},
      // tint 128 towards (b70, g60, r50): t = (85, 105, 125); A' = (200 x 100) shr 8 = 78
      {"tint 128, alpha 100", kS32, 200, 100, kMixed, 128, kD32,
       Bgrx((78 * 85 + 177 * 10) >> 8, (78 * 105 + 177 * 20) >> 8, (78 * 125 + 177 * 30) >> 8, 77)},
      // source below the colour: floor of a negative quotient, t = (194, 213, 233)
      {"tint 100 towards white", kS32, 255, 255, kWhite, 100, kD32,
       Bgrx((254 * 194 + 10) >> 8, (254 * 213 + 20) >> 8, (254 * 233 + 30) >> 8, 77)},
  });
}

constexpr uint32_t kS16 = Rgb565(20, 40, 10), kD16 = Rgb565(5, 10, 25);

TEST(AlphaDraw, Pixel16) {
  RunPixelCases(16, {
      {"opaque copy", kS16, 255, 255, 0, 0, kD16, kS16},
      {"plane 0", kS16, 0, 255, 0, 0, kD16, kD16},
      // per field: (d (255 - A') + s A') shr 8, cut to the field: A' = 127
      {"half plane", kS16, 128, 255, 0, 0, kD16,
       Rgb565((5 * 128 + 20 * 127) >> 8, (10 * 128 + 40 * 127) >> 8, (25 * 128 + 10 * 127) >> 8)},
      {"A' 0 leaves the pixel", kS16, 1, 255, 0, 0, kD16, kD16},
      // tint 255 means the source itself, blended with A' = 254
      {"tint 255", kS16, 255, 255, kWhite, 255, kD16,
       Rgb565((5 + 20 * 254) >> 8, (10 + 40 * 254) >> 8, (25 + 10 * 254) >> 8)},
      // tint 1 red: red field 63488 + floor((40960 - 63488) / 256) = 63400 -> field 30; green
      // floor(1280 / 256) = 5 is below the field; blue 0.
      {"tint 1 red", kS16, 255, 255, kRed, 1, kD16, Rgb565((5 + 30 * 254) >> 8, (10 + 0) >> 8, (25 + 0) >> 8)},
      {"alpha 100, tint 0", kS16, 255, 100, 0, 0, kD16,
       Rgb565((5 * 156 + 20 * 99) >> 8, (10 * 156 + 40 * 99) >> 8, (25 * 156 + 10 * 99) >> 8)},
  });
}

TEST(AlphaDraw, ZeroGlobalAlphaDrawsNothingEvenWhenOpaque) {
  for (int bits : {16, 32}) {
    TSurfEngine e = test::MakeEngine(bits);
    AddFilled(e, "src", 2, 2, 0x1234, 255);
    TSurface& d = AddFilled(e, "dst", 2, 2, 0x0F0F);
    e.DrawWithAlphaChannel("src", "dst", 0, 0, 0);
    EXPECT_EQ(Px(d, 1, 1, bits / 8), 0x0F0Fu);
  }
}

TEST(AlphaDraw, NoAlphaPlaneIsAnOpaqueCopyWhateverTheAlpha) {
  TSurfEngine e = test::MakeEngine(32);
  AddFilled(e, "plain", 2, 2, Bgrx(1, 2, 3, 4));
  AddFilled(e, "planed", 2, 2, Bgrx(100, 100, 100), 255);
  TSurface& d1 = AddFilled(e, "d1", 3, 3, 0);
  TSurface& d2 = AddFilled(e, "d2", 3, 3, 0);
  e.DrawWithAlphaChannel("plain", "d1", 1, 1, 128, std::nullopt, kRed, 1);
  EXPECT_EQ(Px(d1, 2, 2, 4), Bgrx(1, 2, 3, 4));  // whole pixel copied, colour and tint unused
  EXPECT_EQ(Px(d1, 0, 0, 4), 0u);
  // The same picture with a plane of 255 is drawn half transparent: A' = 127.
  e.DrawWithAlphaChannel("planed", "d2", 1, 1, 128);
  EXPECT_EQ(Px(d2, 1, 1, 4), Bgrx((127 * 100) >> 8, (127 * 100) >> 8, (127 * 100) >> 8));
  // An inclusive rectangle becomes exclusive for the copy: (0,0)-(0,0) copies one pixel.
  TSurface& d3 = AddFilled(e, "d3", 3, 3, 0);
  e.DrawWithAlphaChannel("plain", "d3", 0, 0, 255, TRect{0, 0, 0, 0});
  EXPECT_EQ(Px(d3, 0, 0, 4), Bgrx(1, 2, 3, 4));
  EXPECT_EQ(Px(d3, 1, 0, 4), 0u);
  EXPECT_EQ(Px(d3, 0, 1, 4), 0u);
}

// A source row whose pixels carry their column in the blue byte, drawn opaque into a row of a
// destination filled with 0xEE bytes: which destination column got which source column.
std::vector<int> DrawnColumns(int srcW, int destW, int x, std::optional<TRect> rect) {
  TSurfEngine e = test::MakeEngine(32);
  TSurface& s = AddFilled(e, "src", srcW, 2, 0, 255);
  for (int c = 0; c < srcW; ++c) {
    test::SetPx(s, c, 0, 4, Bgrx(static_cast<uint32_t>(c), 1, 1));
    test::SetPx(s, c, 1, 4, Bgrx(static_cast<uint32_t>(c), 1, 1));
  }
  TSurface& d = AddFilled(e, "dst", destW, 1, 0xEEEEEEEE);
  e.DrawWithAlphaChannel("src", "dst", x, 0, 255, rect);
  std::vector<int> cols;
  for (int c = 0; c < destW; ++c) {
    const uint32_t v = Px(d, c, 0, 4);
    cols.push_back(v == 0xEEEEEEEE ? -1 : static_cast<int>(v & 0xFF));
  }
  return cols;
}

TEST(AlphaDraw, Clipping) {
  struct Case {
    const char* what;
    int srcW, destW, x;
    std::optional<TRect> rect;
    std::vector<int> expected;  // source column per destination column, -1 untouched
  } cases[] = {
      {"inside", 3, 6, 2, std::nullopt, {-1, -1, 0, 1, 2, -1}},
      {"x -2 starts with source column 2", 5, 6, -2, std::nullopt, {2, 3, 4, -1, -1, -1}},
      {"past the right edge is cut", 4, 6, 4, std::nullopt, {-1, -1, -1, -1, 0, 1}},
      // The right cut counts the whole picture from x = 0 after the left cut: columns 2..5
      {"cut at both ends", 8, 6, -2, std::nullopt, {2, 3, 4, 5, -1, -1}},
      {"inclusive rectangle", 6, 6, 1, TRect{2, 0, 4, 0}, {-1, 2, 3, 4, -1, -1}},
      {"rectangle past the destination is cut", 6, 6, 4, TRect{0, 0, 5, 0}, {-1, -1, -1, -1, 0, 1}},
      {"rectangle past the source is cut", 3, 6, 0, TRect{1, 0, 9, 0}, {1, 2, -1, -1, -1, -1}},
      {"rectangle left of the source", 3, 6, 2, TRect{-2, 0, 1, 0}, {-1, -1, -1, -1, 0, 1}},
      {"completely outside", 3, 6, 6, std::nullopt, {-1, -1, -1, -1, -1, -1}},
      {"far left", 3, 6, -100000, std::nullopt, {-1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawnColumns(c.srcW, c.destW, c.x, c.rect), c.expected) << c.what;
}

TEST(AlphaDraw, RowsAreCutLikeColumns) {
  for (int bits : {16, 32}) {
    const int bpp = bits / 8;
    TSurfEngine e = test::MakeEngine(bits);
    TSurface& s = AddFilled(e, "src", 1, 5, 0, 255);
    for (int r = 0; r < 5; ++r) test::SetPx(s, 0, r, bpp, static_cast<uint32_t>(r + 1));
    TSurface& d = AddFilled(e, "dst", 1, 3, 0);
    // y -1: T = 1; the bottom cut takes the whole height from y = 0: B = 4 - (5 - 3) = 2.
    e.DrawWithAlphaChannel("src", "dst", 0, -1, 255);
    EXPECT_EQ(Px(d, 0, 0, bpp), 2u);
    EXPECT_EQ(Px(d, 0, 1, bpp), 3u);
    EXPECT_EQ(Px(d, 0, 2, bpp), 0u);
    // y -3: T = 3 and B = 2, nothing is drawn.
    TSurface& d2 = AddFilled(e, "dst2", 1, 3, 0);
    e.DrawWithAlphaChannel("src", "dst2", 0, -3, 255);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(Px(d2, 0, r, bpp), 0u);
  }
}

TEST(DrawSurface, OpaqueCopyPlacementAndScreenCut) {
  // A screen of 8 x 6 so that the screen cut shows on small surfaces.
  struct Case {
    const char* what;
    int x, y;
    std::optional<TRect> rect;
    std::vector<int> expected;  // row 0 of an 10-wide destination: source column or -1
  } cases[] = {
      {"whole source", 2, 0, std::nullopt, {-1, -1, 0, 1, 2, 3, 4, -1, -1, -1}},
      {"negative x moves the picture", -3, 0, std::nullopt, {0, 1, 2, 3, 4, -1, -1, -1, -1, -1}},
      {"exclusive rectangle", 1, 0, TRect{1, 0, 3, 1}, {-1, 1, 2, -1, -1, -1, -1, -1, -1, -1}},
      // x + width >= 8: Right = Left + 8 - x = 3
      {"cut to the screen", 5, 0, TRect{0, 0, 5, 1}, {-1, -1, -1, -1, -1, 0, 1, 2, -1, -1}},
      {"x beyond the screen", 9, 0, std::nullopt, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
      {"x at the screen edge, source copied to the destination edge", 8, 0, std::nullopt,
       {-1, -1, -1, -1, -1, -1, -1, -1, 0, 1}},
      {"rectangle beyond the source", 0, 0, TRect{3, 0, 20, 1}, {3, 4, -1, -1, -1, -1, -1, -1, -1, -1}},
  };
  for (int bits : {16, 32}) {
    const int bpp = bits / 8;
    for (const Case& c : cases) {
      TSurfEngine e = test::MakeEngine(bits, 8, 6);
      TSurface& s = AddFilled(e, "src", 5, 1, 0);
      for (int i = 0; i < 5; ++i) test::SetPx(s, i, 0, bpp, static_cast<uint32_t>(i));
      TSurface& d = AddFilled(e, "dst", 10, 2, 0xEEEE);
      e.DrawSurface("src", "dst", c.x, c.y, c.rect);
      std::vector<int> got;
      for (int i = 0; i < 10; ++i) {
        const uint32_t v = Px(d, i, 0, bpp) & 0xFFFF;
        got.push_back(v == 0xEEEE ? -1 : static_cast<int>(v));
      }
      EXPECT_EQ(got, c.expected) << bits << " bits: " << c.what;
    }
  }
}

TEST(DrawSurface, ByIndexAndOntoItself) {
  TSurfEngine e = test::MakeEngine(32);
  TSurface& s = AddFilled(e, "s", 4, 1, 0);
  for (int i = 0; i < 4; ++i) test::SetPx(s, i, 0, 4, static_cast<uint32_t>(i + 1));
  AddFilled(e, "d", 4, 1, 0);
  e.DrawSurfaceInd(0, 1, 1, 0);
  EXPECT_EQ(Px(*e.FindSurface("d"), 1, 0, 4), 1u);
  e.DrawSurfaceInd(0, 7, 0, 0);  // bad index: nothing
  // Overlapping copy onto itself moves the pixels as a block.
  e.DrawSurface("s", "s", 1, 0, TRect{0, 0, 3, 1});
  TSurface& same = *e.FindSurface("s");
  EXPECT_EQ(Px(same, 0, 0, 4), 1u);
  EXPECT_EQ(Px(same, 1, 0, 4), 1u);
  EXPECT_EQ(Px(same, 2, 0, 4), 2u);
  EXPECT_EQ(Px(same, 3, 0, 4), 3u);
}

TEST(ExtDraw, GlyphsInTheirColourThroughTheirAlpha) {
  TSurfEngine e = test::MakeEngine(32, 8, 6);
  TSurface& sheet = AddFilled(e, "font", 4, 2, Bgrx(10, 20, 30), 255);
  test::SetA(sheet, 2, 0, 0);
  TSurface& d = AddFilled(e, "dst", 8, 6, 0);
  const uint32_t color = 255 + 128 * 256;  // red 255, green 128, blue 0
  std::vector<TGlyphRequest> glyphs = {
      {{1, 0, 2, 1}, 5, 4, color, 200},   // 2 x 2 glyph; its pixel (2,0) is transparent
      {{0, 0, 0, 0}, 0, 0, color, 255},   // not drawn: count is 1
  };
  e.ExtDraw("font", "dst", glyphs, 1);
  // A' = (255 x 200) shr 8 = 199; tint 1: t = (0 + floor(10/256), 128 + floor(-108/256), 255 + floor(-225/256))
  const uint32_t drawn = Bgrx(0, (199 * 127) >> 8, (199 * 254) >> 8);
  EXPECT_EQ(Px(d, 5, 4, 4), drawn);
  EXPECT_EQ(Px(d, 6, 4, 4), 0u);
  EXPECT_EQ(Px(d, 5, 5, 4), drawn);
  EXPECT_EQ(Px(d, 6, 5, 4), drawn);
  EXPECT_EQ(Px(d, 0, 0, 4), 0u);
}

TEST(ExtDraw, CutToScreenSheetAndDestination) {
  TSurfEngine e = test::MakeEngine(32, 8, 6);
  AddFilled(e, "font", 4, 4, Bgrx(0, 0, 0), 255);
  TSurface& d = AddFilled(e, "dst", 8, 6, 0xFFFFFFFF);
  std::vector<TGlyphRequest> glyphs = {
      {{0, 0, 1, 1}, 3, -1, 0, 255},     // top row cut by the screen: only (3..4, 0)
      {{2, 2, 9, 9}, 0, 3, 0, 255},      // reaches past the sheet: cut to its 2 x 2 corner
      {{0, 0, 3, 3}, 6, 4, 0, 255},      // past the screen's right and bottom edges
  };
  e.ExtDraw("font", "dst", glyphs, 3);
  std::vector<std::string> rows;
  for (int y = 0; y < 6; ++y) {
    std::string row;
    for (int x = 0; x < 8; ++x) row += Px(d, x, y, 4) == 0xFFFFFFFF ? '.' : '#';
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"...##...", "........", "........", "##......", "##....##",
                                            "......##"}));
  // A source without alpha plane draws nothing.
  AddFilled(e, "flat", 4, 4, 0);
  TSurface& d2 = AddFilled(e, "d2", 8, 6, 0xFFFFFFFF);
  e.ExtDraw("flat", "d2", glyphs, 3);
  EXPECT_EQ(Px(d2, 3, 0, 4), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace zv
