// The displays: presenting redraw rectangles into the back buffer, screenshots as PNG in both
// depths, the headless event queue and clock, the key table, and — when an X display is
// available (xvfb-run) — the real window.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/files/file_save.h"
#include "platform/clock.h"
#include "platform/headless_display.h"
#include "platform/key_map.h"
#include "render/picture_codec.h"

namespace zv::platform {
namespace {

TSurfEngine EngineFor(const Display& d) {
  TSurfEngine e;
  e.Create(d.Format(), d.Width(), d.Height());
  return e;
}

TDisplayOptions Options(int width, int height, int bits) {
  TDisplayOptions o;
  o.Width = width;
  o.Height = height;
  o.BitCount = bits;
  o.Title = "Zorvane test";
  return o;
}

std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("zv_platform_" + std::to_string(::getpid()) + "_" + name);
}

TEST(HeadlessDisplay, PresentsOnlyTheRedrawRectangles) {
  for (int bits : {32, 16}) {
    HeadlessDisplay d(Options(80, 60, bits));
    EXPECT_EQ(d.Format().BitCount, bits);
    EXPECT_EQ(d.Format().FormatName, bits == 32 ? "B8G8R8" : "B5G6R5");
    TSurfEngine e = EngineFor(d);
    ASSERT_TRUE(e.CreateEmptySurface("MemorySurface", 80, 60));
    e.FillSurface("MemorySurface", 0xFF);
    const TRects rects = {{10, 5, 20, 8}, {70, 50, 90, 70}};
    d.Present(e, *e.FindSurface("MemorySurface"), rects);
    EXPECT_EQ(d.ShowCount(), 1);
    EXPECT_EQ(d.LastChanged(), rects);
    const TSurface& s = d.BackBuffer();
    EXPECT_EQ(e.GetPixel(s, 10, 5).Red, bits == 32 ? 255 : 248);
    EXPECT_EQ(e.GetPixel(s, 19, 7).Green, bits == 32 ? 255 : 252);
    EXPECT_EQ(e.GetPixel(s, 20, 7).Color, 0u);
    EXPECT_EQ(e.GetPixel(s, 10, 8).Color, 0u);
    EXPECT_EQ(e.GetPixel(s, 79, 59).Blue, bits == 32 ? 255 : 248);
    EXPECT_EQ(e.GetPixel(s, 69, 59).Color, 0u);
  }
}

TEST(HeadlessDisplay, ScreenshotIsThePresentedScreen) {
  for (int bits : {32, 16}) {
    HeadlessDisplay d(Options(8, 4, bits));
    TSurfEngine e = EngineFor(d);
    ASSERT_TRUE(e.CreateEmptySurface("frame", 8, 4));
    e.DrawColorRect("frame", {0, 0, 8, 4}, 255, 0);  // black
    TSurface& f = *e.FindSurface("frame");
    // One red pixel at (3, 1): 32 bits byte 2; 16 bits the top five bits.
    if (bits == 32)
      f.Pixels[static_cast<size_t>(f.Pitch) + 3 * 4 + 2] = 255;
    else
      f.Pixels[static_cast<size_t>(f.Pitch) + 3 * 2 + 1] = 0xF8;
    d.PresentAll(e, f);
    const auto file = TempFile("shot" + std::to_string(bits) + ".png");
    std::string why;
    ASSERT_TRUE(d.SaveScreenshot(file, &why)) << why;
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    TDecodedPicture pic;
    ASSERT_TRUE(DecodePngPicture({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, pic));
    EXPECT_EQ(pic.Width, 8);
    EXPECT_EQ(pic.Height, 4);
    const uint8_t* red = pic.Bgra.data() + (1 * 8 + 3) * 4;
    EXPECT_EQ(red[2], bits == 32 ? 255 : 248);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[0], 0);
    EXPECT_EQ(pic.Bgra[2], 0);
    std::filesystem::remove(file);
  }
  HeadlessDisplay d(Options(8, 4, 32));
  std::string why;
  EXPECT_FALSE(d.SaveScreenshot("/nonexistent-folder/shot.png", &why));
  EXPECT_NE(why.find("shot.png"), std::string::npos) << why;
}

TEST(HeadlessDisplay, EventsComeOutInOrderAndFullScreenToggles) {
  HeadlessDisplay d;
  EXPECT_EQ(d.Width(), 800);
  EXPECT_EQ(d.Height(), 600);
  TInputEvent e;
  EXPECT_FALSE(d.PollEvent(e));
  TInputEvent down;
  down.Kind = TInputKind::MouseDown;
  down.X = 12;
  down.Button = kButtonRight;
  down.Shift = kShiftRight | kShiftShift;
  TInputEvent wheel;
  wheel.Kind = TInputKind::MouseWheel;
  wheel.WheelDelta = -2 * kWheelDeltaPerNotch;
  d.PushEvent(down);
  d.PushEvent(wheel);
  ASSERT_TRUE(d.PollEvent(e));
  EXPECT_EQ(e.Kind, TInputKind::MouseDown);
  EXPECT_EQ(e.Button, 1);
  EXPECT_EQ(e.Shift, 17u);
  ASSERT_TRUE(d.WaitEvent(e, 10));
  EXPECT_EQ(e.WheelDelta, -240);
  EXPECT_FALSE(d.WaitEvent(e, 10));
  EXPECT_FALSE(d.IsFullScreen());
  EXPECT_TRUE(d.SetFullScreen(true));
  EXPECT_TRUE(d.IsFullScreen());
}

TEST(Clock, VirtualClockMovesOnlyWhenAdvanced) {
  TVirtualClock c;
  EXPECT_EQ(c.Tick(), TVirtualClock::kStart);
  c.Advance(40);
  EXPECT_EQ(c.Tick(), TVirtualClock::kStart + 40);
  TSystemClock s;
  const uint32_t t = s.Tick();
  EXPECT_NE(t, 0u);
  EXPECT_NE(t, 0xFFFFFFFFu);
  EXPECT_GE(s.Tick(), t);
}

TEST(KeyMap, SdlKeysToVirtualKeys) {
  // SDL key codes: printable keys are their characters, others the scancode with bit 30 set.
  constexpr int32_t kSdlScan = 1 << 30;
  struct Case {
    int32_t sdl;
    int vk;
  } cases[] = {
      {'a', 65}, {'z', 90}, {'0', 48}, {'9', 57}, {'\r', 13}, {27, 27}, {' ', 32}, {'\b', 8}, {'\t', 9},
      {kSdlScan | 58, 112},  // F1
      {kSdlScan | 69, 123},  // F12
      {kSdlScan | 80, 37},   // left
      {kSdlScan | 82, 38},   // up
      {kSdlScan | 79, 39},   // right
      {kSdlScan | 81, 40},   // down
      {127, 46},             // delete
      {kSdlScan | 224, 17},  // left control
      {kSdlScan | 226, 18},  // left alt
      {kSdlScan | 225, 16},  // left shift
      {kSdlScan | 88, 13},   // keypad enter
      {'#', 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << c.sdl;
}

// The window checks, run in a child process: SDL's X11 and session-bus libraries keep a few
// allocations to the end, which are not ours to report. Returns 0 or the number of the failed
// step (its reason on standard error).
int WindowChecks() {
  auto fail = [](int step, const std::string& why) {
    std::fprintf(stderr, "window check %d failed: %s\n", step, why.c_str());
    return step;
  };
  std::string why;
  auto d = CreateWindowDisplay(Options(800, 600, 32), &why);
  if (!d) return fail(1, why);
  if (d->Format().FormatName != "B8G8R8") return fail(2, d->Format().FormatName);
  TSurfEngine e = EngineFor(*d);
  if (!e.CreateEmptySurface("MemorySurface", 800, 600)) return fail(3, "no frame");
  e.DrawColorRect("MemorySurface", {0, 0, 800, 600}, 255, 0x00FF00);
  d->PresentAll(e, *e.FindSurface("MemorySurface"));
  d->Present(e, *e.FindSurface("MemorySurface"), {{0, 0, 10, 10}});
  TInputEvent ev;
  for (int i = 0; i < 20 && d->PollEvent(ev); ++i) {
  }
  if (!d->SetFullScreen(true) || !d->IsFullScreen()) return fail(4, "full screen");
  d->PresentAll(e, *e.FindSurface("MemorySurface"));
  if (!d->SetFullScreen(false) || d->IsFullScreen()) return fail(5, "back to the window");
  const auto file = TempFile("window.png");
  if (!d->SaveScreenshot(file, &why)) return fail(6, why);
  std::filesystem::remove(file);
  if (e.GetPixel(d->BackBuffer(), 400, 300).Green != 254) return fail(7, "frame not presented");
  d.reset();
  // 16-bit frames show through the same kind of window.
  auto d16 = CreateWindowDisplay(Options(800, 600, 16), &why);
  if (!d16) return fail(8, why);
  TSurfEngine e16 = EngineFor(*d16);
  if (!e16.CreateEmptySurface("MemorySurface", 800, 600)) return fail(9, "no frame");
  d16->PresentAll(e16, *e16.FindSurface("MemorySurface"));
  return 0;
}

// Opens the real window; runs only with an X display (for example under xvfb-run).
TEST(WindowDisplay, OpensPresentsAndTogglesFullScreen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  // The software renderer: the test checks our window code, not the machine's GL driver.
  setenv("SDL_RENDER_DRIVER", "software", 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(WindowChecks());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the window checks crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the failed step above";
}

}  // namespace
}  // namespace zv::platform
