// The vectorised 32-bit kernels give exactly the bytes of the plain formulas: row by row on
// random rows of every length, whole engines drawing the same random scenes, and the draw at
// fractional positions over every edge, through the engine and kernel by kernel.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "render/blend_kernels.h"
#include "render/pixel_format.h"
#include "render/real_draw.h"
#include "render_test_util.h"

namespace zv {
namespace {

// Keeps only the low byte of each draw. A seeded generator therefore gives the same bytes on every
// run.
std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n) {
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// Alpha planes as sprites have them: runs of 0 and 255 with soft edges between.
std::vector<uint8_t> SpriteAlpha(std::mt19937& rng, size_t n) {
  // Runs are 1 to 12 pixels long. Kind 0 makes a transparent run and kind 1 an opaque run. Kinds 2
  // and 3 give each pixel its own random byte, so about half the runs are soft.
  std::vector<uint8_t> a(n);
  for (size_t i = 0; i < n;) {
    const size_t run = 1 + rng() % 12;
    const uint32_t kind = rng() % 4;
    // The i < n guard cuts the last run at the plane's end. A run of 12 begun at i = n - 3 writes
    // only 3 bytes.
    for (size_t k = 0; k < run && i < n; ++k, ++i)
      a[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
  }
  return a;
}

// Runs 3000 random rows of 0 to 69 pixels, so the empty row and every short tail are covered.
// Every row goes through the plain formula, the fast entry point and, on x86-64, each vector
// kernel called directly, and each result is compared byte for byte. The seed is fixed, so a
// failing row reproduces.
TEST(FastPaths, AlphaRowsMatchThePlainFormula) {
  std::mt19937 rng(1234);
  for (int iter = 0; iter < 3000; ++iter) {
    const int n = static_cast<int>(rng() % 70);
    const auto src = RandomBytes(rng, static_cast<size_t>(n) * 4);
    const auto alpha = SpriteAlpha(rng, static_cast<size_t>(n));
    const auto dst = RandomBytes(rng, static_cast<size_t>(n) * 4);
    blend::TAlphaParams p;
    // Pick 0 forces alpha 255, pick 1 forces tint 0 and pick 2 forces tint 1. Pick 3 sets alpha
    // 256 half the time. Pick 0 leaves the tint random, so a full copy comes up only when that
    // draw gives 0.
    const int pick = static_cast<int>(rng() % 4);
    // 256 is how the fractional draw asks for A' = A.
    p.Alpha = pick == 0 ? 255 : pick == 3 && rng() % 2 == 0 ? 256 : static_cast<int>(rng() % 256);
    p.Tint = pick == 1 ? 0 : pick == 2 ? 1 : static_cast<int>(rng() % 256);
    // Copy is derived here from the same Alpha and Tint that every kernel receives. Alpha 256 with
    // tint 0 therefore also counts as a copy.
    p.Copy = p.Alpha >= 255 && p.Tint == 0;
    for (uint8_t& c : p.Color32) c = static_cast<uint8_t>(rng());
    // Each path starts from its own copy of the same destination, so any difference comes from the
    // kernel alone.
    auto plain = dst, fast = dst;
    blend::AlphaRow32Plain(plain.data(), src.data(), alpha.data(), n, p);
    blend::AlphaRow32Fast(fast.data(), src.data(), alpha.data(), n, p);
    ASSERT_EQ(plain, fast) << "n " << n << " alpha " << p.Alpha << " tint " << p.Tint;
#if defined(__x86_64__)
    auto sse = dst;
    blend::detail::AlphaRow32Sse2(sse.data(), src.data(), alpha.data(), n, p);
    ASSERT_EQ(plain, sse) << "SSE2 n " << n << " alpha " << p.Alpha << " tint " << p.Tint;
    // The AVX2 kernel runs only when the processor reports AVX2. Running it anywhere else would
    // hit an illegal instruction.
    if (blend::detail::CpuHasAvx2()) {
      auto avx = dst;
      blend::detail::AlphaRow32Avx2(avx.data(), src.data(), alpha.data(), n, p);
      ASSERT_EQ(plain, avx) << "AVX2 n " << n << " alpha " << p.Alpha << " tint " << p.Tint;
    }
#endif
  }
}

// Checks the block entry against the plain row formula applied one row at a time, with one
// parameter set per block.
TEST(FastPaths, AlphaBlocksMatchThePlainFormulaRowByRow) {
  // Blocks as glyphs and particles are: a few to a few dozen pixels wide, pitches wider than
  // the block, every call's parameters made once for all its rows.
  std::mt19937 rng(4321);
  for (int iter = 0; iter < 500; ++iter) {
    const int w = static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 20);
    // Pitches run up to 4 pixels wider than the block, and up to 8 for the destination. The
    // padding between rows is compared as part of the whole buffer, so the block call must leave
    // it as the plain rows do. w may be 0.
    const int srcPitch = 4 * (w + static_cast<int>(rng() % 5)), alphaPitch = w + static_cast<int>(rng() % 5);
    const int dstPitch = 4 * (w + static_cast<int>(rng() % 9));
    const auto src = RandomBytes(rng, static_cast<size_t>(srcPitch) * h);
    const auto alpha = SpriteAlpha(rng, static_cast<size_t>(alphaPitch) * h);
    const auto dst = RandomBytes(rng, static_cast<size_t>(dstPitch) * h);
    blend::TAlphaParams p;
    p.Alpha = rng() % 2 == 0 ? 255 : static_cast<int>(rng() % 256);
    p.Tint = rng() % 2 == 0 ? 0 : static_cast<int>(rng() % 256);
    // Alpha here never exceeds 255, so this equality gives the same copy rule as in the row test.
    p.Copy = p.Alpha == 255 && p.Tint == 0;
    for (uint8_t& c : p.Color32) c = static_cast<uint8_t>(rng());
    auto plain = dst, fast = dst;
    for (int row = 0; row < h; ++row)
      blend::AlphaRow32Plain(plain.data() + static_cast<size_t>(row) * dstPitch, src.data() + static_cast<size_t>(row) * srcPitch,
                             alpha.data() + static_cast<size_t>(row) * alphaPitch, w, p);
    blend::AlphaBlock32Fast({fast.data(), src.data(), alpha.data(), dstPitch, srcPitch, alphaPitch, w, h}, p);
    ASSERT_EQ(plain, fast) << "w " << w << " h " << h << " alpha " << p.Alpha << " tint " << p.Tint;
  }
}

// Runs the add step and then the colour step on the same buffer for each path. The second
// comparison therefore checks the colour kernel on the add kernel's output as well.
TEST(FastPaths, AddAndColourRowsMatchThePlainFormula) {
  std::mt19937 rng(99);
  for (int iter = 0; iter < 2000; ++iter) {
    const int n = static_cast<int>(rng() % 70);
    const auto a = RandomBytes(rng, static_cast<size_t>(n) * 4), b = RandomBytes(rng, static_cast<size_t>(n) * 4);
    auto plain = RandomBytes(rng, static_cast<size_t>(n) * 4);
    // The fast, SSE2 and AVX2 buffers all start from the plain buffer's bytes before the add.
    auto fast = plain, sse = plain, avx = plain;
    // Queried outside the x86 guard; on other targets the unused buffers and flag are void-cast
    // below.
    const bool avx2 = blend::detail::CpuHasAvx2();
    blend::AddRow32Plain(plain.data(), a.data(), b.data(), n);
    blend::AddRow32Fast(fast.data(), a.data(), b.data(), n);
    ASSERT_EQ(plain, fast) << n;
    const int alpha = static_cast<int>(rng() % 256);
    const uint8_t color[3] = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())};
    blend::ColorRow32Plain(plain.data(), n, alpha, color);
    blend::ColorRow32Fast(fast.data(), n, alpha, color);
    ASSERT_EQ(plain, fast) << n << " alpha " << alpha;
#if defined(__x86_64__)
    blend::detail::AddRow32Sse2(sse.data(), a.data(), b.data(), n);
    blend::detail::ColorRow32Sse2(sse.data(), n, alpha, color);
    ASSERT_EQ(plain, sse) << "SSE2 " << n;
    if (avx2) {
      blend::detail::AddRow32Avx2(avx.data(), a.data(), b.data(), n);
      blend::detail::ColorRow32Avx2(avx.data(), n, alpha, color);
      ASSERT_EQ(plain, avx) << "AVX2 " << n;
    }
#else
    (void)sse;
    (void)avx;
    (void)avx2;
#endif
  }
}

