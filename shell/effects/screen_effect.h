// IScreenEffect: what the effects manager and the frame need of a running particle effect —
// its start time, starting, ticking, whether it has ended, a copy of it, the morph script of
// one of its functions, and a view of its particle systems for drawing. The particle
// effects of the effect library are seen through it; until that library reads effect files,
// the manager keeps its entries with no effect and draws nothing for them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/files/memory_stream.h"
#include "fx/particle_look.h"

namespace zv {

// One particle as it is drawn: position relative to the effect's origin, alpha 0..1,
// colour channels 0..255, fade 0..1 (0: no tint) and frame number, as the effect library's
// particles keep it.
using TParticleView = TParticleLook;

// Drawing kinds of a particle system.
enum TParticleDrawKind : int32_t {
  kParticleNormal = 0,
  kParticleAdditive = 1,
  kParticleShader = 2,
  kParticleNormalToo = 10,  // drawn like 0
};

// One particle system of an effect: its picture (a shader's name for kind 2), drawing kind,
// frame count and frames per line (0: all frames in one row), and its live particles.
struct TParticleSystemView {
  std::string_view Picture;
  int32_t DrawKind = kParticleNormal;
  int32_t FrameCount = 1;
  int32_t FramePerLine = 0;
  std::span<const TParticleView> Particles;
};

class IScreenEffect {
public:
  virtual ~IScreenEffect() = default;

  virtual int32_t StartTime() const = 0;
  virtual void SetStartTime(int32_t tick) = 0;
  virtual void Start() = 0;
  virtual void Tick(int32_t now) = 0;
  // The effect has run its course.
  virtual bool Ended() const = 0;
  // How long the effect runs, in milliseconds; 0 when it does not say.
  virtual int32_t LifeTime() const { return 0; }
  // Moves the effect's clock on by `ms`: after a pause it goes on from where it stood instead
  // of jumping ahead by the time it was frozen.
  virtual void ShiftClock(int32_t ms) = 0;
  // A copy (a template effect is copied for each use).
  virtual std::unique_ptr<IScreenEffect> Clone() const = 0;
  // Gives a morph script to the effect's function of that name; false when it has none.
  virtual bool SetFunctionScript(std::string_view function, std::string_view script) = 0;
  // Calls the visitor for each particle system in drawing order.
  virtual void ForEachSystem(const std::function<void(const TParticleSystemView&)>& visit) const = 0;
};

// Reads an effect file's bytes into an effect; throws on a broken file.
using TScreenEffectLoader =
    std::function<std::unique_ptr<IScreenEffect>(const TMemoryStream& bytes, const std::string& fileName)>;

}  // namespace zv
