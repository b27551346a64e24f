// Shader kernels and drawing, presenting redraw rectangles, cutting them to the visible window,
// and rebuilding surfaces after a display change.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "render_test_util.h"

namespace zv {
namespace {

using test::AddFilled;
using test::Bgrx;
using test::Px;
using test::Rgb565;

using Kernel = std::array<uint8_t, 9>;

TEST(Shader, KernelsFromPictureColours) {
  struct Case {
    uint8_t r, g, b;
    Kernel k;
  } cases[] = {
      // Blue 0: nine raw weights of 255, normalised Round(255 x 255 / 2295) = 28.
      {0, 0, 0, {28, 28, 28, 28, 28, 28, 28, 28, 28}},
      {200, 17, 0, {28, 28, 28, 28, 28, 28, 28, 28, 28}},
      // Blue 128: tan(3 pi / 4) = -1, raw = 1 - d / 128 with d = (|X - 128| + |Y - 128|) div 2:
      // corners d 128 or 127 -> 0 or Round(1.99) = 2, edges 64 / 63 -> 128 / 129, centre 255;
      // sum 775, each Round(w x 255 / 775).
      {128, 128, 128, {0, 42, 1, 42, 84, 42, 1, 42, 1}},
      // Blue 255: only the centre survives.
      {128, 128, 255, {0, 0, 0, 0, 255, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShaderKernel(c.r, c.g, c.b), c.k) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

TSurfEngine EngineWithShader(int bits, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  TSurfEngine e = test::MakeEngine(bits);
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b});
  EXPECT_TRUE(e.LoadShaderFromStream(test::Stream(test::MakePng(w, h, PNG_FORMAT_RGB, px)), "Shader1.png"));
  return e;
}

TEST(Shader, BoxBlurLeavesTheOuterRingAlone) {
  for (int bits : {16, 32}) {
    const int bpp = bits / 8;
    TSurfEngine e = EngineWithShader(bits, 5, 5, 0, 0, 0);
    const uint32_t v = bits == 32 ? Bgrx(200, 100, 10) : Rgb565(20, 40, 10);
    AddFilled(e, "src", 10, 10, v);
    TSurface& d = AddFilled(e, "dst", 10, 10, 0);
    e.DrawShader("dst", "Shader1.png", std::nullopt, 2, 3, "src");
    // Shader columns and rows 1 .. Right - 2 = 1..2 (inclusive) land on destination 3..4 x 4..5:
    // (252 x value) shr 8.
    const uint32_t blurred = bits == 32 ? Bgrx((252 * 200) >> 8, (252 * 100) >> 8, (252 * 10) >> 8)
                                        : Rgb565((252 * 20) >> 8, (252 * 40) >> 8, (252 * 10) >> 8);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool in = x >= 3 && x <= 4 && y >= 4 && y <= 5;
        EXPECT_EQ(Px(d, x, y, bpp), in ? blurred : 0u) << bits << " bits at " << x << "," << y;
      }
  }
}

TEST(Shader, WeightsAboveOneLevelSaturateInsteadOfWrapping) {
  // (0, 9, 57) normalises to weights that add up to 258: white would become 256.
  const Kernel k = ShaderKernel(0, 9, 57);
  int sum = 0;
  for (uint8_t w : k) sum += w;
  ASSERT_GT(sum, 256);
  for (int bits : {16, 32}) {
    TSurfEngine e = EngineWithShader(bits, 4, 4, 0, 9, 57);
    AddFilled(e, "src", 5, 5, bits == 32 ? 0x00FFFFFFu : 0xFFFFu);
    TSurface& d = AddFilled(e, "dst", 5, 5, 0);
    e.DrawShader("dst", "Shader1.png", std::nullopt, 1, 1, "src");
    EXPECT_EQ(Px(d, 2, 2, bits / 8), bits == 32 ? 0x00FFFFFFu : 0xFFFFu) << bits;
  }
}

TEST(Shader, CentreWeightOf250KeepsThePixel) {
  TSurfEngine e = EngineWithShader(32, 4, 4, 128, 128, 255);
  AddFilled(e, "src", 5, 5, Bgrx(1, 2, 3));
  TSurface& d = AddFilled(e, "dst", 5, 5, Bgrx(9, 9, 9));
  e.DrawShader("dst", "Shader1.png", std::nullopt, 1, 1, "src");
  EXPECT_EQ(Px(d, 2, 2, 4), Bgrx(9, 9, 9));
}

TEST(Shader, CutToShaderSourceAndDestination) {
  TSurfEngine e = EngineWithShader(32, 6, 6, 0, 0, 0);
  AddFilled(e, "src", 4, 4, Bgrx(100, 100, 100));
  TSurface& d = AddFilled(e, "dst", 8, 8, 0);
  // A rectangle far beyond the shader map, a source smaller than the area: no read outside.
  e.DrawShader("dst", "Shader1.png", TRect{0, 0, 40, 40}, 0, 0, "src");
  EXPECT_EQ(Px(d, 1, 1, 4), Bgrx(98, 98, 98));
  EXPECT_EQ(Px(d, 2, 2, 4), Bgrx(98, 98, 98));
  EXPECT_EQ(Px(d, 3, 3, 4), 0u);  // its 3 x 3 block would leave the 4 x 4 source
  e.DrawShader("dst", "Shader1.png", std::nullopt, -1, 0, "src");
  e.DrawShader("dst", "Shader1.png", std::nullopt, 801, 0, "src");
  e.DrawShader("dst", "Nope.png", std::nullopt, 0, 0, "src");
  EXPECT_EQ(Px(d, 0, 0, 4), 0u);
}

TEST(Shader, LoadedFromArchiveByName) {
  const auto dir = std::filesystem::temp_directory_path() / ("zv_shader_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TFileFolder folder = TFileFolder::NewFolder(dir / "game.zxc");
  const auto png = test::MakePng(2, 2, PNG_FORMAT_RGB, std::vector<uint8_t>(12, 0));
  for (const char* name : {"ShaderA.png", "shaderB.png", "ShaderC.PNG", "Other.png", "ShaderD.png"})
    folder.AddFile(name, 2, test::Stream(png));
  folder.AddFile("ShaderBad.png", 2, test::Stream({1, 2, 3}));
  TSurfEngine e = test::MakeEngine(32);
  std::vector<std::string> log;
  e.OnGameLog = [&](const std::string& line) { log.push_back(line); };
  e.LoadAllShadersFromFolder(folder);
  EXPECT_EQ(log, (std::vector<std::string>{"Shader ShaderA.png loaded.", "Shader ShaderD.png loaded."}));
  EXPECT_EQ(e.IndexOfShader("ShaderD.png"), 1);
  EXPECT_EQ(e.IndexOfShader("shaderB.png"), -1);
  EXPECT_FALSE(e.LoadShader(folder, "Missing.png"));
  std::filesystem::remove_all(dir);
}

TEST(Present, CopiesOnlyTheRedrawRectangles) {
  for (int bits : {16, 32}) {
    const int bpp = bits / 8;
    TSurfEngine e = test::MakeEngine(bits);
    TSurface& frame = AddFilled(e, "MemorySurface", 6, 4, 0x1111);
    TSurface screen;
    ASSERT_TRUE(e.CreateSurface(6, 4, screen));
    e.PresentRects(screen, frame, {{1, 1, 3, 2}, {5, 3, 9, 9}, {-4, -4, 1, 1}, {4, 0, 2, 3}});
    std::vector<std::string> rows;
    for (int y = 0; y < 4; ++y) {
      std::string r;
      for (int x = 0; x < 6; ++x) r += Px(screen, x, y, bpp) ? '#' : '.';
      rows.push_back(r);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"#.....", ".##...", "......", ".....#"})) << bits;
  }
}

TEST(ClipRedraw, WholeWindowKeepsTheListOtherwiseIntersections) {
  TSurfEngine e = test::MakeEngine(32);
  const TRects redraw = {{0, 0, 100, 100}, {300, 300, 500, 400}, {700, 0, 800, 50}};
  TRects r = redraw;
  e.ClipRedrawRects(r);  // no clip list fetched yet
  EXPECT_EQ(r, redraw);
  e.CheckClipper();
  ASSERT_EQ(e.ClipList, (TRects{{0, 0, 800, 600}}));
  e.ClipRedrawRects(r);
  EXPECT_EQ(r, redraw);
  // Left half and a strip at the bottom right visible: per clip rectangle, each redraw
  // rectangle's non-empty intersection in order.
  const TRect visible[] = {{0, 0, 400, 600}, {400, 350, 800, 600}};
  e.CheckClipper(visible);
  e.ClipRedrawRects(r);
  EXPECT_EQ(r, (TRects{{0, 0, 100, 100}, {300, 300, 400, 400}, {400, 350, 500, 400}}));
}

TEST(Reinit, RebuildsEverySurfaceAfterADisplayChange) {
  const auto dir = std::filesystem::temp_directory_path() / ("zv_reinit_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  TFileFolder folder = TFileFolder::NewFolder(dir / "game.zxc");
  folder.AddFile("a.png", 2, test::Stream(test::MakePng(2, 1, PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6})));
  folder.AddFile("Load.png", 2, test::Stream(test::MakePng(1, 1, PNG_FORMAT_RGB, {1, 2, 3})));
  // A picture found only on disk, under another case than its record says.
  const auto diskPng = test::MakePng(3, 1, PNG_FORMAT_RGB, std::vector<uint8_t>(9, 50));
  ASSERT_TRUE(SaveFileAtomically(dir / "Disk.PNG", std::span<const uint8_t>(diskPng)));

  TSurfEngine e = test::MakeEngine(32);
  AddFilled(e, "E", 4, 4, 0, 200);
  ASSERT_TRUE(e.LoadPNGFromFolder(folder, "a.png", "", "a.png"));
  ASSERT_TRUE(e.LoadPNGFromFolder(folder, "Load", "", "Load.png"));
  ASSERT_TRUE(e.CreateEmptySurface("gone.png", 2, 2));
  e.FindSurface("gone.png")->FileName = "gone.png";
  ASSERT_TRUE(e.CreateEmptySurface("Disk", 2, 2));
  e.FindSurface("Disk")->FileName = "disk.png";

  e.ReleasePlatformSurfaces();
  std::vector<int> progress;
  e.OnProgress = [&](int p) { progress.push_back(p); };
  e.ReinitSurfaces(&folder, dir.string(), "Load\tnothing");
  std::vector<std::string> names;
  for (const TSurface& s : e.Surfaces) {
    names.push_back(s.Name);
    EXPECT_TRUE(s.HasPixels()) << s.Name;
  }
  // "Load" was reloaded first and stood at the end; then the four others in turn, each rebuilt
  // one moving to the end; "gone.png" has no source and disappears; the disk picture is read
  // under its lower-cased name.
  EXPECT_EQ(names, (std::vector<std::string>{"Load", "E", "a.png", "disk"}));
  const TSurface& E = *e.FindSurface("E");
  EXPECT_EQ(E.AlphaPitch, -1);  // an empty surface loses its alpha plane
  EXPECT_EQ(E.Width, 4);
  EXPECT_EQ(e.FindSurface("disk")->Width, 3);
  // Five turns (n = 5, step 0): turns 1..3 are rebuilds that report; turn 4 meets "Load", which
  // has its pixels.
  EXPECT_EQ(progress, (std::vector<int>{25, 50, 75}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zv
