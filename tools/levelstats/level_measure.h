// Measuring a level: the rules' bot plays it over many seeds at a steady player's pace (one
// move per pace, never several at once), and the games are summed up as the win rate, how
// full the tray got at its fullest and how long a win took. The same level is also put to
// "zorvane-tool level check" (the quick bot on seed 1, within the level's own limits).
#pragma once

#include <cstdint>
#include <string>

#include "game/geometry/geometry_tables.h"
#include "game/levels/level_model.h"

namespace zv::levelstats {

struct TMeasureSettings {
  int32_t Seeds = 20;
  int32_t PaceMs = 1700;                 // time between two moves of the measuring bot
  int32_t MaxGameMs = 20 * 60 * 1000;    // a level longer than this is no fun to play
  int32_t StepMs = 100;                  // the game's clock steps (a player's reaction is slower)
};

struct TLevelMeasure {
  int32_t Seeds = 0;
  int32_t Wins = 0;
  double TrayMedian = 0;  // the fullest point of the tray (share 0..1), median over the seeds
  double TrayMax = 0;     // ... and the largest over the seeds
  double TrayMean = 0;    // the tray's share over the game's time, median over the seeds
  double WinSecondsMedian = 0;  // game time of a win, median over the won seeds (0: none won)
  bool CheckPassed = false;     // what "zorvane-tool level check" says
  std::string CheckReason;
};

// Plays the level once per seed (seeds 1..Seeds) and once for the check.
TLevelMeasure MeasureLevel(const TGeometry& geometry, const TLevel& level,
                           const TMeasureSettings& settings);

}  // namespace zv::levelstats
