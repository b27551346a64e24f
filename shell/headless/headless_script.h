// The headless script: one command a line that plays the game without a window. Input
// commands are handled at once, as the event loop would before the next frame; time moves only
// with "wait", which runs one frame per 16 ms of the virtual clock; "shot" saves the screen as
// last presented; "expect" compares a named piece of the game's state with a value. The
// commands are described in docs/headless-scripts.md.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv {

class TKelGameEngine;
namespace platform {
class TVirtualClock;
}

struct TScriptCommand {
  int Line = 0;                    // 1-based line in the script
  std::string Verb;                // lower case
  std::vector<std::string> Args;   // words; a quoted text is one argument without its quotes
};

struct THeadlessScript {
  std::string Name;  // the file name, for messages
  std::vector<TScriptCommand> Commands;
  std::optional<uint32_t> Seed;  // "seed N": the random seed of the run (--seed wins)
};

// Splits a script into commands and checks each verb and its argument count. False with
// "<name>:<line>: <reason>" for the first bad line.
bool ParseHeadlessScript(std::string_view text, const std::string& name, THeadlessScript& out,
                         std::string& error);
bool LoadHeadlessScript(const std::filesystem::path& file, THeadlessScript& out, std::string& error);

// Runs the script on a game whose InitGame has run on the headless display. Prints one line
// per failed expectation and a closing count to standard output. Returns 0 when every
// expectation held, 1 otherwise (also when a command could not be carried out).
int RunHeadlessScript(TKelGameEngine& game, platform::TVirtualClock& clock,
                      const THeadlessScript& script, const std::filesystem::path& shotsFolder);

// Milliseconds of virtual time per frame during "wait".
inline constexpr int kScriptFrameMs = 16;
// Game time the bot of "bot MS" lets pass between its rounds of moves.
inline constexpr int kBotThinkMs = 120;

}  // namespace zv
