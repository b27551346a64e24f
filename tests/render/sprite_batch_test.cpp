// DrawSpritesInReal against the draw it stands for: each place cut to the clip rectangle as
// the effects cut a whole-position particle, then DrawWithAlphaChannelInReal with the plain
// per-pixel formula, in order. The
// batch must leave the same bytes for every depth, clip and sprite, including places half
// off the destination, off the clip, with a clip reaching left of the screen, and alphas
// and tints outside 0..255.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render_test_util.h"

namespace zv {
namespace {

// The cut the effects make before a whole-position draw (their ClipRealDraw for a whole
// picture at whole coordinates).
void DrawPlaceByPlace(TSurfEngine& e, const TSurface& s, TSurface& d, const std::vector<TSpritePlace>& places,
                      const TRect& clip) {
  for (const TSpritePlace& p : places) {
    int64_t x = p.X, y = p.Y;
    TRect r{0, 0, s.Width - 1, s.Height - 1};
    if (x < clip.Left) {
      r.Left += static_cast<int32_t>(clip.Left - x);
      x = clip.Left;
    }
    if (y < clip.Top) {
      r.Top += static_cast<int32_t>(clip.Top - y);
      y = clip.Top;
    }
    if (x + (r.Right - r.Left) > clip.Right) r.Right -= static_cast<int32_t>(x + (r.Right - r.Left) - clip.Right);
    if (y + (r.Bottom - r.Top) > clip.Bottom) r.Bottom -= static_cast<int32_t>(y + (r.Bottom - r.Top) - clip.Bottom);
    if (r.Right < r.Left || r.Bottom < r.Top) continue;
    e.DrawWithAlphaChannelInReal(s, d, static_cast<double>(x), static_cast<double>(y), p.Alpha, r, p.Color, p.Tint);
  }
}

// A sprite with varied pixels and alphas.
void AddSprite(TSurfEngine& e, const std::string& name, int w, int h, bool alphaPlane, std::mt19937& rng) {
  TSurface& s = test::AddFilled(e, name, w, h, 0, alphaPlane ? 0 : -1);
  const int bpp = e.Format.BytesPerPixel();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      test::SetPx(s, x, y, bpp, rng() & (bpp == 2 ? 0xFFFFu : 0x00FFFFFFu));
      // Zeros sprinkled, and a last row of zeros (a row the draw skips) on taller sprites.
      const bool clear = (x + y) % 5 == 4 || (h > 2 && y == h - 1);
      if (alphaPlane) test::SetA(s, x, y, clear ? 0 : static_cast<uint8_t>(rng()));
    }
}

std::vector<TSpritePlace> RandomPlaces(std::mt19937& rng, int count, int width, int height) {
  std::vector<TSpritePlace> places;
  const int alphas[] = {0, 1, 128, 254, 255, 300, -5};
  const int tints[] = {0, 0, 1, 90, 255, 400, -3};
  for (int i = 0; i < count; ++i) {
    TSpritePlace p;
    p.X = static_cast<int32_t>(rng() % (width + 40)) - 20;
    p.Y = static_cast<int32_t>(rng() % (height + 40)) - 20;
    // Runs of places sharing their alpha, colour and tint, as the particles of a throw do.
    p.Alpha = alphas[(i / 3) % 7];
    p.Tint = tints[(i / 5) % 7];
    p.Color = (i / 4) % 2 == 0 ? 0x5CC4FFu : static_cast<uint32_t>(rng() & 0xFFFFFF);
    places.push_back(p);
  }
  return places;
}

TEST(SpriteBatch, LeavesTheBytesOfOneDrawAPlace) {
  struct Case {
    const char* what;
    int bits;
    int spriteW, spriteH;
    bool alphaPlane;
    bool fastPaths;
    TRect clip;
    bool drawn = true;  // a 1 x 1 picture has no lower-right neighbour to draw
  } cases[] = {
      {"32 bits, 8 x 8, whole destination", 32, 8, 8, true, true, {0, 0, 119, 89}},
      {"32 bits, 13 x 5, inner clip", 32, 13, 5, true, true, {10, 7, 100, 60}},
      {"32 bits, clip beyond the destination", 32, 8, 8, true, true, {-30, -30, 150, 120}},
      {"32 bits, 1 x 1 sprite", 32, 1, 1, true, true, {0, 0, 119, 89}, false},
      {"32 bits, 2 x 2 sprite", 32, 2, 2, true, true, {0, 0, 119, 89}},
      {"32 bits, 20 x 3 sprite (more than one step a row)", 32, 20, 3, true, true, {0, 0, 119, 89}},
      {"32 bits, plain kernels", 32, 8, 8, true, false, {0, 0, 119, 89}},
      {"32 bits, no alpha plane", 32, 8, 8, false, true, {5, 5, 110, 80}},
      {"16 bits", 16, 8, 8, true, true, {0, 0, 119, 89}},
  };
  for (const Case& c : cases) {
    std::mt19937 rng(17);
    TSurfEngine batch = test::MakeEngine(c.bits), single = test::MakeEngine(c.bits);
    // The reference draws every place with the plain per-pixel formula.
    batch.UseFastPaths = c.fastPaths;
    single.UseFastPaths = false;
    // Every surface is made before any is held: the store moves them as it grows.
    const uint32_t background = c.bits == 16 ? 0x7BEFu : 0x00806040u;
    std::mt19937 spriteRng(3), spriteRng2(3);
    AddSprite(batch, "dot", c.spriteW, c.spriteH, c.alphaPlane, spriteRng);
    AddSprite(single, "dot", c.spriteW, c.spriteH, c.alphaPlane, spriteRng2);
    test::AddFilled(batch, "screen", 120, 90, background);
    test::AddFilled(single, "screen", 120, 90, background);
    test::AddFilled(single, "untouched", 120, 90, background);
    TSurface& d1 = *batch.FindSurface("screen");
    TSurface& d2 = *single.FindSurface("screen");
    const std::vector<TSpritePlace> places = RandomPlaces(rng, 400, 120, 90);
    batch.DrawSpritesInReal(*batch.FindSurface("dot"), d1, places, c.clip);
    DrawPlaceByPlace(single, *single.FindSurface("dot"), d2, places, c.clip);
    EXPECT_EQ(d1.Pixels, d2.Pixels) << c.what;
    EXPECT_EQ(d1.Pixels != single.FindSurface("untouched")->Pixels, c.drawn) << c.what;
  }
}

TEST(SpriteBatch, NothingForNoPlacesOrASurfaceWithoutPixels) {
  TSurfEngine e = test::MakeEngine(32);
  std::mt19937 rng(1);
  AddSprite(e, "dot", 8, 8, true, rng);
  test::AddFilled(e, "screen", 40, 40, 0x102030u);
  const TSurface& s = *e.FindSurface("dot");
  TSurface& d = *e.FindSurface("screen");
  const std::vector<uint8_t> before = d.Pixels;
  e.DrawSpritesInReal(s, d, {}, {0, 0, 39, 39});
  TSurface empty;
  const TSpritePlace one{10, 10, 255, 0, 0};
  e.DrawSpritesInReal(empty, d, std::span(&one, 1), {0, 0, 39, 39});
  // A clip that leaves nothing.
  e.DrawSpritesInReal(s, d, std::span(&one, 1), {30, 30, 20, 20});
  EXPECT_EQ(d.Pixels, before);
}

}  // namespace
}  // namespace zv
