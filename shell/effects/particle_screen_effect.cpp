// Running the effect library's particle effects on the screen.
#include "shell/effects/particle_screen_effect.h"

#include "core/kel_exception.h"
#include "fx/piecewise_func.h"

namespace zv {

// Converts the screen's start time to the effect's clock by taking off the time spent frozen, so
// 5000 with 1200 ms frozen starts the effect at 3800; then Init makes the initial particles and
// Update ticks once at that time.
void TParticleScreenEffect::Start() {
  const int64_t start = static_cast<int64_t>(startTime_) - clockShift_;
  effect_->Start(start);
  effect_->Init();
  effect_->Update(start);
}

std::unique_ptr<IScreenEffect> TParticleScreenEffect::Clone() const {
  // The copy gets its own seed, drawn from this effect's generator, and Assign copies the rest; a
  // failed Assign gives no clone.
  auto copy = std::make_unique<TKelParticleEffect>(effect_->Random.NextRaw());
  if (!copy->Assign(effect_)) return nullptr;
  auto screen = std::make_unique<TParticleScreenEffect>(std::move(copy));
  // Copying both the start time and the shift keeps the clone on the same clock as its template.
  screen->startTime_ = startTime_;
  screen->clockShift_ = clockShift_;
  return screen;
}

bool TParticleScreenEffect::SetFunctionScript(std::string_view function, std::string_view script) {
  // Only a piecewise function accepts a script; a function of another kind counts as missing.
  auto* path = dynamic_cast<TKelPiecewiseFunc*>(effect_->FunctionByName(function));
  if (path == nullptr) return false;
  try {
    path->SetScript(script);
  } catch (const TKelException&) {
    return false;
  }
  return true;
}

void TParticleScreenEffect::ForEachSystem(const std::function<void(const TParticleSystemView&)>& visit) const {
  for (int32_t i = 0; i < effect_->SystemCount(); ++i) {
    const TKelParticleSystem* system = effect_->System(i);
    if (system == nullptr) continue;
    views_.resize(system->Particles.size());
    int32_t framePerLine = 0;
    // FramePerLine comes from the first particle's value of the template's parameter; it stays 0
    // without a template, that parameter or any particles.
    const int32_t framePerLineParam = system->Template != nullptr ? system->Template->ParamIndex("FramePerLine") : -1;
    for (size_t k = 0; k < system->Particles.size(); ++k) {
      const TKelParticle& p = *system->Particles[k];
      views_[k] = p.Look;
      if (k == 0 && framePerLineParam >= 0)
        framePerLine = static_cast<int32_t>(p.Values[static_cast<size_t>(framePerLineParam)].Value[0]);
    }
    TParticleSystemView view;
    view.Picture = system->Resource;
    view.DrawKind = system->OutputMode;
    view.FrameCount = system->FrameCount;
    view.FramePerLine = framePerLine;
    view.Particles = views_;
    visit(view);
  }
}

TScreenEffectLoader MakeParticleEffectLoader(uint64_t seed) {
  // Every effect this loader makes draws its seed from this one shared generator, so the order of
  // loads fixes each effect's seed.
  auto random = std::make_shared<TRandom>(seed);
  return [random](const TMemoryStream& bytes, const std::string& fileName) -> std::unique_ptr<IScreenEffect> {
    auto effect = std::make_unique<TKelParticleEffect>(random->NextRaw());
    effect->SetName(fileName);
    // The given stream is const, so its bytes are copied into a stream that LoadFromStream can
    // take.
    TMemoryStream copy(std::vector<uint8_t>(bytes.Data(), bytes.Data() + bytes.Size()));
    effect->LoadFromStream(&copy);
    return std::make_unique<TParticleScreenEffect>(std::move(effect));
  };
}

}  // namespace zv
