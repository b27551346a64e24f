// Particle templates and particles. A template lists the parameters of one kind of
// particle (Position, Alpha, Color, ColorValue, Frame, Size and any others a file adds),
// each driven by a morph of the effect or left at its default, optionally with a range
// outside of which the particle dies, and with init morphs that adjust morph settings for
// every new particle. A particle keeps its own values, updated from the morphs every tick.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fx/kel_base_object.h"
#include "fx/morph.h"
#include "fx/particle_look.h"
#include "fx/plain_morph.h"

namespace zv {

class TKelXMLTag;

// Indexes of the parameters every template has.
enum TParticleParam : int32_t {
  kParamPosition = 0,
  kParamAlpha = 1,
  kParamColor = 2,
  kParamColorValue = 3,
  kParamFrame = 4,
  kParamSize = 5,
  kStandardParamCount = 6,
};

// The settings an init morph applies to one morph of a new particle.
struct TMorphInit {
  int32_t TreeIndex = -1;  // 0: the parameter's morph; k >= 1: its child k - 1
  std::shared_ptr<TKelMorph> Private;  // TreeIndex -1: a private copy of a library morph
  std::vector<TMorphSetting> Settings;
};

struct TKelParticleParamType {
  std::string Name;
  int32_t Dim = 1;
  int32_t Morph = -1;  // index in the effect's morph library
  bool ClonedMorph = false;
  std::vector<TMorphInit> InitMorphs;
  bool Live = false;
  TVect LiveMin{0, 0, 0};
  TVect LiveMax{0, 0, 0};
  TVect Default{0, 0, 0};
};

class TKelParticleTemplate : public TKelBaseObject {
public:
  TKelParticleTemplate();

  std::vector<TKelParticleParamType> Params;
  TKelMorphLib* Morphs = nullptr;  // the effect's library; not owned

  // Index of a parameter by name ignoring case, or -1.
  int32_t ParamIndex(std::string_view name) const;
  // What one particle costs to make and to update, in morph functions and settings
  // evaluated (at least 1): systems make fewer particles of a costly template.
  int32_t Weight() const;
  // Reads one <Parameter> element (messages "[TKelParticleTemplate.AddParamTypeByTag]: ...").
  void AddParamTypeByTag(const TKelXMLTag& tag);

  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TKelParticleTemplate>(); }

private:
  void ReadInitMorphs(TKelParticleParamType& param, const TKelXMLTag& tag);
};

class TKelParticleTemplateLib : public TKelStaticCollection {
public:
  TKelParticleTemplateLib() : TKelStaticCollection("TKelParticleTemplateLib") {}
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TKelParticleTemplateLib>(); }
  TKelParticleTemplate* Template(int32_t index) const { return static_cast<TKelParticleTemplate*>(Get(index)); }
};

// The values of the shared morphs already worked out during one pass over a system's
// particles. A shared morph whose value depends on time alone (it has no child morphs, whose
// settings could change functions other morphs share) gives every particle that asks at the
// same morph time the same value: the particles of one throw, born together, ask for it once.
struct TSharedMorphMemo {
  struct TEntry {
    bool Valid = false;
    int64_t MorphTime = 0;
    TVect Value{0, 0, 0};
  };
  std::vector<TEntry> ByParam;  // one per template parameter; empty: nothing is kept

  // Starts a pass over particles of `templ`: values are kept only when every morph the
  // template names has no child morphs.
  void Begin(const TKelParticleTemplate& templ);
};

// One living particle. Not a library object: systems own them in plain lists.
class TKelParticle {
public:
  struct TValue {
    TKelMorph* Morph = nullptr;            // the morph that drives it, or none
    std::unique_ptr<TKelMorph> Owned;      // a cloned morph
    TVect Value{0, 0, 0};
  };

  // What every update reads comes first, in the particle's first 64 bytes, then the copy of
  // its morph: an update of thousands of particles reads a few lines of each, in a row.
  const TKelParticleTemplate* Template = nullptr;
  std::vector<TValue> Values;  // one per template parameter
  // The first cloned morph of time alone, copied into the particle (parameter PlainParam,
  // -1: none): updates work it out from here instead of from the morph's objects.
  int32_t PlainParam = -1;
  int32_t Delay = 0;
  bool Dead = false;
  int32_t Index = 0;  // its number in its system (the name is the template's name + it)
  int64_t BirthTime = 0;
  int64_t CurrentTime = 0;
  TParticleLook Look;  // the values below as of the last update (or the defaults)
  TPlainMorph Plain;

  // Runs `delay` milliseconds ahead along its Position path.
  void SetDelay(int32_t delay);
  // Recomputes the values at `time`; leaving a live range marks it dead. The system's
  // position is added to Position. With a memo, shared morphs' values are reused from the
  // other particles of the same pass.
  void Update(int64_t time, const TVect& origin, TSharedMorphMemo* memo = nullptr);
  int64_t Age() const { return CurrentTime - BirthTime; }

  const TVect& Position() const { return Values[kParamPosition].Value; }
  float Alpha() const { return Values[kParamAlpha].Value[0]; }
  const TVect& Color() const { return Values[kParamColor].Value; }
  float ColorValue() const { return Values[kParamColorValue].Value[0]; }
  int32_t Frame() const;
  const TVect& Size() const { return Values[kParamSize].Value; }

  // Copies the drawn values into Look.
  void RefreshLook();
};

// A new particle of the template born at `time`: cloned morphs copied, started at `time`
// and initialised (their random ranges drawn), init morphs applied.
std::unique_ptr<TKelParticle> CreateParticle(const TKelParticleTemplate& templ, int64_t time);

// CreateParticle in two steps, for making many at once: the particle with its list of values
// (each at the parameter's default), then its morphs at `time`. A system allocates all the
// particles of a throw before any of their morphs, so that the particles lie one after the
// other in memory rather than between their morphs' objects; updates then read them in a row.
std::unique_ptr<TKelParticle> AllocateParticle(const TKelParticleTemplate& templ);
void StartParticle(TKelParticle& particle, int64_t time);

}  // namespace zv
