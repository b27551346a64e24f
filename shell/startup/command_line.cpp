// Reading the command line of zorvane.
#include "shell/startup/command_line.h"

#include <charconv>

namespace zv {

const char* UsageText() {
  return "Usage: zorvane [--windowed | --fullscreen] [--data-dir DIR] [--seed N]\n"
         "               [--headless --script FILE [--shots DIR]] [--record FILE]\n"
         "               [--version] [--help]\n"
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
         "                      (docs/headless-scripts.md describes the commands)\n"
         "  --shots DIR         save the script's screenshots as PNG files in DIR\n"
         "  --record FILE       write this run's input and seed to FILE as a headless script\n"
         "                      that plays the same game again (attach it to a bug report)\n"
         "  --version           print the version and exit\n"
         "  --help              print this text and exit\n";
}

// out is reset first so nothing from an earlier call survives. Parsing stops at the first error,
// leaving one message in error and out partly filled.
bool ParseCommandLine(std::span<const std::string> args, TCommandLine& out, std::string& error) {
  out = TCommandLine{};
  // The two display flags stay local so that their conflict is checked only after every argument,
  // and FullScreen keeps its default when neither is given.
  bool windowed = false;
  bool fullScreen = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Options with a value take the next argument.
    auto value = [&](std::string& v) {
      // A value that is missing at the end or empty is an error; anything else is taken as it
      // stands, so "--data-dir --seed" sets DataDir to "--seed".
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + a + " needs a value";
        return false;
      }
      // The pre-increment steps past the value, so the loop does not read it again as an option.
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.Help = true;
    } else if (a == "--version") {
      out.Version = true;
    } else if (a == "--windowed") {
      windowed = true;
    } else if (a == "--fullscreen") {
      fullScreen = true;
    } else if (a == "--headless") {
      out.Headless = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      out.DataDir = v;
    } else if (a == "--script") {
      if (!value(v)) return false;
      out.Script = v;
    } else if (a == "--record") {
      if (!value(v)) return false;
      out.Record = v;
    } else if (a == "--shots") {
      if (!value(v)) return false;
      out.Shots = v;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      uint32_t seed = 0;
      // from_chars into uint32_t rejects a sign, leading spaces and overflow: "4294967296" is out
      // of range, and "12x" stops at x, so end falls short and the check fails.
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (ec != std::errc() || end != v.data() + v.size()) {
        error = "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
        return false;
      }
      out.Seed = seed;
    } else {
      error = "unknown option \"" + a + "\" (see zorvane --help)";
      return false;
    }
  }
  // Help and version return before the checks below, so "--help --windowed --fullscreen" succeeds.
  if (out.Help || out.Version) return true;
  if (windowed && fullScreen) {
    error = "choose one of --windowed and --fullscreen";
    return false;
  }
  // FullScreen is set only when a display flag was given: "--windowed" alone sets it false.
  if (windowed || fullScreen) out.FullScreen = fullScreen;
  // Headless mode needs a script, and a script or shots need headless mode, so --shots implies
  // --script; --record has no such condition.
  if (out.Headless && out.Script.empty()) {
    error = "--headless needs --script FILE";
    return false;
  }
  if (!out.Headless && !out.Script.empty()) {
    error = "--script runs only with --headless";
    return false;
  }
  if (!out.Headless && !out.Shots.empty()) {
    error = "--shots runs only with --headless --script";
    return false;
  }
  return true;
}

}  // namespace zv
