// zorvane: reads the command line and starts the game.
#include <cstring>
#include <iostream>
#include <string>

namespace {

const char* kUsage =
    "Usage: zorvane [--windowed | --fullscreen] [--data-dir DIR] [--seed N]\n"
    "               [--headless --script FILE [--shots DIR]] [--version] [--help]\n"
    "\n"
    "Zorvane, a puzzle game: put the pieces from the conveyor tray onto the board\n"
    "so that their frags cover every zone.\n"
    "\n"
    "  --windowed          play in a window\n"
    "  --fullscreen        play on the whole screen\n"
    "  --data-dir DIR      keep options, players, scores and logs in DIR\n"
    "                      (default: $XDG_DATA_HOME/zorvane, else ~/.local/share/zorvane)\n"
    "  --seed N            make the random choices repeatable\n"
    "  --headless          run without a window (needs --script)\n"
    "  --script FILE       feed the input script FILE; exit 0 when every expectation held\n"
    "  --shots DIR         save the script's screenshots as PNG files in DIR\n"
    "  --version           print the version and exit\n"
    "  --help              print this text and exit\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << kUsage;
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "zorvane " << ZV_VERSION << "\n";
      return 0;
    }
  }
  std::cout << "The game itself is not built yet; this build has its libraries and tools.\n\n"
            << kUsage;
  return 0;
}
