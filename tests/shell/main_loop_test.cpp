// The main loop waits instead of spinning: between frames it waits for events with the time
// left to the next frame, and while the game has no focus it runs no frame at all and only
// waits for events. Events are taken before the frame; closing the window ends the loop.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>
#include <algorithm>

#include "platform/headless_display.h"
#include "shell/game_run.h"
#include "shell/kel_game_engine.h"
#include "shell_test_util.h"

namespace zv {
namespace {

// A headless display that records how the loop asks for events and closes the window after
// a number of waits.
class TRecordingDisplay : public platform::HeadlessDisplay {
public:
  std::vector<int> WaitTimeouts;
  int Polls = 0;
  size_t QuitAfterWaits = 5;

  bool PollEvent(platform::TInputEvent& e) override {
    ++Polls;
    return HeadlessDisplay::PollEvent(e);
  }
  bool WaitEvent(platform::TInputEvent& e, int timeoutMs) override {
    WaitTimeouts.push_back(timeoutMs);
    if (WaitTimeouts.size() >= QuitAfterWaits) {
      e = platform::TInputEvent{};
      e.Kind = platform::TInputKind::Quit;
      return true;
    }
    // As a real display does: nothing arrives, the time passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 20)));
    return false;
  }
};

struct TLoopFixture : ::testing::Test {
  test::TTempFolder root;
  platform::TVirtualClock clock;
  TKelGameEngine game{TGameFolders{root.Path() / "data", root.Path() / "user"}, clock, nullptr};
  TRecordingDisplay* display = nullptr;
  void SetUp() override {
    auto d = std::make_unique<TRecordingDisplay>();
    display = d.get();
    game.Display = std::move(d);
    game.Headless = true;
    game.Initialised = true;
  }
};

TEST_F(TLoopFixture, BetweenFramesItWaitsForEventsUntilTheNextFrameIsDue) {
  game.Active = true;
  RunMainLoop(game);
  EXPECT_TRUE(game.Closing);
  ASSERT_EQ(display->WaitTimeouts.size(), 5u);
  for (int t : display->WaitTimeouts) {
    EXPECT_GE(t, 1);
    EXPECT_LE(t, 17);
  }
  EXPECT_GE(display->Polls, 1);
}

TEST_F(TLoopFixture, WithoutTheFocusNoFrameRunsAndItOnlyWaits) {
  game.Active = false;
  const uint32_t tickBefore = game.FrameTick;
  RunMainLoop(game);
  EXPECT_TRUE(game.Closing);
  ASSERT_EQ(display->WaitTimeouts.size(), 5u);
  for (int t : display->WaitTimeouts) EXPECT_GE(t, 100);  // long waits, woken by events
  EXPECT_EQ(display->Polls, 0);
  EXPECT_EQ(game.FrameTick, tickBefore);
  EXPECT_EQ(game.FramesTotal, 0u);
}

}  // namespace
}  // namespace zv
