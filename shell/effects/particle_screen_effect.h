// The particle effects of the effect library as the effects manager sees them: an
// IScreenEffect over a TKelParticleEffect, and the loader that reads effect files into them.
#pragma once

#include <memory>
#include <vector>

#include "core/random.h"
#include "fx/particle_effect.h"
#include "shell/effects/screen_effect.h"

namespace zv {

class TParticleScreenEffect : public IScreenEffect {
public:
  explicit TParticleScreenEffect(std::unique_ptr<TKelParticleEffect> effect)
      : owned_(std::move(effect)), effect_(owned_.get()), startTime_(static_cast<int32_t>(effect_->StartTime)) {}
  // A view of an effect someone else owns and runs (an interface effect widget's), for
  // drawing it.
  explicit TParticleScreenEffect(TKelParticleEffect& effect)
      : effect_(&effect), startTime_(static_cast<int32_t>(effect.StartTime)) {}

  int32_t StartTime() const override { return startTime_; }
  void SetStartTime(int32_t tick) override { startTime_ = tick; }
  // Starts the effect at its start time, creates its initial particles and ticks it once.
  void Start() override;
  void Tick(int32_t now) override { effect_->Update(static_cast<int64_t>(now) - clockShift_); }
  void ShiftClock(int32_t ms) override {
    clockShift_ += ms;
    startTime_ += ms;
  }
  bool Ended() const override { return effect_->Finished; }
  int32_t LifeTime() const override { return effect_->LifetimeSet ? effect_->Lifetime : 0; }
  std::unique_ptr<IScreenEffect> Clone() const override;
  // Gives the script to the piecewise function of that name; false when there is none or
  // the script is broken (the function then keeps its path).
  bool SetFunctionScript(std::string_view function, std::string_view script) override;
  void ForEachSystem(const std::function<void(const TParticleSystemView&)>& visit) const override;

  TKelParticleEffect& Effect() { return *effect_; }

private:
  std::unique_ptr<TKelParticleEffect> owned_;
  TKelParticleEffect* effect_;
  int32_t startTime_ = 0;  // on the screen's clock
  int64_t clockShift_ = 0;  // the screen's clock minus the effect's (time spent frozen)
  mutable std::vector<TParticleView> views_;  // one system's particles while it is visited
};

// The loader of the effects manager: reads an effect file into a particle effect whose
// random ranges come from a generator seeded once from `seed` (so a run with --seed
// repeats its effects). A broken file raises the effect library's message.
TScreenEffectLoader MakeParticleEffectLoader(uint64_t seed);

}  // namespace zv
