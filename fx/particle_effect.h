// Particle systems and particle effects. A system creates particles of one template at a
// position: an initial set (optionally staggered along their path), then throws at a fixed
// interval, optionally grouped into emissions, within a maximum count; it ages particles
// and removes dead or expired ones. An effect is what an effect file describes: its own
// libraries of functions, morphs, templates and systems, an optional lifetime and a rule for
// when it is finished.
//
// Counts are capped whatever a file says: a system never holds more than
// kMaxParticlesPerSystem particles (fewer for costly templates, see kMaxWeightPerSystem) and
// an effect never more than kMaxParticlesPerEffect; throws and initial particles beyond the
// caps are not made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/memory_stream.h"
#include "core/random.h"
#include "fx/kel_base_object.h"
#include "fx/morph.h"
#include "fx/morph_func.h"
#include "fx/particle.h"

namespace zv {

class TKelXMLTag;
class TKelParticleEffect;

inline constexpr int32_t kMaxParticlesPerSystem = 10000;
inline constexpr int32_t kMaxParticlesPerEffect = 10000;
// A system holds at most this many units of its template's Weight (morph functions and
// settings per particle), so a template of costly morphs gets fewer particles.
inline constexpr int32_t kMaxWeightPerSystem = 200000;

// How a system's particles are drawn.
enum TParticleOutputMode : int32_t {
  kOutputAlpha = 0,     // alpha blending
  kOutputAdditive = 1,  // added through the scratch buffer
  kOutputShader = 2,    // a shader applied through the scratch buffer
};

class TKelParticleSystem : public TKelBaseObject {
public:
  TKelParticleSystem() : TKelBaseObject("TKelParticleSystem") {}

  TKelParticleEffect* Effect = nullptr;        // not owned
  TKelParticleTemplate* Template = nullptr;    // in the effect's library; not owned
  std::vector<std::unique_ptr<TKelParticle>> Particles;
  TVect Position{0, 0, 0};
  int32_t InitParticles = 0;
  int32_t InitInterval = 0;   // milliseconds
  int32_t InitDivisor = 0;    // "/n": the interval is the Position path's duration div n
  int32_t MinParticles = 0;
  int32_t MaxParticles = INT32_MAX;
  int32_t MaxLifetime = 0;    // milliseconds; 0 = unlimited
  int32_t ThrowInterval = 0;  // milliseconds; 0 = no throws
  int32_t ParticlesPerThrow = 0;
  int32_t EmissionInterval = 0;  // 0: throw continuously
  int32_t ThrowsPerEmission = 0;
  int32_t FrameCount = 0;
  std::string Resource;  // the picture, or a shader's name in output mode 2
  int32_t OutputMode = kOutputAlpha;
  int64_t LastThrow = 0;
  int64_t LastEmissionEnd = 0;
  bool Emitting = false;
  int32_t ThrowsDone = 0;

  int32_t Count() const { return static_cast<int32_t>(Particles.size()); }
  // Reads the child elements of a <ParticleSystem> element.
  void ReadTag(const TKelXMLTag& tag);
  // Creates the initial particles.
  bool Init() override;
  void Tick(int64_t time);
  // Appends `count` particles born now, each `InitInterval` further along its path when
  // staggered; stops at the caps.
  void AddParticles(int32_t count, bool stagger);

  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TKelParticleSystem>(); }

private:
  bool CanThrow() const;
  TSharedMorphMemo memo_;  // reused by every tick
};

class TKelParticleSystemLib : public TKelStaticCollection {
public:
  TKelParticleSystemLib() : TKelStaticCollection("TKelParticleSystemLib") {}
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TKelParticleSystemLib>(); }
  TKelParticleSystem* System(int32_t index) const { return static_cast<TKelParticleSystem*>(Get(index)); }
};

class TKelParticleEffect : public TKelBaseObject {
public:
  // The effect draws its random ranges from its own generator, seeded here.
  explicit TKelParticleEffect(uint64_t seed = 0);

  int64_t StartTime = 0;
  int64_t CurrentTime = 0;
  int32_t ParticleCount = 0;
  int32_t Lifetime = 0;  // milliseconds
  bool LifetimeSet = false;
  int32_t MinParticles = 0;
  bool MinParticlesSet = false;
  bool Finished = false;
  TKelMorphFuncLib Functions;
  TKelMorphLib Morphs;
  TKelParticleTemplateLib Templates;
  TKelParticleSystemLib Systems;
  TRandom Random;

  // A missing file raises "[TKelParticleEffect.LoadFromFile]: Invalid effect ... XML file
  // name ..."; a missing or empty stream "[TKelParticleEffect.LoadFromStream]: Invalid
  // effect ... XML stream". Reading errors raise the messages of the parts read.
  void LoadFromFile(const std::filesystem::path& fileName);
  void LoadFromStream(TMemoryStream* stream);
  void AnalyzeXML(const TKelXMLTag& document);

  void Start(int64_t time);
  bool Init() override;
  void Update(int64_t time);
  int64_t Elapsed() const { return CurrentTime - StartTime; }

  int32_t SystemCount() const { return Systems.Count(); }
  TKelParticleSystem* System(int32_t index) const { return Systems.System(index); }
  TKelMorph* Morph(int32_t index) const { return Morphs.Morph(index); }
  TKelMorphFunc* FunctionByName(std::string_view name) const { return Functions.Find(name); }
  TKelMorph* MorphByName(std::string_view name) const { return Morphs.Find(name); }
  TKelParticleTemplate* FindOrAddTemplate(std::string_view name);
  TKelParticleSystem* FindOrAddSystem(std::string_view name, std::string_view templateName);

  // A deep copy: the other effect's file read again into fresh libraries, and its times,
  // flags and limits.
  bool Assign(const TKelBaseObject* other) override;
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TKelParticleEffect>(); }

private:
  void Clear();
  std::string source_;  // the effect file's text, for copies
};

}  // namespace zv
