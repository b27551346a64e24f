// The first start's install progress window: its picture at a few percents (saved into
// screens-shots/ for a look), its caption, and the window itself on SDL's dummy video driver.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/install_progress.h"
#include "render/picture_codec.h"

namespace zv::platform {
namespace {

uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[y * kInstallWindowWidth + x] & 0xFFFFFF; }

void SavePicture(const std::vector<uint32_t>& px, const std::string& name) {
  std::vector<uint8_t> rgb;
  for (const uint32_t p : px) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePngRgb(kInstallWindowWidth, kInstallWindowHeight, rgb, png));
  std::filesystem::create_directories("screens-shots");
  std::ofstream("screens-shots/" + name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

TEST(InstallProgress, TheBarFillsWithThePercentAndTheDigitsShowIt) {
  constexpr uint32_t kLantern = 0xFFD778, kGroove = 0x120B22, kCream = 0xF5E6C8;
  // The bar runs from x 30 to 300 at y 70..96: a quarter of it is 67 pixels.
  const struct {
    int percent;
    uint32_t at40, at150, at290;
  } cases[] = {{0, kGroove, kGroove, kGroove}, {25, kLantern, kGroove, kGroove},
               {50, kLantern, kLantern, kGroove}, {100, kLantern, kLantern, kLantern},
               {-5, kGroove, kGroove, kGroove}, {250, kLantern, kLantern, kLantern}};
  for (const auto& c : cases) {
    const std::vector<uint32_t> px = DrawInstallProgress(c.percent);
    ASSERT_EQ(px.size(), size_t(kInstallWindowWidth * kInstallWindowHeight));
    EXPECT_EQ(At(px, 40, 80), c.at40) << c.percent;
    EXPECT_EQ(At(px, 150, 80), c.at150) << c.percent;
    EXPECT_EQ(At(px, 290, 80), c.at290) << c.percent;
  }
  // "8%": the eight's middle segment lit, left of the window's middle; "100%" is wider.
  const std::vector<uint32_t> eight = DrawInstallProgress(8);
  int lit = 0;
  for (int x = 0; x < kInstallWindowWidth; ++x) lit += At(eight, x, 131) == kCream;
  EXPECT_GE(lit, 16);
  SavePicture(DrawInstallProgress(45), "install-progress.png");
}

TEST(InstallProgress, CaptionSaysWhatIsInstalledAndHowFar) {
  EXPECT_EQ(InstallProgressCaption(45, "TitleBack.jpg"), "Zorvane (45%) - Installing game graphics ... TitleBack.jpg");
  EXPECT_EQ(InstallProgressCaption(120, ""), "Zorvane (100%) - Installing game graphics ...");
}

// The window on SDL's dummy video driver, in a child process (SDL keeps some allocations to
// the end of a process).
TEST(InstallProgress, TheWindowOpensAndShowsEachStep) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string why;
    auto window = OpenInstallProgressWindow(&why);
    if (!window) _exit(2);
    for (int percent = 0; percent <= 100; percent += 20) window->Show(percent, "step");
    window.reset();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the window crashed";
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no dummy video driver";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace zv::platform
