// The effect widget: loading, starting after its form's pause, chaining, restarting.
#include "ui/widgets/pictures/kel_effect.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "fx/particle_effect.h"
#include "ui/drawing/kel_graphic.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {

// Holds one particle effect per widget, loaded from the interface folder or from disk, and drives
// it from the ticks. An effect is due once its form's StartTime plus PauseBeforeStart has passed;
// when a previous effect is named, it also waits until that effect has none loaded. A finished
// effect is dropped. When ReStartTime is not negative, the effect is loaded again and restarted
// that long after its lifetime ended. An Effect whose StartTime is 0 counts as loaded but not
// running.
const TKelClassInfo& TKelEffect::ClassInfo() {
  using T = TKelEffect;
  static const TKelClassInfo info = MakeClassInfo<TKelEffect>(
      "TKelEffect", &TKelInterfaceObject::ClassInfo(),
      {
          Prop::Byte("Alpha", &T::Alpha),
          Prop::Int("Color", &T::Color),
          Prop::Byte("ColTr", &T::ColTr),
          Prop::Int("PauseBeforeStart", &T::PauseBeforeStart),
          Prop::Int("ReStartTime", &T::ReStartTime),
          Prop::Str("PrevEffectName", &T::PrevEffectName, &T::SetPrevEffectName),
          Prop::Str("LoadEffect", &T::LoadEffect, &T::SetLoadEffect),
      });
  return info;
}

TKelEffect::TKelEffect() = default;
TKelEffect::~TKelEffect() = default;

void TKelEffect::SetPrevEffectName(const std::string& name) {
  // Setting the same name does nothing. A new name drops the old link and looks, once and only
  // now, for a TKelEffect of that name on the parent form.
  if (name == prevEffectName_) return;
  prevEffectName_ = name;
  PrevEffect = nullptr;
  if (name.empty()) return;
  if (const TKelForm* form = ParentForm())
    for (TKelInterfaceObject* child : form->Children)
      if (child->ClassName() == "TKelEffect" && child->Name() == name) {
        PrevEffect = static_cast<TKelEffect*>(child);
        break;
      }
}

void TKelEffect::SetLoadEffect(const std::string& name) {
  // Setting the same name loads nothing again.
  if (name == loadEffect_) return;
  loadEffect_ = name;
  const TKelInterfaceEngine* engine = InterfaceEngine();
  // The interface folder is used when the engine has one; otherwise the name is a file path.
  if (engine != nullptr && engine->InterfaceFolder != nullptr) LoadFromFolder(name);
  else LoadFromDisk(name);
}

void TKelEffect::Loaded(std::unique_ptr<TKelParticleEffect> effect, const std::string& name, bool fromFolder) {
  Effect = std::move(effect);
  EffectFileName = name;
  FromFolder = fromFolder;
  // EffectTick treats a StartTime of 0 as not yet running and starts the effect itself once it is
  // due.
  Effect->Start(0);
  StartedAt = 0;
  // The lifetime counts as 0 unless the effect set one.
  EffectLifetime = Effect->LifetimeSet ? Effect->Lifetime : 0;
}

void TKelEffect::LoadFromFolder(const std::string& name) {
  TKelInterfaceEngine* engine = InterfaceEngine();
  if (engine == nullptr || engine->InterfaceFolder == nullptr || engine->InterfaceFolder->IndexOf(name) < 0) return;
  std::optional<TMemoryStream> stream = engine->GetStreamFromFolder(name);
  if (!stream) return;
  // Hashing the widget name together with the file name gives two widgets that load the same
  // effect different values.
  auto effect = std::make_unique<TKelParticleEffect>(std::hash<std::string>{}(Name() + name));
  effect->SetName(name);
  effect->LoadFromStream(&*stream);
  Loaded(std::move(effect), name, true);
}

void TKelEffect::LoadFromDisk(const std::string& fileName) {
  std::error_code ec;
  // A missing or non-regular file keeps any effect already loaded.
  if (fileName.empty() || !std::filesystem::is_regular_file(fileName, ec)) return;
  auto effect = std::make_unique<TKelParticleEffect>(std::hash<std::string>{}(Name() + fileName));
  effect->SetName(fileName);
  effect->LoadFromFile(fileName);
  Loaded(std::move(effect), fileName, false);
}