// Compares two engines that differ only in UseFastPaths. They draw the same 400 random operations
// onto identical surfaces, and only the final screens are compared.
TEST(FastPaths, EnginesDrawTheSameScenes) {
  std::mt19937 rng(7);
  TSurfEngine plain = test::MakeEngine(32), fast = test::MakeEngine(32);
  plain.UseFastPaths = false;
  for (TSurfEngine* e : {&plain, &fast}) {
    ASSERT_TRUE(e->CreateEmptySurface("screen", 200, 150));
    ASSERT_TRUE(e->CreateEmptySurface("add", 200, 150));
    ASSERT_TRUE(e->CreateEmptySurface("sprite", 37, 29));
  }
  // Random contents are drawn once, sized from the plain engine, and copied into both engines.
  // Both engines create surfaces of the same sizes.
  const auto screen = RandomBytes(rng, plain.FindSurface("screen")->Pixels.size());
  const auto add = RandomBytes(rng, plain.FindSurface("add")->Pixels.size());
  const auto sprite = RandomBytes(rng, plain.FindSurface("sprite")->Pixels.size());
  const auto alpha = SpriteAlpha(rng, 37 * 29);
  for (TSurfEngine* e : {&plain, &fast}) {
    e->FindSurface("screen")->Pixels = screen;
    e->FindSurface("add")->Pixels = add;
    TSurface& s = *e->FindSurface("sprite");
    s.Pixels = sprite;
    s.Alpha = alpha;
    // The alpha pitch equals the 37-pixel width, so the alpha plane is packed.
    s.AlphaPitch = 37;
  }
  for (int i = 0; i < 400; ++i) {
    // x runs from -30 to 229 and y from -30 to 169. The sprite therefore crosses every edge of the
    // 200 x 150 screen and sometimes lies wholly outside it.
    const int x = static_cast<int>(rng() % 260) - 30, y = static_cast<int>(rng() % 200) - 30;
    const int a = i % 5 == 0 ? 255 : static_cast<int>(rng() % 256);
    const int tint = i % 3 == 0 ? 0 : static_cast<int>(rng() % 256);
    const uint32_t color = rng() & 0xFFFFFF;
    // Each corner is an independent draw, so left may exceed right or top exceed bottom.
    const TRect r{static_cast<int32_t>(rng() % 40), static_cast<int32_t>(rng() % 30),
                  static_cast<int32_t>(rng() % 220), static_cast<int32_t>(rng() % 170)};
    // All random values are drawn before this loop, so both engines receive identical arguments. i
    // % 4 picks the operation in turn.
    for (TSurfEngine* e : {&plain, &fast}) {
      switch (i % 4) {
        case 0: e->DrawWithAlphaChannel("sprite", "screen", x, y, a, std::nullopt, color, tint); break;
        case 1: e->DrawWithAlphaChannel("sprite", "screen", x, y, a, TRect{1, 2, 30, 25}, color, tint); break;
        case 2: e->DrawColorRect("screen", r, a, color); break;
        case 3: e->AddSurfaces("screen", "add", "screen", TRect{0, 0, 200, 150}, r); break;
      }
    }
  }
  EXPECT_EQ(plain.FindSurface("screen")->Pixels, fast.FindSurface("screen")->Pixels);
}

