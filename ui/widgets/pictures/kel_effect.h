// TKelEffect: a particle effect placed on a form. It loads its effect file from the
// interface archive (or from disk), starts it a set time after its form is shown (optionally
// only once another effect widget's effect has ended), ticks it with the form, and starts it
// again a pause after its lifetime when ReStartTime is not negative. Hiding the form stops it,
// so the next showing plays the whole sequence again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/engine/kel_interface_object.h"

namespace zv {

class TKelParticleEffect;

class TKelEffect : public TKelInterfaceObject {
public:
  ZV_KEL_CLASS_INFO
  TKelEffect();
  ~TKelEffect() override;

  // Published. Alpha, Color and ColTr are stored and copied; drawing does not use them.
  uint8_t Alpha = 255;
  int32_t Color = 0;
  uint8_t ColTr = 0;
  int32_t PauseBeforeStart = 0;  // ms after the form's StartTime
  int32_t ReStartTime = -1;      // ms after the lifetime; negative: never again
  const std::string& PrevEffectName() const { return prevEffectName_; }
  void SetPrevEffectName(const std::string& name);
  const std::string& LoadEffect() const { return loadEffect_; }
  void SetLoadEffect(const std::string& name);

  // Unpublished.
  std::unique_ptr<TKelParticleEffect> Effect;
  TKelEffect* PrevEffect = nullptr;  // not owned
  bool Started = false;
  uint32_t StartedAt = 0;
  int32_t EffectLifetime = 0;
  std::string EffectFileName;
  bool FromFolder = false;

  void EffectTick(uint32_t time);
  void StartEffect(uint32_t time);
  void StopEffect() override;
  void Tick(uint32_t time, bool inTopForm) override;
  // The widget's picture, then every particle picture of its effect.
  std::string GetPictures() const override;
  void Draw() override;
  // The settings and the names (not resolved or loaded).
  void Assign(const TKelObject& source) override;

private:
  void LoadFromFolder(const std::string& name);
  void LoadFromDisk(const std::string& fileName);
  void LoadAgain();
  // The effect of a load waits, started at 0, to be started for real.
  void Loaded(std::unique_ptr<TKelParticleEffect> effect, const std::string& name, bool fromFolder);

  std::string prevEffectName_;
  std::string loadEffect_;
};

}  // namespace zv
