// Helpers of the screen tests: a whole game on the headless display, started from the
// shipped archive the build made (<build>/shell/game.zxc) with a small campaign of fixture
// levels in its user folder, driven by synthetic mouse and key events through the screen
// flow, with screenshots saved into <build>/screens-shots.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/kel_log.h"
#include "platform/clock.h"
#include "platform/headless_display.h"
#include "shell/effects/effects_manager.h"
#include "shell/kel_game_engine.h"
#include "shell/effects/screen_effect.h"
#include "shell/screens/screens.h"
#include "shell_test_util.h"
#include "ui/engine/kel_input.h"
#include "ui/engine/kel_interface_object.h"

namespace zv::test {

// An effect that runs until it is deleted: the tests see which effects a screen keeps
// running without the effect library reading effect files.
class TEndlessEffect : public IScreenEffect {
public:
  int32_t StartTime() const override { return start_; }
  void SetStartTime(int32_t tick) override { start_ = tick; }
  void Start() override {}
  void Tick(int32_t) override {}
  bool Ended() const override { return false; }
  void ShiftClock(int32_t ms) override { start_ += ms; }
  std::unique_ptr<IScreenEffect> Clone() const override { return std::make_unique<TEndlessEffect>(*this); }
  bool SetFunctionScript(std::string_view, std::string_view) override { return false; }
  void ForEachSystem(const std::function<void(const TParticleSystemView&)>&) const override {}

private:
  int32_t start_ = 0;
};

// The effects manager finds a small effect file for every name `served` accepts and makes an
// endless effect of it.
inline void ServeEndlessEffects(TEffectsManager& effects, std::function<bool(const std::string&)> served) {
  effects.ReadEntry = [served = std::move(served)](const std::string& name, TMemoryStream& out) {
    if (!served(name)) return false;
    out = TMemoryStream(std::string_view("<Effect/>"));
    return true;
  };
  effects.Loader = [](const TMemoryStream&, const std::string&) { return std::make_unique<TEndlessEffect>(); };
}


// This test program lives in <build>/tests.
inline std::filesystem::path BuildFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path().parent_path();
}
inline std::filesystem::path ShippedArchiveFolder() { return BuildFolder() / "shell"; }
inline bool ShippedArchiveBuilt() {
  std::error_code ec;
  return std::filesystem::is_regular_file(ShippedArchiveFolder() / "game.zxc", ec);
}
inline std::filesystem::path ShotsFolder() { return BuildFolder() / "screens-shots"; }
inline std::filesystem::path InterfaceSource() {
  return std::filesystem::path(ZV_SOURCE_DIR) / "content" / "archive" / "Zorvane.li";
}

// The user folder shared by the tests of one program run: the first start installs the
// working archive there once; each game then starts from it.
inline const std::filesystem::path& SharedUserFolder() {
  static const TTempFolder folder;
  return folder.Path();
}

// Copies the fixture campaign (episode files, levels, bonus tables) into a user folder, where
// the game finds them before the archive's.
inline void PutFixtureCampaign(const std::filesystem::path& user) {
  const std::filesystem::path from = std::filesystem::path(ZV_TEST_FIXTURES) / "progression";
  for (const auto& entry : std::filesystem::directory_iterator(from))
    if (entry.path().extension() == ".xml")
      std::filesystem::copy_file(entry.path(), user / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
}

// A game started on the headless display; its screen flow is the one the game form made.
class TScreensGame {
public:
  explicit TScreensGame(bool debugKeys = false)
      : Game(TGameFolders{ShippedArchiveFolder(), SharedUserFolder()}, Clock,
             [](const platform::TDisplayOptions& o, std::string*) -> std::unique_ptr<platform::Display> {
               return std::make_unique<platform::HeadlessDisplay>(o);
             }) {
    KelLog().ShowMessage = [this](const std::string& text) { Boxes.push_back(text); };
    PutFixtureCampaign(SharedUserFolder());
    // Each game starts with the one player "Player" and no progress from an earlier test.
    std::filesystem::copy_file(std::filesystem::path(ZV_TEST_FIXTURES) / "shell" / "players.xml",
                               SharedUserFolder() / "players.dat",
                               std::filesystem::copy_options::overwrite_existing);
    Game.Headless = true;
    Game.Seed = 7;
    Game.FormCreate();
    Game.Options.DebugMode = debugKeys ? kDebugKeysMode : 0;
    Flow = Game.Screens.get();
    Game.FormActivate();
    Frames(2);
  }
  ~TScreensGame() {
    Game.FormDestroy();
    KelLog().ShowMessage = nullptr;
  }
  TScreensGame(const TScreensGame&) = delete;
  TScreensGame& operator=(const TScreensGame&) = delete;

  // Frames of 16 ms, as the main loop runs them.
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) {
      Clock.Advance(16);
      Game.AppIdle();
    }
  }
  // An event of the window, as the main loop hands it to the game form.
  void Send(const platform::TInputEvent& e) { Game.HandleEvent(e); }
  void Move(int x, int y) {
    platform::TInputEvent e;
    e.Kind = platform::TInputKind::MouseMove;
    e.X = x;
    e.Y = y;
    Send(e);
  }
  void Click(int x, int y, int button = platform::kButtonLeft) {
    Move(x, y);
    platform::TInputEvent e;
    e.X = x;
    e.Y = y;
    e.Button = button;
    e.Kind = platform::TInputKind::MouseDown;
    Send(e);
    e.Kind = platform::TInputKind::MouseUp;
    Send(e);
    Frames();
  }
  void Wheel(int delta) {
    platform::TInputEvent e;
    e.Kind = platform::TInputKind::MouseWheel;
    e.X = Game.Mouse.X;
    e.Y = Game.Mouse.Y;
    e.WheelDelta = delta;
    Send(e);
  }
  void Key(int key, uint32_t shift = 0) {
    platform::TInputEvent e;
    e.Kind = platform::TInputKind::KeyDown;
    e.Key = key;
    e.Shift = shift;
    Send(e);
    e.Kind = platform::TInputKind::KeyUp;
    Send(e);
    Frames();
  }
  // Clicks the middle of a shown widget; false when it is missing or hidden.
  bool ClickWidget(const std::string& name) {
    const auto* w = Game.Ui.GetObjectAs<TKelInterfaceObject>(name);
    if (w == nullptr || !w->Visible()) return false;
    Click(w->ScreenX + w->Width() / 2, w->ScreenY + w->Height() / 2);
    return true;
  }
  std::string TopForm() const { return Flow->TopForm(); }
  int State() const { return Game.Game.GameState; }
  bool Shot(const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(ShotsFolder(), ec);
    Frames();
    return Game.Display && Game.Display->SaveScreenshot(ShotsFolder() / (name + ".png"));
  }

  platform::TVirtualClock Clock;
  TKelGameEngine Game;
  TScreenFlow* Flow = nullptr;  // the game form's own
  std::vector<std::string> Boxes;  // messages that would have been shown in a box
};

#define ZV_NEED_SHIPPED_ARCHIVE()                                                              \
  do {                                                                                         \
    if (!::zv::test::ShippedArchiveBuilt())                                                    \
      GTEST_SKIP() << "no " << ::zv::test::ShippedArchiveFolder() / "game.zxc"                 \
                   << ": build the target game_archive first";                                \
  } while (0)

}  // namespace zv::test
