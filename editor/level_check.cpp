// The bot's check of the level being edited.
#include "editor/level_check.h"

#include <algorithm>

namespace zv {

TLevelCheck::TLevelCheck(const TGeometry& geometry, const TLevel& level, uint64_t seed)
    : harness_(std::make_unique<TPlayHarness>(geometry, seed)) {
  harness_->SetLevel(level);
  TBotLimits limits;
  limits.MaxGameMs = kCheckGiveUpMs;
  run_ = std::make_unique<TBotRun>(*harness_, limits);
}

bool TLevelCheck::Step() { return run_->Step(kCheckStepMs); }

int32_t TLevelCheck::Progress() const {
  if (Done()) return 100;
  const TLevel& level = harness_->Level;
  int32_t covered = 0;
  for (int32_t owner : level.FragOwner)
    if (owner >= 0) ++covered;
  // Example: 30 of 120 frags owned gives 25, and 600000 ms of the 1200000 allowed gives 50, so
  // progress is 50. It stays at 99 or below until Done.
  const int32_t byFrags = level.FragOwner.empty() ? 0 : covered * 100 / static_cast<int32_t>(level.FragOwner.size());
  // Game time is widened to 64 bits before multiplying by 100.
  const int32_t byTime = static_cast<int32_t>(int64_t{run_->Result().GameMs} * 100 / kCheckGiveUpMs);
  return std::clamp(std::max(byFrags, byTime), 0, 99);
}

}  // namespace zv
