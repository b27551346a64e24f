// The level's parameters as the parameters dialog shows them: each slider's position in its
// unit (the tray speed as it is, the three times in seconds, the two chances in percent) and
// back into the level. Times above what the level's 16-bit timers hold are kept at 65535 ms.
#pragma once

#include <array>
#include <cstdint>

#include "game/levels/level_model.h"

namespace zv {

enum TLevelParameter : size_t {
  kParamStackSpeed,        // TrackSpeed, pixels per second
  kParamTimeNextCrystall,  // AddFishka, seconds
  kParamTimeDropPlace,     // DropSection, seconds
  kParamTimeRedLine,       // TimerLose, seconds
  kParamProbBonus,         // TimeBonusFishka, percent
  kParamProbShadow,        // TimeShadowFishka, percent (Classic only)
  kLevelParameterCount
};

// The names of the sliders and their count labels: "WEditorParameters_S" + name and
// "WEditorParameters_L" + name + "Count".
inline constexpr std::array<const char*, kLevelParameterCount> kLevelParameterNames{
    "StackSpeed", "TimeNextCrystall", "TimeDropPlace", "TimeRedLine", "ProbBonus", "ProbShadow"};

using TParameterPositions = std::array<int32_t, kLevelParameterCount>;

TParameterPositions ParameterPositions(const TLevel& level);
// Reads the positions back: the times × 1000, the chances ÷ 100.
void ApplyParameterPositions(TLevel& level, const TParameterPositions& positions);

}  // namespace zv