void TKelEffect::LoadAgain() {
  // Reloads from the place of the last load; with no disk load yet, LoadEffect's name is used.
  if (FromFolder) LoadFromFolder(EffectFileName);
  else LoadFromDisk(EffectFileName.empty() ? loadEffect_ : EffectFileName);
}

void TKelEffect::StartEffect(uint32_t time) {
  if (Effect == nullptr) return;
  Effect->Start(time);
  Effect->Init();
  Effect->Update(time);
  EffectLifetime = Effect->LifetimeSet ? Effect->Lifetime : 0;
  StartedAt = time;
}

void TKelEffect::StopEffect() {
  Effect.reset();
  const TKelForm* form = ParentForm();
  // While the form is shown, Started stays true so EffectTick can restart after ReStartTime; a
  // hidden form resets it, so the effect waits for the pause again when the form is shown.
  if (form == nullptr || !form->Visible()) {
    Started = false;
    StartedAt = 0;
    EffectLifetime = 0;
  }
}

void TKelEffect::EffectTick(uint32_t t) {
  if (!Visible()) return;
  const TKelForm* form = ParentForm();
  // Summed in 64 bits so a large pause cannot wrap; a negative pause counts as 0.
  const uint64_t start = uint64_t{form != nullptr ? form->StartTime : 0u} + static_cast<uint64_t>(std::max(PauseBeforeStart, 0));
  const bool due = t >= start;
  if (Effect != nullptr) {
    if (Effect->StartTime != 0) Effect->Update(t);
    else if (due && !Started && (PrevEffect == nullptr || PrevEffect->Effect == nullptr)) {
      StartEffect(t);
      Started = true;
    }
    if (Effect->Finished) StopEffect();
    return;
  }
  if (Started && ReStartTime >= 0 &&
      uint64_t{t} >= uint64_t{StartedAt} + static_cast<uint64_t>(std::max(EffectLifetime, 0)) + static_cast<uint64_t>(ReStartTime)) {
    LoadAgain();
    StartEffect(t);
  }
  if (!due || Started) return;
  // First start: load, then start at once unless chained; a chained effect waits in the branch
  // above on later ticks.
  LoadAgain();
  if (PrevEffect == nullptr) {
    StartEffect(t);
    Started = true;
  }
}

void TKelEffect::Tick(uint32_t time, bool) {
  EffectTick(time);
  // Repaints only while the effect runs.
  if (Effect != nullptr && Effect->StartTime != 0) Invalidate();
}

std::string TKelEffect::GetPictures() const {
  std::string text = Picture();
  if (Effect == nullptr) return text;
  for (int32_t i = 0; i < Effect->SystemCount(); ++i) {
    const std::string& resource = Effect->System(i)->Resource;
    if (resource.empty()) continue;
    if (!text.empty()) text += "\r\n";
    text += resource;
  }
  return text;
}

void TKelEffect::Draw() {
  TKelInterfaceObject::Draw();
  if (IKelGraphic* graphic = Graphic())
    graphic->DrawKelInterfaceEffect(Effect.get(), ScreenX, ScreenY, nullptr, 255, 0x00FFFFFF, 0);
}

void TKelEffect::Assign(const TKelObject& source) {
  TKelInterfaceObject::Assign(source);
  const auto* s = dynamic_cast<const TKelEffect*>(&source);
  if (s == nullptr) return;
  Alpha = s->Alpha;
  Color = s->Color;
  ColTr = s->ColTr;
  PauseBeforeStart = s->PauseBeforeStart;
  ReStartTime = s->ReStartTime;
  // The names are copied without their setters, so nothing is looked up or loaded, and PrevEffect
  // and Effect stay as they were.
  prevEffectName_ = s->prevEffectName_;
  loadEffect_ = s->loadEffect_;
}

}  // namespace zv