// Sprites at fractional positions over every edge: of the screen (left, top, right, bottom,
// partly and wholly outside), of the source through the clip rectangle (down to its last row
// and column, whose neighbours are missing), one pixel wide or tall, the particles' 8 x 8 and
// 16 x 16 at whole and fractional positions, widths that leave every remainder of a vector
// step, and wide pictures.
struct TRealCase {
  // Sprite size, fractional position and an optional clip rectangle in source pixels.
  int w, h;
  double x, y;
  std::optional<TRect> rect;
};
const TRealCase kRealCases[] = {
    {8, 8, 10.25, 20.75, std::nullopt},   {8, 8, -0.5, -0.25, std::nullopt},
    {8, 8, -7.5, 3.3, std::nullopt},      {8, 8, 3.3, -7.9, std::nullopt},
    {8, 8, -8.5, 3.0, std::nullopt},      {8, 8, 195.6, 145.2, std::nullopt},
    {8, 8, 192.0, 142.0, std::nullopt},   {8, 8, 199.99, 149.99, std::nullopt},
    {8, 8, 200.5, 10.0, std::nullopt},    {8, 8, 10.0, 10.0, TRect{0, 0, 7, 7}},
    {8, 8, 10.4, 10.6, TRect{0, 0, 8, 8}}, {8, 8, 10.4, 10.6, TRect{2, 3, 8, 5}},
    {8, 8, 196.5, 146.5, TRect{0, 0, 8, 8}}, {8, 8, -3.5, -2.5, TRect{1, 1, 8, 8}},
    {8, 8, 5.5, 5.5, TRect{7, 7, 8, 8}},  {8, 8, 5.5, 5.5, TRect{4, 4, 4, 4}},
    {8, 8, 40.0, 40.0, TRect{0, 0, 8, 8}}, {16, 16, 33.0, 17.0, std::nullopt},
    {16, 16, 33.7, 17.2, TRect{0, 0, 16, 16}}, {16, 16, 190.3, 140.9, TRect{0, 0, 16, 16}},
    {1, 1, 5.5, 5.5, std::nullopt},       {1, 1, 5.5, 5.5, TRect{0, 0, 1, 1}},
    {1, 9, 5.5, 5.5, TRect{0, 0, 1, 9}},  {9, 1, 5.5, 5.5, TRect{0, 0, 9, 1}},
    {5, 6, 12.5, 3.25, TRect{0, 0, 5, 6}}, {10, 7, 12.5, 3.25, TRect{0, 0, 10, 7}},
    {13, 5, 12.5, 3.25, TRect{0, 0, 13, 5}}, {17, 4, 12.5, 3.25, TRect{0, 0, 17, 4}},
    {3, 40, 0.1, -20.7, TRect{0, 0, 3, 40}}, {1100, 3, -50.3, 7.6, TRect{0, 0, 1100, 3}},
    {1100, 3, -50.3, 7.6, std::nullopt},  {30, 20, 0.0, 0.0, std::nullopt},
};

