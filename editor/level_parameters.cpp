// Slider units of the level's parameters.
#include "editor/level_parameters.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// The level keeps DropSection and TimerLose as 16-bit milliseconds, so a slider's seconds are
// capped at this value.
constexpr int32_t kMaxTimerMs = 65535;  // TimerLose and DropSection are 16-bit

// Converts seconds to milliseconds in 64 bits, then holds the result to 0..65535: 70 s gives 65535
// and -3 s gives 0.
uint16_t TimerFromSeconds(int32_t seconds) {
  return static_cast<uint16_t>(std::clamp<int64_t>(int64_t{seconds} * 1000, 0, kMaxTimerMs));
}

// Rounds to the nearest whole percent: a chance of 0.256 gives 26.
int32_t Percent(double chance) { return static_cast<int32_t>(std::lround(chance * 100.0)); }

}  // namespace

TParameterPositions ParameterPositions(const TLevel& level) {
  TParameterPositions p{};
  p[kParamStackSpeed] = level.TrackSpeed;
  // Whole seconds, truncated: 2500 ms shows as 2.
  p[kParamTimeNextCrystall] = level.AddFishka / 1000;
  p[kParamTimeDropPlace] = level.DropSection / 1000;
  p[kParamTimeRedLine] = level.TimerLose / 1000;
  p[kParamProbBonus] = Percent(level.TimeBonusFishka);
  p[kParamProbShadow] = Percent(level.TimeShadowFishka);
  return p;
}

void ApplyParameterPositions(TLevel& level, const TParameterPositions& p) {
  level.TrackSpeed = p[kParamStackSpeed];
  level.AddFishka = static_cast<int32_t>(std::clamp<int64_t>(int64_t{p[kParamTimeNextCrystall]} * 1000, 0, INT32_MAX));
  level.DropSection = TimerFromSeconds(p[kParamTimeDropPlace]);
  level.TimerLose = TimerFromSeconds(p[kParamTimeRedLine]);
  // Positions outside 0..100 are held to that range first, so 150 gives 1.0.
  level.TimeBonusFishka = std::clamp(p[kParamProbBonus], 0, 100) / 100.0;
  level.TimeShadowFishka = std::clamp(p[kParamProbShadow], 0, 100) / 100.0;
}

}  // namespace zv
