// The soak run of the headless scripts, "soak LEVELS SEED": the bot plays LEVELS levels of
// both campaigns one after the other through the screens, with random input mixed in (clicks
// anywhere, the wheel, keys, the game menu and back, a focus loss, a switch between the
// Classic and the Stacker campaign at the title). It answers every screen as a player would
// (Continue, Play, OK, Resume), and every 10 levels prints the surface store's size and the
// process's resident memory, which must stay flat after the first levels.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace zv {

class TKelGameEngine;

// What the soak does with the window's input, through the script runner.
struct TSoakHands {
  std::function<void(int x, int y)> Move;
  std::function<void(int x, int y, int button)> Click;
  std::function<void(int notches)> Wheel;
  std::function<void(int virtualKey)> Key;  // down and up
  std::function<void(bool gained)> Focus;
  std::function<void(const std::string& utf8)> Type;  // text typed at the focused widget
  std::function<void(int ms)> Wait;
  // Plays the level in play as the bot for up to ms of game time.
  std::function<void(int ms)> Bot;
};

struct TSoakResult {
  int Levels = 0;  // levels ended (won, lost or failed)
  int Won = 0;
  std::string Failure;  // why the soak stopped early ("" when it played them all)
};

TSoakResult RunSoak(TKelGameEngine& game, const TSoakHands& hands, int levels, uint32_t seed,
                    std::ostream& report);

// The campaign run of the headless scripts, "campaign classic|stacker": the bot plays the
// campaign from its first level (a new game) to the game-complete dialog, answering every
// screen as a player would and playing a lost level again, without random input. Reports a
// line per episode change and the totals; Failure is set when it got stuck, the game closed
// or more than `maxLevels` levels were played.
struct TCampaignRunResult {
  int Levels = 0;  // levels played, bonus levels and lost ones included
  int Won = 0;
  int Lost = 0;
  bool Complete = false;  // the game-complete dialog showed
  std::string Failure;
};

TCampaignRunResult RunCampaign(TKelGameEngine& game, const TSoakHands& hands, bool stacker, int maxLevels,
                               std::ostream& report);

// Resident memory of this process in kilobytes (0 when unknown).
long ResidentKilobytes();

}  // namespace zv