// Runs each case at alphas 255, 128 and 1 and tints 0 and 77, on fresh engines each time. The
// plain engine draws pixel by pixel and the fast one uses its kernels.
TEST(FastPaths, FractionalDrawsMatchThePlainPixelByPixelDraw) {
  std::mt19937 rng(11);
  for (const TRealCase& c : kRealCases)
    for (const int alpha : {255, 128, 1})
      for (const int tint : {0, 77}) {
        TSurfEngine plain = test::MakeEngine(32), fast = test::MakeEngine(32);
        plain.UseFastPaths = false;
        // The 1100-wide sprites get a 1200-wide screen so that most of each row lands on it.
        const int screenW = c.w > 1000 ? 1200 : 200;
        const auto screen = RandomBytes(rng, static_cast<size_t>(4 * screenW * 150));
        const auto sprite = RandomBytes(rng, static_cast<size_t>(4 * c.w * c.h));
        const auto spriteAlpha = SpriteAlpha(rng, static_cast<size_t>(c.w * c.h));
        const uint32_t color = rng() & 0xFFFFFF;
        for (TSurfEngine* e : {&plain, &fast}) {
          ASSERT_TRUE(e->CreateEmptySurface("screen", screenW, 150));
          ASSERT_TRUE(e->CreateEmptySurface("sprite", c.w, c.h));
          e->FindSurface("screen")->Pixels = screen;
          TSurface& s = *e->FindSurface("sprite");
          // The random sprite bytes assume a packed 4-byte pitch. This assertion catches a surface
          // whose buffer has another size.
          ASSERT_EQ(s.Pixels.size(), sprite.size());
          s.Pixels = sprite;
          s.Alpha = spriteAlpha;
          s.AlphaPitch = c.w;
          e->DrawWithAlphaChannelInReal("sprite", "screen", c.x, c.y, alpha, c.rect, color, tint);
        }
        ASSERT_EQ(plain.FindSurface("screen")->Pixels, fast.FindSurface("screen")->Pixels)
            << c.w << "x" << c.h << " at " << c.x << "," << c.y << (c.rect ? " with a clip" : "") << " alpha "
            << alpha << " tint " << tint;
      }
}

