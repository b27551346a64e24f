// The surface list: names, duplicates, deletion, sizes, fills and their clipping.
#include <gtest/gtest.h>

#include "render_test_util.h"

namespace zv {
namespace {

using test::AddFilled;
using test::Px;

TEST(SurfaceStore, DuplicateNamesFindTheFirstUntilItIsDeleted) {
  TSurfEngine e = test::MakeEngine(32);
  ASSERT_TRUE(e.CreateEmptySurface("pic", 3, 2));
  ASSERT_TRUE(e.CreateEmptySurface("pic", 5, 4));
  EXPECT_EQ(e.Surfaces.size(), 2u);
  EXPECT_EQ(e.IndexOfSurface("pic"), 0);
  EXPECT_EQ(e.GetSurfaceSize("pic"), (TSurfaceSize{3, 2}));
  e.DeleteSurface("pic");
  EXPECT_EQ(e.GetSurfaceSize("pic"), (TSurfaceSize{5, 4}));
  // Names compare byte for byte.
  EXPECT_EQ(e.IndexOfSurface("PIC"), -1);
  EXPECT_EQ(e.GetSurfaceSize("nothing"), (TSurfaceSize{0, 0}));
  e.DeleteSurface("nothing");
  EXPECT_EQ(e.Surfaces.size(), 1u);
}

TEST(SurfaceStore, EmptySurfaceHasNoAlphaPlaneAndRefusesSillySizes) {
  TSurfEngine e = test::MakeEngine(16);
  ASSERT_TRUE(e.CreateEmptySurface("a", 3, 3));
  const TSurface& s = *e.FindSurface("a");
  EXPECT_EQ(s.AlphaPitch, -1);
  EXPECT_TRUE(s.FileName.empty());
  EXPECT_GE(s.Pitch, 6);
  EXPECT_GE(s.Pixels.size(), static_cast<size_t>(s.Pitch) * 3);
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {kMaxSurfaceSide + 1, 1}, {1, 60000}})
    EXPECT_FALSE(e.CreateEmptySurface("bad", w, h)) << w << "x" << h;
  EXPECT_EQ(e.IndexOfSurface("bad"), -1);
}

TEST(SurfaceStore, FillSurfaceSetsEveryByteAndLeavesAlpha) {
  TSurfEngine e = test::MakeEngine(32);
  TSurface& s = AddFilled(e, "s", 3, 2, 0, 77);
  e.FillSurface("s", 0xAB);
  for (uint8_t b : s.Pixels) EXPECT_EQ(b, 0xAB);
  for (uint8_t a : s.Alpha) EXPECT_EQ(a, 77);
}

// Which columns and rows of a 10 x 6 surface a FillSurfaceRect fills (right and bottom exclusive,
// a too big right or bottom becomes width - 1 or height - 1).
TEST(SurfaceStore, FillSurfaceRectClipping) {
  struct Case {
    TRect r;
    int x0, x1, y0, y1;  // filled area, exclusive ends; x1 <= x0 means nothing
  } cases[] = {
      {{2, 1, 5, 3}, 2, 5, 1, 3},
      {{-3, -2, 4, 2}, 0, 4, 0, 2},
      {{0, 0, 10, 6}, 0, 10, 0, 6},    // right equal to the width fills the whole width
      {{0, 0, 11, 7}, 0, 9, 0, 5},     // wider than the surface stops at column width - 2
      {{12, 0, 20, 6}, 0, 0, 0, 0},    // starts right of the surface
      {{0, 8, 10, 9}, 0, 0, 0, 0},     // starts below it
      {{5, 0, 3, 6}, 0, 0, 0, 0},      // inside out
      {{0, 0, 10, -4}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    for (int bits : {16, 32}) {
      TSurfEngine e = test::MakeEngine(bits);
      const int bpp = bits / 8;
      TSurface& s = AddFilled(e, "s", 10, 6, 0);
      e.FillSurfaceRect("s", 0xFF, c.r);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
          const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
          EXPECT_EQ(Px(s, x, y, bpp), inside ? (bits == 16 ? 0xFFFFu : 0xFFFFFFFFu) : 0u)
              << bits << " bits rect " << c.r.Left << "," << c.r.Top << "," << c.r.Right << ","
              << c.r.Bottom << " at " << x << "," << y;
        }
    }
  }
}

TEST(SurfaceStore, DrawingOnUnknownOrReleasedSurfacesDoesNothing) {
  TSurfEngine e = test::MakeEngine(32);
  AddFilled(e, "src", 2, 2, 0x00112233, 255);
  AddFilled(e, "dst", 2, 2, 0);
  e.FindSurface("dst")->Pixels.clear();  // pixel memory gone (as after a display change)
  e.DrawWithAlphaChannel("src", "dst", 0, 0, 255);
  e.DrawSurface("src", "dst", 0, 0);
  e.DrawColorRect("dst", {0, 0, 2, 2}, 100, 0xFF);
  e.FillSurfaceRect("dst", 1, {0, 0, 2, 2});
  e.DrawWithAlphaChannel("nope", "src", 0, 0, 255);
  e.DrawLine("nope", 0, 1, 1, 5, 5, 255);
  EXPECT_TRUE(e.FindSurface("dst")->Pixels.empty());
  EXPECT_EQ(Px(*e.FindSurface("src"), 0, 0, 4), 0x00112233u);
}

TEST(SurfaceStore, OtherDepthsDrawNothing) {
  TSurfEngine e;
  e.Create(MakePixelFormat(24, 0xFF0000, 0xFF00, 0xFF));
  ASSERT_TRUE(e.CreateEmptySurface("a", 4, 4));
  ASSERT_TRUE(e.CreateEmptySurface("b", 4, 4));
  const std::vector<uint8_t> before = e.FindSurface("b")->Pixels;
  e.DrawSurface("a", "b", 0, 0);
  e.DrawColorRect("b", {0, 0, 4, 4}, 200, 0xFFFFFF);
  e.DrawLine("b", 0xFFFFFF, 1, 1, 3, 3, 255);
  EXPECT_EQ(e.FindSurface("b")->Pixels, before);
}

}  // namespace
}  // namespace zv
