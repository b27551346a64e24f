/*
 * Measures a level with the harness bot. It plays one check game on seed 1 with default
 * TBotLimits, then one game per seed from 1 to Seeds at the steady pace taken from the settings.
 * The results are summed into a TLevelMeasure as medians, with the largest fullest tray also kept.
 */
#include "tools/levelstats/level_measure.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "game/play/harness/play_bot.h"
#include "game/play/harness/play_harness.h"

namespace zv::levelstats {

namespace {

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // With an even count the two middle values are averaged: {0.2, 0.4, 0.6, 0.8} gives 0.5. An
  // empty list gives 0, which is how WinSecondsMedian reads when nothing was won.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

TBotResult Play(const TGeometry& geometry, const TLevel& level, uint64_t seed,
                const TBotLimits& limits) {
  // A fresh harness for every game, so no state carries over from one seed to the next.
  auto h = std::make_unique<TPlayHarness>(geometry, seed);
  h->SetLevel(level);
  return PlayWithBot(*h, limits);
}

}  // namespace

TLevelMeasure MeasureLevel(const TGeometry& geometry, const TLevel& level,
                           const TMeasureSettings& settings) {
  TLevelMeasure m;
  const TBotResult check = Play(geometry, level, 1, TBotLimits{});
  m.CheckPassed = check.Won;
  m.CheckReason = check.Reason;

  TBotLimits steady;
  // Clamped to at least 1 ms.
  steady.ThinkMs = std::max(settings.PaceMs, 1);
  steady.MovesPerThink = 1;
  steady.MaxGameMs = settings.MaxGameMs;
  steady.StepMs = settings.StepMs;
  std::vector<double> trays, means, wins;
  for (int32_t seed = 1; seed <= settings.Seeds; ++seed) {
    const TBotResult r = Play(geometry, level, static_cast<uint64_t>(seed), steady);
    ++m.Seeds;
    trays.push_back(r.FullestTray);
    means.push_back(r.MeanTray);
    m.TrayMax = std::max(m.TrayMax, r.FullestTray);
    if (r.Won) {
      ++m.Wins;
      wins.push_back(r.GameMs / 1000.0);
    }
  }
  m.TrayMedian = Median(trays);
  // The median over the seeds of each game's mean tray share.
  m.TrayMean = Median(means);
  m.WinSecondsMedian = Median(wins);
  return m;
}

}  // namespace zv::levelstats
