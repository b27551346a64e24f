// Particle systems (initial particles, throws, emissions, removal) and particle effects
// (reading effect files, starting, ticking, the finished rule, copies).
#include "fx/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/text_helpers.h"
#include "core/xml/xml.h"
#include "core/xml/xml_text.h"
#include "fx/fx_text.h"
#include "fx/piecewise_func.h"

namespace zv {

namespace {

// Seconds as milliseconds, never negative and within 32 bits.
int32_t Milliseconds(std::string_view text) {
  // Rounds to the nearest millisecond after scaling, so "0.0015" gives 1.5 and then 2; a negative
  // text gives 0, and anything past INT32_MAX gives INT32_MAX.
  const double ms = std::round(static_cast<double>(StrToFloatStrict(text)) * 1000);
  return static_cast<int32_t>(std::clamp(ms, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// The text is trimmed before parsing, and a negative count becomes 0.
int32_t CountOf(std::string_view text) { return std::max(0, ParseInt(xml::Trim(text))); }

// Unsigned 32-bit time difference, as the tick counter wraps.
uint32_t Since(int64_t now, int64_t then) { return static_cast<uint32_t>(now - then); }

}  // namespace

// ---- systems ----

void TKelParticleSystem::ReadTag(const TKelXMLTag& tag) {
  // Children are matched by name with SameTextAscii. Unknown children are skipped, a repeated
  // child overwrites the earlier value, and a setting with no child keeps its current value.
  for (const auto& child : tag.Tags) {
    const std::string& n = child->Name;
    const std::string& text = child->Text;
    if (SameTextAscii(n, "Position")) Position = StrToVect(text);
    else if (SameTextAscii(n, "InitParticles")) InitParticles = CountOf(text);
    else if (SameTextAscii(n, "InitInterval")) {
      // A leading "/" stores the divisor and leaves the interval for Init to compute. A plain
      // number clears the divisor, so a later plain value overrides an earlier "/n".
      const std::string_view t = xml::Trim(text);
      if (!t.empty() && t.front() == '/') {
        InitDivisor = ParseInt(t.substr(1));
        InitInterval = 0;
      } else {
        InitDivisor = 0;
        InitInterval = Milliseconds(t);
      }
    } else if (SameTextAscii(n, "MinParticles")) MinParticles = CountOf(text);
    else if (SameTextAscii(n, "MaxParticles")) MaxParticles = CountOf(text);
    else if (SameTextAscii(n, "MaxLifetime")) MaxLifetime = Milliseconds(text);
    else if (SameTextAscii(n, "ThrowInterval")) ThrowInterval = Milliseconds(text);
    else if (SameTextAscii(n, "ParticlesPerThrow")) ParticlesPerThrow = CountOf(text);
    else if (SameTextAscii(n, "EmissionInterval")) EmissionInterval = Milliseconds(text);
    else if (SameTextAscii(n, "ThrowsPerEmission")) ThrowsPerEmission = CountOf(text);
    else if (SameTextAscii(n, "FrameCount")) FrameCount = CountOf(text);
    else if (SameTextAscii(n, "Resource")) Resource = std::string(xml::Trim(text)).substr(0, kMaxEffectObjectName);
    else if (SameTextAscii(n, "OutputMode")) OutputMode = ParseInt(xml::Trim(text));
  }
}

// Time comes from the owning effect's CurrentTime, or 0 when the system has no effect.
bool TKelParticleSystem::Init() {
  const int64_t now = Effect != nullptr ? Effect->CurrentTime : 0;
  if (InitDivisor != 0) {
    // "/n": n initial particles spread evenly over the Position path.
    InitInterval = 0;
    // Any missing link in the chain (template, Position parameter, morph index, morph library,
    // morph) leaves InitInterval at 0, so the initial particles are not staggered.
    const int32_t position = Template != nullptr ? Template->ParamIndex("Position") : -1;
    const int32_t morphIndex = position >= 0 ? Template->Params[static_cast<size_t>(position)].Morph : -1;
    const TKelMorph* morph = morphIndex >= 0 && Template->Morphs != nullptr ? Template->Morphs->Morph(morphIndex) : nullptr;
    if (morph != nullptr && InitDivisor > 0)
      for (const TMorphFuncRef& ref : morph->Funcs)
        if (const auto* path = dynamic_cast<const TKelPiecewiseFunc*>(ref.Func)) {
          // Only the first piecewise function of the Position morph counts. A path of 3000 ms with
          // "/4" gives 750 ms; a non-positive divisor is skipped by the check above and leaves 0.
          InitInterval = static_cast<int32_t>(std::min<int64_t>(path->Path->TotalDuration / InitDivisor, INT32_MAX));
          break;
        }
  }
  // Throws and emissions begin at the start; initial particles postpone the first throw.
  Emitting = false;
  ThrowsDone = 0;
  // Backdating both timestamps by one interval makes the elapsed-time tests in Tick and CanThrow
  // pass on the first tick.
  LastEmissionEnd = now - EmissionInterval;
  LastThrow = now - ThrowInterval;
  // No initial particles leaves LastThrow backdated, so throwing can start at once.
  if (InitParticles == 0) return true;
  AddParticles(InitParticles, true);
  return true;
}

// The room is the smallest of three caps: the per-system count, the effect-wide total over all
// systems, and the template's weight budget. For example, 9000 here and 9500 in the effect leaves
// min(1000, 500) = 500.
void TKelParticleSystem::AddParticles(int32_t count, bool stagger) {
  const int64_t now = Effect != nullptr ? Effect->CurrentTime : 0;
  int32_t room = kMaxParticlesPerSystem - Count();
  if (Effect != nullptr) {
    int32_t total = 0;
    for (int32_t i = 0; i < Effect->SystemCount(); ++i)
      if (const TKelParticleSystem* s = Effect->System(i)) total += s->Count();
    room = std::min(room, kMaxParticlesPerEffect - total);
  }
  // With Weight 40 the budget is 200000 / 40 = 5000 particles, minus those already held.
  if (Template != nullptr) room = std::min(room, kMaxWeightPerSystem / Template->Weight() - Count());
  // A negative room, once a cap is already exceeded, becomes 0 so no particle is made.
  count = std::min(count, std::max(room, 0));
  if (Template != nullptr && count > 0) {
    // All the particles first and then their morphs (see AllocateParticle); each is started
    // in turn as one made by CreateParticle, so random ranges are drawn in the same order.
    const size_t first = Particles.size();
    Particles.reserve(first + static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) Particles.push_back(AllocateParticle(*Template));
    for (int32_t k = 0; k < count; ++k) {
      TKelParticle& particle = *Particles[first + static_cast<size_t>(k)];
      try {
        StartParticle(particle, now);
      } catch (...) {
        // If starting a particle throws, that particle and every later unstarted one are dropped,
        // while the ones already started stay. The exception is rethrown before LastThrow is
        // updated.
        Particles.resize(first + static_cast<size_t>(k));  // the particles not started go
        throw;
      }
      // Index records the position at creation; Tick compacts Particles without renumbering, so
      // Index can later differ from the position.
      particle.Index = static_cast<int32_t>(first) + k;
      // The k-th particle is delayed k × InitInterval, for example 0, 750, 1500 ms. The product is
      // formed in 64 bits and clamped so it cannot overflow.
      if (stagger) particle.SetDelay(static_cast<int32_t>(std::min<int64_t>(int64_t{k} * InitInterval, INT32_MAX)));
      // Each particle is updated once at its birth time, so its state is current before the next
      // Tick.
      particle.Update(now, Position);
    }
  }
  // Set even when the caps allowed no particles, so a throw that made nothing still waits a full
  // ThrowInterval.
  LastThrow = now;
}

bool TKelParticleSystem::CanThrow() const {
  const int64_t now = Effect != nullptr ? Effect->CurrentTime : 0;
  // The sum is taken in 64 bits so the default MaxParticles of INT32_MAX cannot overflow. A throw
  // that would pass MaxParticles is skipped whole, never made in part.
  return ThrowInterval != 0 && Since(now, LastThrow) >= static_cast<uint32_t>(ThrowInterval) &&
         int64_t{Count()} + ParticlesPerThrow <= MaxParticles;
}

void TKelParticleSystem::Tick(int64_t time) {
  // count tracks how many particles remain, so removal stops once MinParticles are left.
  int32_t count = Count();
  size_t kept = 0;
  if (Template != nullptr) memo_.Begin(*Template);
  for (size_t i = 0; i < Particles.size(); ++i) {
    TKelParticle& p = *Particles[i];
    if (!p.Dead) p.Update(time, Position, Template != nullptr ? &memo_ : nullptr);
    // A dead or over-age particle is removed only while more than MinParticles remain. With
    // MinParticles 2 and three dead particles, the first is removed and the other two stay; they
    // are no longer updated because they are Dead.
    const bool over = p.Dead || (MaxLifetime != 0 && p.Age() > MaxLifetime);
    if (over && count > MinParticles) {
      --count;
      Particles[i].reset();
      continue;
    }
    // Survivors are compacted in place in their original order; when kept equals i this is a
    // self-move.
    Particles[kept++] = std::move(Particles[i]);
  }
  Particles.resize(kept);

  // Without emissions, at most one throw happens per tick.
  if (EmissionInterval == 0) {
    if (CanThrow()) AddParticles(ParticlesPerThrow, false);
    return;
  }
  // An emission opens once EmissionInterval has passed since the last one closed. It then makes at
  // most one throw per tick, and closes after ThrowsPerEmission throws, or after the first when
  // that count is 0 or 1. With a 2000 ms emission interval, 3 throws and a 100 ms throw interval,
  // three throws come 100 ms apart and then a 2000 ms pause follows the third. While CanThrow
  // fails, the emission stays open.
  if (!Emitting && Since(time, LastEmissionEnd) >= static_cast<uint32_t>(EmissionInterval)) {
    Emitting = true;
    ThrowsDone = 0;
  }
  if (Emitting && CanThrow()) {
    AddParticles(ParticlesPerThrow, false);
    if (++ThrowsDone >= ThrowsPerEmission) {
      Emitting = false;
      LastEmissionEnd = time;
    }
  }
}

// ---- effects ----

TKelParticleEffect::TKelParticleEffect(uint64_t seed) : TKelBaseObject("TKelParticleEffect"), Random(seed) {}

// StartTime, CurrentTime and source_ are not reset here.
void TKelParticleEffect::Clear() {
  Systems.Clear();
  Templates.Clear();
  Morphs.Clear();
  Functions.Clear();
  LifetimeSet = MinParticlesSet = Finished = false;
  Lifetime = MinParticles = ParticleCount = 0;
}

void TKelParticleEffect::LoadFromFile(const std::filesystem::path& fileName) {
  // The error_code overload makes a filesystem failure count as a missing file instead of
  // throwing.
  std::error_code fsError;
  if (!std::filesystem::is_regular_file(fileName, fsError))
    throw TKelException("[TKelParticleEffect.LoadFromFile]: Invalid effect \"" + Name() + "\" XML file name \"" +
                        fileName.string() + "\"");
  std::string bytes, error;
  if (!ReadWholeFile(fileName, bytes, &error)) throw TKelException("[TKelParticleEffect.LoadFromFile] " + error);
  TMemoryStream stream(bytes);
  LoadFromStream(&stream);
}

void TKelParticleEffect::LoadFromStream(TMemoryStream* stream) {
  if (stream == nullptr || stream->Size() == 0)
    throw TKelException("[TKelParticleEffect.LoadFromStream]: Invalid effect \"" + Name() + "\" XML stream");
  // Only the bytes from the stream's current position to its end are kept; a position past the end
  // keeps nothing. source_ is replaced before parsing, so it holds the new text even when parsing
  // throws.
  const size_t at = stream->Position();
  source_.assign(reinterpret_cast<const char*>(stream->Data()) + std::min(at, stream->Size()),
                 stream->Size() - std::min(at, stream->Size()));
  TKelParser document;
  document.LoadFromStream(*stream);
  AnalyzeXML(document);
}

void TKelParticleEffect::AnalyzeXML(const TKelXMLTag& document) {
  // Reading replaces the effect's contents rather than merging; an exception thrown partway leaves
  // them partly filled.
  Clear();
  // The root is the document itself or its first descendant named ParticleEffect.
  const TKelXMLTag* root = SameTextAscii(document.Name, "ParticleEffect") ? &document : document.FindTagDeep("ParticleEffect");
  const auto missing = [&](const char* what) {
    return TKelException("[TKelParticleEffect.AnalyzeXML]: Effect \"" + Name() + "\" XML description has no <" + what + "> tag");
  };
  if (root == nullptr) throw missing("ParticleEffect");
  const TKelParserAttribute* name = root->FindAttribute("Name");
  if (name == nullptr) throw TKelException("[TKelParticleEffect.AnalyzeXML]: Tag <ParticleEffect> has no \"Name\" attribute");
  SetName(name->Value);
  if (const TKelParserAttribute* lifetime = root->FindAttribute("Lifetime")) {
    Lifetime = Milliseconds(lifetime->Value);
    LifetimeSet = true;
  }
  if (const TKelParserAttribute* min = root->FindAttribute("MinParticles")) {
    // Unlike the system counts, this value is not clamped at 0.
    MinParticles = ParseInt(min->Value);
    MinParticlesSet = true;
  }
  // Functions are read before morphs because morphs are built against the Functions library.
  const TKelXMLTag* functions = root->FindTag("Functions");
  if (functions == nullptr) throw missing("Functions");
  for (const auto& tag : functions->Tags)
    if (std::unique_ptr<TKelMorphFunc> func = CreateMorphFuncByTag(*tag)) AddFuncToLib(&Functions, std::move(func));
  const TKelXMLTag* morphs = root->FindTag("Morphs");
  if (morphs == nullptr) throw missing("Morphs");
  for (const auto& tag : morphs->Tags)
    if (std::unique_ptr<TKelMorph> morph = CreateMorphByTag(*tag, &Functions, &Morphs)) {
      // Every morph draws from the effect's one generator.
      morph->Random = &Random;
      AddMorphToLib(&Morphs, std::move(morph));
    }
  const TKelXMLTag* particles = root->FindTag("Particles");
  if (particles == nullptr) throw missing("Particles");
  for (const auto& tag : particles->Tags) {
    if (!SameTextAscii(tag->Name, "Particle")) continue;
    const TKelParserAttribute* templateName = tag->FindAttribute("Name");
    if (templateName == nullptr) throw TKelException("<Particle> tag has no \"Name\" attribute");
    // Repeated <Particle> tags with one name add their parameters to the same template.
    TKelParticleTemplate* templ = FindOrAddTemplate(templateName->Value);
    for (const auto& param : tag->Tags) templ->AddParamTypeByTag(*param);
  }
  const TKelXMLTag* systems = root->FindTag("ParticleSystems");
  if (systems == nullptr) throw missing("ParticleSystems");
  for (const auto& tag : systems->Tags) {
    if (!SameTextAscii(tag->Name, "ParticleSystem")) continue;
    const TKelParserAttribute* systemName = tag->FindAttribute("Name");
    if (systemName == nullptr) throw TKelException("<ParticleSystem> tag has no \"Name\" attribute");
    const TKelParserAttribute* templateName = tag->FindAttribute("Template");
    if (templateName == nullptr) throw TKelException("<ParticleSystem> tag has no \"Template\" attribute");
    // A repeated system name returns the existing system: its Template attribute is then ignored
    // and ReadTag overwrites its settings.
    FindOrAddSystem(systemName->Value, templateName->Value)->ReadTag(*tag);
  }
}

TKelParticleTemplate* TKelParticleEffect::FindOrAddTemplate(std::string_view name) {
  const int32_t index = Templates.IndexOf(name);
  if (index >= 0) return Templates.Template(index);
  auto templ = std::make_unique<TKelParticleTemplate>();
  templ->SetName(name);
  // The template resolves morph indices through this effect's library.
  templ->Morphs = &Morphs;
  return Templates.Template(Templates.Add(std::move(templ)));
}

TKelParticleSystem* TKelParticleEffect::FindOrAddSystem(std::string_view name, std::string_view templateName) {
  const int32_t index = Systems.IndexOf(name);
  if (index >= 0) return Systems.System(index);
  auto system = std::make_unique<TKelParticleSystem>();
  system->SetName(name);
  // Init, AddParticles and CanThrow read the time and the effect-wide particle total through this
  // pointer.
  system->Effect = this;
  // A template no <Particle> describes gives default particles.
  system->Template = FindOrAddTemplate(templateName);
  return Systems.System(Systems.Add(std::move(system)));
}

void TKelParticleEffect::Start(int64_t time) {
  // Update ignores times before StartTime, so Start must come first.
  StartTime = CurrentTime = time;
  Finished = false;
  for (int32_t i = 0; i < Morphs.Count(); ++i)
    if (TKelMorph* morph = Morphs.Morph(i)) morph->SetTimeOrigin(time);
}

bool TKelParticleEffect::Init() {
  // Shared morphs draw their random ranges once for the whole effect, before any particle.
  return Morphs.Init() && Systems.Init();
}

void TKelParticleEffect::Update(int64_t time) {
  // An earlier time changes nothing at all.
  if (time < StartTime) return;
  CurrentTime = time;
  int32_t count = 0;
  for (int32_t i = 0; i < Systems.Count(); ++i)
    if (TKelParticleSystem* system = Systems.System(i)) {
      system->Tick(time);
      count += system->Count();
    }
  ParticleCount = count;
  // Recomputed on every update, so Finished can return to false. With MinParticles 0 the effect
  // finishes when no particles remain; with 5 it finishes at 5 particles or fewer.
  Finished = (LifetimeSet && Elapsed() >= Lifetime) || (MinParticlesSet && MinParticles >= count);
}

bool TKelParticleEffect::Assign(const TKelBaseObject* other) {
  const auto* o = dynamic_cast<const TKelParticleEffect*>(other);
  // Copying fails for a non-effect, for itself, or for an effect never read from a stream.
  if (o == nullptr || o == this || o->source_.empty()) return false;
  TMemoryStream bytes(o->source_);
  // The re-read rebuilds the libraries and the Lifetime and MinParticles settings from the text.
  // No particles are copied, and ParticleCount stays 0 after Clear.
  LoadFromStream(&bytes);
  // The copied name overrides the Name attribute just read.
  SetName(o->Name());
  StartTime = o->StartTime;
  CurrentTime = o->CurrentTime;
  Finished = o->Finished;
  return true;
}

}  // namespace zv
