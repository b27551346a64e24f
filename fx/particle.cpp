// Particle templates (reading <Parameter> elements) and particles (creation and update).
#include "fx/particle.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/kel_exception.h"
#include "core/text_helpers.h"
#include "core/xml/xml.h"
#include "core/xml/xml_text.h"
#include "fx/fx_text.h"

namespace zv {

namespace {

// Every message thrown from this file carries this prefix, including those from ReadInitMorphs,
// which is only reached through AddParamTypeByTag.
const std::string kWhere = "[TKelParticleTemplate.AddParamTypeByTag]: ";

[[noreturn]] void Fail(const std::string& message) { throw TKelException(kWhere + message); }

// One built-in parameter: its name, component count and the value a particle keeps while no morph
// drives it.
struct TStandardParam {
  const char* Name;
  int32_t Dim;
  TVect Default;
};
// Listed in the order of the TParticleParam indexes (Position 0 … Size 5); the constructor appends
// them in this order, so Values[kParamAlpha] and the others land on the right entries.
constexpr TStandardParam kStandard[kStandardParamCount] = {
    {"Position", 2, {0, 0, 0}}, {"Alpha", 1, {1, 0, 0}},     {"Color", 3, {255, 255, 255}},
    {"ColorValue", 1, {0, 0, 0}}, {"Frame", 1, {0, 0, 0}}, {"Size", 2, {1, 1, 1}},
};

// VectAdd of a position and the system's origin, inline (every particle, every tick).
inline TVect PlusOrigin(const TVect& v, const TVect& origin) {
  // All three components are added whatever the parameter's Dim, so a 2D position also has z
  // shifted by origin[2].
  return {v[0] + origin[0], v[1] + origin[1], v[2] + origin[2]};
}

// The morph an init morph acts on for one particle whose parameter morph is `morph`.
TKelMorph* InitTarget(const TMorphInit& init, TKelMorph* morph) {
  // TreeIndex -1 acts on the template's private copy, which every particle of the template shares
  // through the same shared_ptr.
  if (init.TreeIndex < 0) return init.Private.get();
  // A parameter with no morph has nothing for a tree-indexed init morph to act on; StartParticle
  // skips it.
  if (morph == nullptr) return nullptr;
  if (init.TreeIndex == 0) return morph;
  const size_t child = static_cast<size_t>(init.TreeIndex - 1);
  // TreeIndex k names child k - 1; an index past the children gives null and the init morph is
  // skipped for this particle.
  return child < morph->Children.size() ? morph->Children[child].Morph : nullptr;
}

}  // namespace

// Seeds Params with the six built-in parameters, so ParamIndex finds them before any file content
// is read.
TKelParticleTemplate::TKelParticleTemplate() : TKelBaseObject("TKelParticleTemplate") {
  for (const TStandardParam& s : kStandard) {
    TKelParticleParamType p;
    p.Name = s.Name;
    p.Dim = s.Dim;
    p.Default = s.Default;
    Params.push_back(std::move(p));
  }
}

// Linear, ASCII case-insensitive search; the first match wins.
int32_t TKelParticleTemplate::ParamIndex(std::string_view name) const {
  for (size_t i = 0; i < Params.size(); ++i)
    if (SameTextAscii(Params[i].Name, name)) return static_cast<int32_t>(i);
  return -1;
}

// Starts at 1, so a template with no morphs still weighs 1.
int32_t TKelParticleTemplate::Weight() const {
  int64_t weight = 1;
  for (const TKelParticleParamType& p : Params) {
    // Parameters without a morph add nothing, even if they list init morphs.
    const TKelMorph* morph = p.Morph >= 0 && Morphs != nullptr ? Morphs->Morph(p.Morph) : nullptr;
    if (morph == nullptr) continue;
    // Example: a morph with 2 functions and 1 dynamic entry, one child with 1 function, and an
    // init morph of 3 settings give 1 + (1+3) + (1+1) + 3 = 10.
    weight += 1 + static_cast<int64_t>(morph->Funcs.size() + morph->Dynamic.size());
    for (const TKelMorph::TChild& child : morph->Children)
      weight += 1 + static_cast<int64_t>(child.Morph->Funcs.size() + child.Morph->Dynamic.size());
    for (const TMorphInit& init : p.InitMorphs) weight += static_cast<int64_t>(init.Settings.size());
  }
  // Clamped so that a huge sum cannot overflow the int32 result.
  return static_cast<int32_t>(std::min<int64_t>(weight, INT32_MAX));
}

void TKelParticleTemplate::AddParamTypeByTag(const TKelXMLTag& tag) {
  if (!SameTextAscii(tag.Name, "Parameter")) Fail("<Particle> tag contains invalid tag \"" + tag.Name + "\"");
  const TKelParserAttribute* name = tag.FindAttribute("Name");
  if (name == nullptr) Fail("<Parameter> tag has no \"Name\" attribute");
  const TKelParserAttribute* dim = tag.FindAttribute("Dim");
  if (dim == nullptr) Fail("<Parameter> tag has no \"Dim\" attribute");
  TKelParticleParamType param;
  // Redefining a parameter that already exists, such as "Alpha", keeps its default and its index,
  // but replaces every other field.
  const int32_t existing = ParamIndex(name->Value);
  if (existing >= 0) param.Default = Params[static_cast<size_t>(existing)].Default;
  // The stored name is cut to kMaxEffectObjectName characters.
  param.Name = name->Value.substr(0, kMaxEffectObjectName);
  param.Dim = ParseInt(dim->Value);
  if (param.Dim < 1 || param.Dim > 3) Fail("<Parameter> tag \"Dim\" attribute has invalid value \"" + dim->Value + "\"");
  if (const TKelParserAttribute* morph = tag.FindAttribute("Morph")) {
    // With no morph library set, any Morph attribute fails as unknown.
    param.Morph = Morphs != nullptr ? Morphs->IndexOf(morph->Value) : -1;
    if (param.Morph < 0) Fail("<Parameter> tag \"Morph\" attribute contains unknown Morph name \"" + morph->Value + "\"");
  }
  if (const TKelParserAttribute* cloned = tag.FindAttribute("ClonedMorph"))
    param.ClonedMorph = xml::Trim(cloned->Value) == "true";
  for (const auto& child : tag.Tags) {
    if (SameTextAscii(child->Name, "LiveValue")) {
      const std::string& text = child->Text;
      // Example "(0,0)-(640,480)": split is 4, so the minimum is "(0,0)" and the maximum starts at
      // the second "(" as "(640,480)".
      const size_t split = text.find(")-(", 1);
      if (split == std::string::npos) Fail("<LiveValue> tag value \"" + text + "\" has invalid syntax");
      param.LiveMin = StrToVect(text.substr(0, split + 1));
      param.LiveMax = StrToVect(text.substr(split + 2));
      param.Live = true;
    } else if (SameTextAscii(child->Name, "InitMorphs")) {
      // ReadInitMorphs looks names up in param.Morph, so the Morph attribute must already be read,
      // as it is above.
      ReadInitMorphs(param, *child);
    } else {
      Fail("<Parameter> tag contains invalid tag <" + child->Name + ">");
    }
  }
  // The redefined parameter replaces the old entry in place; a new name is appended after the
  // built-ins.
  if (existing >= 0) Params[static_cast<size_t>(existing)] = std::move(param);
  else Params.push_back(std::move(param));
}

// Resolves each <InitMorph> name against the parameter's own morph first, then its children in
// order, then the library.
void TKelParticleTemplate::ReadInitMorphs(TKelParticleParamType& param, const TKelXMLTag& tag) {
  // param.Morph is only >= 0 when Morphs was set, per AddParamTypeByTag.
  TKelMorph* own = param.Morph >= 0 ? Morphs->Morph(param.Morph) : nullptr;
  for (const auto& initTag : tag.Tags) {
    if (!SameTextAscii(initTag->Name, "InitMorph")) Fail("<InitMorphs> tag contains invalid tag \"" + initTag->Name + "\"");
    const TKelParserAttribute* name = initTag->FindAttribute("Name");
    if (name == nullptr) Fail("<InitMorph> tag has no \"Name\" attribute");
    TMorphInit init;
    TKelMorph* target = nullptr;
    if (own != nullptr && SameTextAscii(own->Name(), name->Value)) {
      init.TreeIndex = 0;
      target = own;
    } else {
      // The loop stops at the first child whose name matches.
      for (size_t k = 0; own != nullptr && k < own->Children.size() && target == nullptr; ++k)
        if (SameTextAscii(own->Children[k].Morph->Name(), name->Value)) {
          init.TreeIndex = static_cast<int32_t>(k + 1);
          target = own->Children[k].Morph;
        }
    }
    // A name outside the parameter's tree gets a new morph assigned from the library morph, made
    // once here and reused by every particle.
    if (target == nullptr) {
      TKelMorph* library = Morphs != nullptr ? Morphs->Find(name->Value) : nullptr;
      if (library == nullptr) Fail("<InitMorph> tag \"Name\" attribute contains unknown Morph name \"" + name->Value + "\"");
      init.Private = std::make_shared<TKelMorph>();
      init.Private->Assign(library);
      target = init.Private.get();
    }
    for (const auto& prop : initTag->Tags) {
      if (!SameTextAscii(prop->Name, "Property")) Fail("<InitMorph> tag contains invalid tag <" + prop->Name + ">");
      const TKelParserAttribute* propName = prop->FindAttribute("Name");
      if (propName == nullptr) Fail("<Property> tag has no \"Name\" attribute");
      const std::string& n = propName->Value;
      TMorphSetting s;
      if (SameTextAscii(n, "Position")) s.Target = kTargetPosition;
      else if (SameTextAscii(n, "Rotation")) s.Target = kTargetRotation;
      else if (SameTextAscii(n, "Scale")) s.Target = kTargetScale;
      else if (SameTextAscii(n, "StartTime")) s.Target = kTargetStartTime;
      else {
        // Other names take the form "Function.Parameter", split at the first dot; e.g.
        // "Wave.Weight" looks up function "Wave" in the target morph, and Weight is index 0 in
        // every kind.
        const size_t dot = n.find('.', 1);
        if (dot == std::string::npos) Fail("<Property> tag \"Name\" attribute has invalid value \"" + n + "\"");
        s.Target = kTargetFuncParam;
        s.FuncIndex = target->FuncIndex(n.substr(0, dot));
        if (s.FuncIndex < 0) Fail("<Property> tag \"Name\" attribute value \"" + n + "\" contains unknown Function name");
        // GetParamIdx throws on an unknown name; the exception is replaced by this file's message.
        try {
          s.ParamIndex = target->Funcs[static_cast<size_t>(s.FuncIndex)].Func->GetParamIdx(n.substr(dot + 1));
        } catch (const TKelException&) {
          Fail("<Property> tag \"Name\" attribute value \"" + n + "\" contains unknown parameter name");
        }
      }
      // Tried in order: "T" (any case), then a morph name, then a range, then a fixed vector. A
      // morph named "T" is therefore read as birth time.
      const std::string value(xml::Trim(prop->Text));
      if (SameTextAscii(value, "T")) {
        s.Source = kSourceBirthTime;
      } else if (TKelMorph* source = Morphs != nullptr ? Morphs->Find(value) : nullptr) {
        s.Source = kSourceMorph;
        s.Morph = source;
      } else if (ReadRange(value, s.Min, s.Max)) {
        s.Source = kSourceRandom;
      } else {
        s.Source = kSourceFixed;
        s.Min = StrToVect(value);
      }
      init.Settings.push_back(s);
    }
    param.InitMorphs.push_back(std::move(init));
  }
}

// ---- particles ----

std::unique_ptr<TKelParticle> AllocateParticle(const TKelParticleTemplate& templ) {
  // The particle keeps a pointer to the template, so the template must outlive it.
  auto particle = std::make_unique<TKelParticle>();
  particle->Template = &templ;
  particle->Values.resize(templ.Params.size());
  for (size_t i = 0; i < templ.Params.size(); ++i) particle->Values[i].Value = templ.Params[i].Default;
  // Look holds the defaults before the first Update.
  particle->RefreshLook();
  return particle;
}

std::unique_ptr<TKelParticle> CreateParticle(const TKelParticleTemplate& templ, int64_t time) {
  std::unique_ptr<TKelParticle> particle = AllocateParticle(templ);
  StartParticle(*particle, time);
  return particle;
}

void StartParticle(TKelParticle& particle, int64_t time) {
  const TKelParticleTemplate& templ = *particle.Template;
  for (size_t i = 0; i < templ.Params.size(); ++i) {
    const TKelParticleParamType& param = templ.Params[i];
    TKelParticle::TValue& value = particle.Values[i];
    // A parameter with no morph keeps the value AllocateParticle gave it.
    TKelMorph* library = param.Morph >= 0 && templ.Morphs != nullptr ? templ.Morphs->Morph(param.Morph) : nullptr;
    if (library == nullptr) continue;
    // A cloned parameter gets its own morph started at the birth time. A non-cloned one reads the
    // library morph, which every such particle shares.
    if (param.ClonedMorph) {
      value.Owned = std::make_unique<TKelMorph>();
      value.Owned->Assign(library);
      value.Owned->SetTimeOrigin(time);
      value.Owned->Init();
      value.Morph = value.Owned.get();
    } else {
      value.Morph = library;
    }
    // With a shared morph, TreeIndex 0 settings change the library morph itself, which is what
    // every other particle reads too.
    for (const TMorphInit& init : param.InitMorphs) {
      TKelMorph* target = InitTarget(init, value.Morph);
      if (target == nullptr) continue;
      for (const TMorphSetting& s : init.Settings) {
        // A birth-time setting sets the target's time origin; it applies no value.
        if (s.Source == kSourceBirthTime) {
          target->SetTimeOrigin(time);
          continue;
        }
        const TVect v = s.Source == kSourceMorph ? s.Morph->GetValue(time) : target->SettingValue(s, time);
        target->ApplySetting(s, v);
      }
    }
  }
  // Only the first owned morph that CopyFrom accepts is kept as the plain copy; the loop ends once
  // PlainParam is set.
  for (size_t i = 0; i < particle.Values.size() && particle.PlainParam < 0; ++i)
    if (particle.Values[i].Owned != nullptr && particle.Plain.CopyFrom(*particle.Values[i].Owned))
      particle.PlainParam = static_cast<int32_t>(i);
  particle.BirthTime = particle.CurrentTime = time;
}

void TKelParticle::SetDelay(int32_t delay) {
  Delay = delay;
  // A delay acts on Position alone. A shared position morph receives it in Update instead, just
  // before each evaluation.
  TValue& position = Values[kParamPosition];
  if (position.Owned != nullptr) position.Owned->TimeOffset = delay;
  if (PlainParam == kParamPosition) Plain.SetTimeOffset(delay);
}

// Leaves ByParam empty, which turns remembering off, as soon as any parameter's morph has
// children. Otherwise it makes one invalid entry per parameter.
void TSharedMorphMemo::Begin(const TKelParticleTemplate& templ) {
  ByParam.clear();
  for (const TKelParticleParamType& p : templ.Params) {
    const TKelMorph* morph = p.Morph >= 0 && templ.Morphs != nullptr ? templ.Morphs->Morph(p.Morph) : nullptr;
    if (morph != nullptr && !morph->Children.empty()) return;
  }
  ByParam.resize(templ.Params.size());
}

void TKelParticle::Update(int64_t time, const TVect& origin, TSharedMorphMemo* memo) {
  CurrentTime = time;
  // Values are remembered only when the memo was begun for a template with this particle's
  // parameter count.
  const bool remember = memo != nullptr && memo->ByParam.size() == Values.size();
  for (size_t i = 0; i < Values.size(); ++i) {
    TValue& value = Values[i];
    if (value.Morph == nullptr) {
      // An undriven Position follows the system origin every tick; other undriven values stay as
      // they were.
      if (i == kParamPosition) value.Value = PlusOrigin(Template->Params[i].Default, origin);
      continue;
    }
    const TKelParticleParamType& param = Template->Params[i];
    TVect v;
    if (static_cast<int32_t>(i) == PlainParam) {
      // A 2-component parameter driven by a 3-component morph takes the screen value instead of
      // the raw one.
      v = param.Dim == 2 && Plain.Dim() == 3 ? Plain.ScreenValue(time) : Plain.Value(time);
    } else {
      TSharedMorphMemo::TEntry* kept = nullptr;
      if (value.Owned == nullptr) {
        // Other particles share this morph: it runs on this particle's own time (a morph with
        // no children already on it is left alone).
        if (!value.Morph->Children.empty() || value.Morph->TimeOrigin != BirthTime) value.Morph->SetTimeOrigin(BirthTime);
        // Written on every call, because each particle sharing the morph may have its own Delay.
        if (i == kParamPosition) value.Morph->TimeOffset = Delay;
        if (remember) kept = &memo->ByParam[i];
      }
      // Key for the memo. Example: time 1500 with birth 1000 and no start time or offset gives
      // 500; a particle born at 1200 gets 300, so it recomputes and overwrites the entry.
      const int64_t morphTime = time + value.Morph->StartTime + value.Morph->TimeOffset - value.Morph->TimeOrigin;
      if (kept != nullptr && kept->Valid && kept->MorphTime == morphTime) {
        v = kept->Value;
      } else {
        v = param.Dim == 2 && value.Morph->Dim == 3 ? value.Morph->GetScreenValue(time) : value.Morph->GetValue(time);
        if (kept != nullptr) *kept = {true, morphTime, v};
      }
    }
    // Each of the Dim components must lie inside the range, checked before the origin is added; a
    // NaN fails both comparisons and kills the particle.
    if (param.Live) {
      for (size_t k = 0; k < static_cast<size_t>(param.Dim); ++k)
        if (!(v[k] >= param.LiveMin[k] && v[k] <= param.LiveMax[k])) {
          Dead = true;
          RefreshLook();
          // The remaining parameters keep their old values in the dead particle.
          return;
        }
    }
    if (i == kParamPosition) v = PlusOrigin(v, origin);
    value.Value = v;
  }
  RefreshLook();
}

void TKelParticle::RefreshLook() {
  const TVect& position = Position();
  const TVect& color = Color();
  // Packs x and y of Position, Alpha, the three Color components, ColorValue and Frame.
  Look = {position[0], position[1], Alpha(), color[0], color[1], color[2], ColorValue(), Frame()};
}

int32_t TKelParticle::Frame() const {
  const float f = Values[kParamFrame].Value[0];
  if (f == 0) return 0;  // most particles have one frame
  if (!std::isfinite(f)) return 0;
  // Clamped to ±1e6 and rounded half away from zero; e.g. 2.5 gives 3, and -1e9 gives -1000000.
  return static_cast<int32_t>(std::lround(std::fmax(-1e6f, std::fmin(1e6f, f))));
}

}  // namespace zv
