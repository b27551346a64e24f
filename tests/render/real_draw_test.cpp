// DrawWithAlphaChannelInReal: the four weights, which source pixels feed each destination pixel,
// the 32/16-bit differences and the cut at the source's edge.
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

constexpr uint32_t Grey(uint32_t v) { return Bgrx(v, v, v); }

TEST(RealDraw, IntegerPositionTakesThePixelDownRightAndDrawsOneLess) {
  TSurfEngine e = test::MakeEngine(32);
  TSurface& s = AddFilled(e, "src", 3, 3, 0, 255);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) test::SetPx(s, x, y, 4, Grey(static_cast<uint32_t>(25 * (3 * y + x) + 20)));
  TSurface& d = AddFilled(e, "dst", 3, 3, 0);
  e.DrawWithAlphaChannelInReal("src", "dst", 0.0, 0.0, 255);
  // w4 = 255: A = (255 x 255) shr 8 = 254 = A' (32 bits, Alpha 255); s = (255 v) shr 8.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      const uint32_t v = 25 * (3 * (y + 1) + x + 1) + 20;
      EXPECT_EQ(Px(d, x, y, 4), Grey((254 * ((255 * v) >> 8)) >> 8)) << x << "," << y;
    }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Px(d, 2, i, 4), 0u);
    EXPECT_EQ(Px(d, i, 2, 4), 0u);
  }
}

TEST(RealDraw, HalfPixelWeights) {
  struct Case {
    int bits;
    int alpha;
    uint32_t src, expected;
  } cases[] = {
      // w = trunc(255 x 0.25) = 63 each: A = (252 x 255) shr 8 = 251, s = (252 x 200) shr 8 = 196
      {32, 255, Grey(200), Grey((251 * 196) >> 8)},
      {32, 128, Grey(200), Grey((((251 * 128) >> 8) * 196) >> 8)},
      // 16 bits: A' = (251 x 255) shr 8 = 250 even at Alpha 255; red field: (252 x 40960) shr 19 = 19
      {16, 255, Rgb565(20, 0, 0), Rgb565(((19 << 11) * 250 >> 8) >> 11, 0, 0)},
  };
  for (const Case& c : cases) {
    TSurfEngine e = test::MakeEngine(c.bits);
    AddFilled(e, "src", 4, 4, c.src, 255);
    TSurface& d = AddFilled(e, "dst", 20, 20, 0);
    e.DrawWithAlphaChannelInReal("src", "dst", 10.5, 10.5, c.alpha);
    EXPECT_EQ(Px(d, 11, 11, c.bits / 8), c.expected) << c.bits << " bits, alpha " << c.alpha;
    EXPECT_EQ(Px(d, 13, 13, c.bits / 8), 0u);  // three columns and rows of a 4 x 4 picture
    EXPECT_EQ(Px(d, 9, 9, c.bits / 8), 0u);
  }
}

TEST(RealDraw, NegativeFractionalPosition) {
  TSurfEngine e = test::MakeEngine(32);
  TSurface& s = AddFilled(e, "src", 3, 2, 0, 255);
  test::SetPx(s, 0, 1, 4, Grey(100));
  test::SetPx(s, 1, 1, 4, Grey(200));
  test::SetPx(s, 2, 1, 4, Grey(40));
  TSurface& d = AddFilled(e, "dst", 4, 4, 0);
  // x = -0.25: X0 = 0, fx = 0.75; y = 0: fy = 0. w3 = trunc(255 x 0.75) = 191, w4 = 63, w1 = w2 = 0.
  e.DrawWithAlphaChannelInReal("src", "dst", -0.25, 0.0, 255);
  const int A = (254 * 255) >> 8;  // 253
  EXPECT_EQ(Px(d, 0, 0, 4), Grey((A * ((191 * 100 + 63 * 200) >> 8)) >> 8));
  EXPECT_EQ(Px(d, 1, 0, 4), Grey((A * ((191 * 200 + 63 * 40) >> 8)) >> 8));
  EXPECT_EQ(Px(d, 2, 0, 4), 0u);
  EXPECT_EQ(Px(d, 0, 1, 4), 0u);
}

TEST(RealDraw, NeighboursBeyondTheSourceAreTransparent) {
  TSurfEngine e = test::MakeEngine(32);
  AddFilled(e, "src", 2, 2, Grey(200), 255);
  TSurface& d = AddFilled(e, "dst", 4, 4, Grey(9));
  // A rectangle reaching the last column and row: only (0,0) has all its samples inside.
  e.DrawWithAlphaChannelInReal("src", "dst", 0.0, 0.0, 255, TRect{0, 0, 2, 2});
  EXPECT_EQ(Px(d, 0, 0, 4), Grey((254 * ((255 * 200) >> 8) + 1 * 9) >> 8));
  EXPECT_EQ(Px(d, 1, 0, 4), Grey(9));
  EXPECT_EQ(Px(d, 0, 1, 4), Grey(9));
  EXPECT_EQ(Px(d, 1, 1, 4), Grey(9));
}

TEST(RealDraw, NonsensePositionsDrawNothing) {
  TSurfEngine e = test::MakeEngine(32);
  AddFilled(e, "src", 2, 2, Grey(200), 255);
  TSurface& d = AddFilled(e, "dst", 4, 4, 0);
  for (double v : {std::nan(""), 1e300, -1e300, std::numeric_limits<double>::infinity()}) {
    e.DrawWithAlphaChannelInReal("src", "dst", v, 1.0, 255);
    e.DrawWithAlphaChannelInReal("src", "dst", 1.0, v, 255);
  }
  e.DrawWithAlphaChannelInReal("src", "dst", 1.5, 1.5, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Px(d, i, i, 4), 0u);
}

TEST(RealDraw, WithoutAlphaPlaneCopiesAtTheTruncatedPosition) {
  TSurfEngine e = test::MakeEngine(32);
  AddFilled(e, "src", 1, 1, Grey(7));
  TSurface& d = AddFilled(e, "dst", 4, 4, 0);
  e.DrawWithAlphaChannelInReal("src", "dst", 2.9, 1.2, 100);
  EXPECT_EQ(Px(d, 2, 1, 4), Grey(7));
}

}  // namespace
}  // namespace zv
