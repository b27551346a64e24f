// Running the game from its command line: the folders, the logs, the game form, the display
// (window or headless), the main loop paced to the display and the shutdown. Returns the
// process exit code.
#pragma once

#include <vector>

#include "shell/startup/command_line.h"
#include "shell/screens/screen_extension.h"

namespace zv {

class TKelGameEngine;

// Runs the game; `extensions` are the parts above the shell (the editors) that it offers.
int RunGame(const TCommandLine& commandLine, std::vector<TScreenExtensionFactory> extensions = {});

// The main loop on a window: every pending event, then one frame, paced to the display's
// refresh or to 60 frames a second; while the game has no focus it only waits for events.
// Ends when the window is closed.
void RunMainLoop(TKelGameEngine& game);

}  // namespace zv
