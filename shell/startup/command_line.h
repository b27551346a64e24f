// The command line of zorvane:
//   zorvane [--windowed | --fullscreen] [--data-dir DIR] [--seed N]
//           [--headless --script FILE [--shots DIR]] [--record FILE] [--version] [--help]
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace zv {

struct TCommandLine {
  bool Help = false;
  bool Version = false;
  std::optional<bool> FullScreen;  // --windowed / --fullscreen; none: the option decides
  std::filesystem::path DataDir;   // --data-dir: the user folder; empty: the default
  std::optional<uint32_t> Seed;    // --seed
  bool Headless = false;
  std::filesystem::path Script;  // --script
  std::filesystem::path Shots;   // --shots; empty: the current folder
  std::filesystem::path Record;  // --record: write the run's input as a headless script
};

// Reads the arguments after the program name. False with a one-line reason for an unknown
// option, a missing or bad value, both --windowed and --fullscreen, --headless without
// --script or --script without --headless.
bool ParseCommandLine(std::span<const std::string> args, TCommandLine& out, std::string& error);

// The text of --help.
const char* UsageText();

}  // namespace zv
