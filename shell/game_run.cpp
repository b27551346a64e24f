// Setting up a run of the game and the paced main loop of the window.
#include "shell/game_run.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "platform/desktop_services.h"
#include "platform/headless_display.h"
#include "shell/headless/headless_script.h"
#include "shell/headless/input_recorder.h"
#include "shell/kel_game_engine.h"

#ifndef ZV_INSTALLED_DATA_DIR
#define ZV_INSTALLED_DATA_DIR ""
#endif

namespace zv {

namespace {

using Clock = std::chrono::steady_clock;
// One frame at 60 Hz, the pace when the display does not wait for its refresh itself.
constexpr auto kFramePeriod = std::chrono::microseconds(16667);
// While the game has no focus it wakes up this often at most, for nothing but events.
constexpr int kInactiveWaitMs = 500;

// The message a crash prints before the process ends, naming the recording. Built once, so
// the signal handler only writes it.
std::string& CrashNote() {
  static std::string note;
  return note;
}

void OnCrash(int signal) {
  const std::string& note = CrashNote();
  if (!note.empty()) (void)!::write(2, note.data(), note.size());
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// A crash of a recorded run points to the recording.
void WatchForCrash(const std::filesystem::path& recording) {
  CrashNote() = "zorvane: crashed; the input of this run is recorded in " + recording.string() +
                ": attach it to the bug report\n";
  for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) std::signal(signal, OnCrash);
}

}  // namespace

void RunMainLoop(TKelGameEngine& game) {
  platform::TInputEvent event;
  auto nextFrame = Clock::now();
  while (!game.Closing) {
    if (!game.Active) {
      if (game.Display->WaitEvent(event, kInactiveWaitMs)) game.HandleEvent(event);
      nextFrame = Clock::now();
      continue;
    }
    while (!game.Closing && game.Display->PollEvent(event)) game.HandleEvent(event);
    if (game.Closing || !game.Active) continue;
    game.AppIdle();
    // Pace: wait for events until the next frame is due (a vsync'd present has used most of
    // the time already).
    nextFrame += kFramePeriod;
    auto now = Clock::now();
    if (now > nextFrame + kFramePeriod) nextFrame = now;  // fell behind: do not race to catch up
    while (!game.Closing && now < nextFrame) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - now).count();
      if (game.Display->WaitEvent(event, static_cast<int>(std::max<int64_t>(left, 1)))) game.HandleEvent(event);
      now = Clock::now();
    }
  }
}

int RunGame(const TCommandLine& cl, std::vector<TScreenExtensionFactory> extensions) {
  TGameFolders folders;
  const auto programFolder = ExecutableFolder();
  folders.Data = FindDataFolder(programFolder, ZV_INSTALLED_DATA_DIR);
  folders.User = FindUserFolder(cl.DataDir, [](const char* name) { return std::getenv(name); });
  if (folders.User.empty()) {
    std::cerr << "zorvane: no folder for your files: set HOME or XDG_DATA_HOME, or use --data-dir DIR\n";
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(folders.User, ec);
  if (ec) {
    std::cerr << "zorvane: cannot make the folder " << folders.User.string() << ": " << ec.message() << "\n";
    return 1;
  }

  platform::TSystemClock systemClock;
  platform::TVirtualClock virtualClock;
  platform::TClock& clock = cl.Headless ? static_cast<platform::TClock&>(virtualClock) : systemClock;

  TDisplayFactory makeDisplay;
  if (cl.Headless) {
    makeDisplay = [](const platform::TDisplayOptions& o, std::string*) -> std::unique_ptr<platform::Display> {
      return std::make_unique<platform::HeadlessDisplay>(o);
    };
  } else {
    platform::RequestVsync(true);
    makeDisplay = [](const platform::TDisplayOptions& o, std::string* error) {
      return platform::CreateWindowDisplay(o, error);
    };
  }

  SetKelLogFolder(folders.User);
  KelLog().Tick = [&clock] { return clock.Tick(); };
  KelLog().StartTick = clock.Tick();

  // The script is read before anything starts, so that a broken one costs no start-up.
  THeadlessScript script;
  if (cl.Headless) {
    std::string error;
    if (!LoadHeadlessScript(cl.Script, script, error)) {
      std::cerr << "zorvane: " << error << "\n";
      return 2;
    }
  }

  TKelGameEngine game(folders, clock, makeDisplay);
  game.Headless = cl.Headless;
  game.ScreenExtensions = std::move(extensions);
  game.Seed = cl.Seed ? cl.Seed : script.Seed;
  if (cl.Headless && !game.Seed) game.Seed = 0;  // scripted runs repeat exactly
  // A recorded run needs its seed written down: one from the clock is chosen here.
  if (!cl.Record.empty() && !game.Seed)
    game.Seed = static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  TInputRecorder recorder;
  if (!cl.Record.empty()) {
    std::string error;
    if (!recorder.Open(cl.Record, *game.Seed, clock.Tick(), error)) {
      std::cerr << "zorvane: cannot record: " << error << "\n";
      return 1;
    }
    game.Recorder = &recorder;
    WatchForCrash(cl.Record);
    std::cerr << "zorvane: recording this run's input in " << cl.Record.string() << "\n";
  }
  KelLog().ShowMessage = [&game](const std::string& text) { game.AppException(text); };

  // A failure that leaves nothing to play with ends the run with a message for the player.
  const auto fatal = [&](const std::string& message) {
    game.WriteLog(message);
    if (cl.Headless || !platform::ShowErrorBox(kProductName, message)) std::cerr << "zorvane: " << message << "\n";
    KelLog().ShowMessage = nullptr;
  };
  try {
    game.FormCreate();
  } catch (const std::exception& e) {
    fatal(e.what());
    return 1;
  }
  // --windowed and --fullscreen choose this run's mode only; the stored choice stays.
  game.RunFullScreen = cl.FullScreen;

  int exitCode = 0;
  bool started = false;
  try {
    started = game.FormActivate();
  } catch (const std::exception& e) {
    fatal(e.what());
  }
  if (!started) {
    exitCode = 1;
  } else if (cl.Headless) {
    exitCode = RunHeadlessScript(game, virtualClock, script, cl.Shots);
  } else {
    RunMainLoop(game);
  }
  game.FormClose();
  recorder.Close(clock.Tick());
  game.Recorder = nullptr;
  game.FormDestroy();
  KelLog().ShowMessage = nullptr;
  return exitCode;
}

}  // namespace zv