#if defined(__x86_64__) || defined(__i386__)
// Calls the kernels directly with a plan from PlanRealDraw. DrawRealPlain on its own copy of the
// screen gives the expected bytes.
TEST(FastPaths, FractionalDrawKernelsMatchThePlainDraw) {
  // Each vector kernel on its own (AVX2 where the processor has it) on the cases above, with
  // source rows packed or padded, and the source's pixels and alpha plane and the screen
  // exactly as long as they must be, so that a read or write past them is caught.
  using TKernel = void (*)(const blend::TRealDraw&, const blend::TAlphaParams&);
  // SSE2 is always tried; AVX2 is added only when the processor reports it.
  std::vector<std::pair<const char*, TKernel>> kernels = {{"SSE2", blend::detail::DrawReal32Sse2}};
  if (blend::detail::CpuHasAvx2()) kernels.emplace_back("AVX2", blend::detail::DrawReal32Avx2);
  std::mt19937 rng(23);
  for (const TRealCase& c : kRealCases)
    for (const int pad : {0, 3})
      for (const int alpha : {255, 90})
        for (const int tint : {0, 200}) {
          TSurface sprite;
          sprite.Width = c.w;
          sprite.Height = c.h;
          // With pad 3, each source row carries 3 unused pixels at its end, so the kernels must
          // step by Pitch, not by width.
          sprite.Pitch = 4 * (c.w + pad);
          sprite.AlphaPitch = c.w + pad;
          sprite.Pixels = RandomBytes(rng, static_cast<size_t>(sprite.Pitch) * c.h);
          // Sized as pitch x (h - 1) + w, so the last row has no padding and the plane ends at its
          // last used byte. For 8 x 8 with pad 3 that is 11 x 7 + 8 = 85 bytes.
          sprite.Alpha = SpriteAlpha(rng, static_cast<size_t>(sprite.AlphaPitch) * (c.h - 1) + c.w);
          TSurface screen;
          screen.Width = c.w > 1000 ? 1200 : 200;
          screen.Height = 150;
          screen.Pitch = 4 * screen.Width;
          screen.Pixels = RandomBytes(rng, static_cast<size_t>(screen.Pitch) * screen.Height);
          const std::optional<blend::TRealDraw> job = blend::PlanRealDraw(sprite, screen, c.x, c.y, c.rect, alpha);
          // Cases for which no plan is returned are skipped, as nothing is drawn.
          if (!job) continue;
          const blend::TAlphaParams p = blend::MakeAlphaParams(PixelFormat32(), alpha, rng() & 0xFFFFFF, tint);
          TSurface plain = screen;
          // Each run copies the plan and points Dest at its own copy of the screen. All paths
          // therefore start from the same bytes, and the original job is never written.
          blend::TRealDraw plainJob = *job;
          plainJob.Dest = &plain;
          blend::DrawRealPlain(plainJob, p, false);
          for (const auto& [name, kernel] : kernels) {
            TSurface fast = screen;
            blend::TRealDraw fastJob = *job;
            fastJob.Dest = &fast;
            kernel(fastJob, p);
            ASSERT_EQ(plain.Pixels, fast.Pixels) << name << " " << c.w << "x" << c.h << " at " << c.x << "," << c.y
                                                 << (c.rect ? " with a clip" : "") << " pad " << pad << " alpha "
                                                 << alpha << " tint " << tint;
          }
        }
}
#endif

}  // namespace
}  // namespace zv
