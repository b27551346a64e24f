// The editor's check before saving: the bot plays a copy of the level, a little in each
// frame, so that the screen stays alive and shows a progress bar; at the end it says whether
// the bot could win the level and why not.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/levels/level_model.h"
#include "game/play/harness/play_bot.h"
#include "game/play/harness/play_harness.h"

namespace zv {

// Game time the bot plays per frame, and the longest game it plays before giving up.
inline constexpr int32_t kCheckStepMs = 3000;
inline constexpr int32_t kCheckGiveUpMs = 20 * 60 * 1000;

class TLevelCheck {
public:
  TLevelCheck(const TGeometry& geometry, const TLevel& level, uint64_t seed);
  // Plays one frame's share. False once the check is over.
  bool Step();
  bool Done() const { return run_->Done(); }
  bool Won() const { return run_->Result().Won; }
  const TBotResult& Result() const { return run_->Result(); }
  // 0..100: the share of the level's frags covered, or of the time allowed, whichever is
  // further on; 100 when the check is over.
  int32_t Progress() const;

private:
  std::unique_ptr<TPlayHarness> harness_;
  std::unique_ptr<TBotRun> run_;
};

}  // namespace zv
