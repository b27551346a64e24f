// zorvane: reads the command line and starts the game with its level editor.
#include <iostream>
#include <string>
#include <vector>

#include "shell/startup/command_line.h"
#include "shell/game_run.h"
#include "editor/level_editor.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  zv::TCommandLine commandLine;
  std::string error;
  // A command line that cannot be parsed prints its reason on standard error and ends with 2,
  // before any game is started.
  if (!zv::ParseCommandLine(args, commandLine, error)) {
    std::cerr << "zorvane: " << error << "\n";
    return 2;
  }
  // Help is checked before version, so a command line asking for both prints only the usage text.
  if (commandLine.Help) {
    std::cout << zv::UsageText();
    return 0;
  }
  if (commandLine.Version) {
    std::cout << "zorvane " << ZV_VERSION << "\n";
    return 0;
  }
  // The game's own exit code becomes the program's, and the level editor's maker is handed to the
  // game run.
  return zv::RunGame(commandLine, {zv::MakeLevelEditor});
}
