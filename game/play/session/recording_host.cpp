// The recording host: keeps every request in lists for tests and tools.
#include "game/play/session/recording_host.h"

#include <algorithm>

namespace zv {

// The size runs from the origin to the largest corner X and Y of all frags, reading at most
// kMaxFishkaFragCorners per frag. For example, corners (0,0), (40,0) and (0,35) give 40 × 35.
TPoint FishkaShapeSize(const TFishkaType& type) {
  TPoint size;
  for (const TFishkaFrag& f : type.Frags)
    for (int i = 0; i < f.CornerCount && i < kMaxFishkaFragCorners; ++i) {
      size.X = std::max(size.X, f.Corners[i].X);
      size.Y = std::max(size.Y, f.Corners[i].Y);
    }
  return size;
}

std::string TRecordingHost::PropertyOf(const std::string& widget,
                                       const std::string& property) const {
  // Searches from the newest entry so the last value set wins. A property never set gives an empty
  // string.
  for (auto it = Properties.rbegin(); it != Properties.rend(); ++it)
    if (it->Widget == widget && it->Property == property) return it->Value;
  return {};
}

int32_t TRecordingHost::SoundCount(const std::string& event) const {
  // Counts exact texts only. Sound files are recorded as "file:volume", so they count only under
  // that full text.
  return static_cast<int32_t>(std::count(Sounds.begin(), Sounds.end(), event));
}

int32_t TRecordingHost::EffectCount(const std::string& file) const {
  return static_cast<int32_t>(std::count_if(Effects.begin(), Effects.end(),
                                            [&](const TEffectStart& e) { return e.File == file; }));
}

bool TRecordingHost::EffectRunning(const std::string& name) const {
  auto it = running_.find(name);
  // Only named effects that were started and not yet ended count as running.
  return it != running_.end() && it->second;
}

// Empties the recorded requests and counters. The setup maps Widgets and PictureSizes and the
// EffectLifeTime value are left as they are.
void TRecordingHost::Clear() {
  Properties.clear();
  Forms.clear();
  Sounds.clear();
  Effects.clear();
  EndedEffects.clear();
  RemovedPieces.clear();
  FadingPictures.clear();
  BackgroundPictures.clear();
  LogLines.clear();
  ElementClicks.clear();
  running_.clear();
  DirtyCount = FullRedraws = Won = Lost = MusicStops = 0;
}

void TRecordingHost::SetProperty(const std::string& widget, const std::string& property,
                                 const std::string& value) {
  Properties.push_back({widget, property, value});
}

void TRecordingHost::ShowForm(const std::string& form) { Forms.push_back(form); }

bool TRecordingHost::WidgetRect(const std::string& widget, TRect& rect) {
  auto it = Widgets.find(widget);
  if (it == Widgets.end()) return false;
  rect = it->second;
  return true;
}

void TRecordingHost::PlaySound(const std::string& event) { Sounds.push_back(event); }

void TRecordingHost::PlaySoundFile(const std::string& file, int32_t volume) {
  Sounds.push_back(file + ":" + std::to_string(volume));
}

void TRecordingHost::StopMusic() { ++MusicStops; }

int32_t TRecordingHost::StartEffect(const TEffectStart& effect) {
  Effects.push_back(effect);
  // Anonymous effects are recorded but not tracked as running.
  if (!effect.Name.empty()) running_[effect.Name] = true;
  return EffectLifeTime;
}

int32_t TRecordingHost::StartFlyingEffect(const TEffectStart& effect, const std::string& toWidget) {
  // The target is recorded, then the effect starts as any other, so the flight time returned is
  // EffectLifeTime.
  FlightTargets.push_back(toWidget);
  return StartEffect(effect);
}

void TRecordingHost::EndEffect(const std::string& name) {
  // Names that were never started are recorded as ended too.
  EndedEffects.push_back(name);
  running_.erase(name);
}

bool TRecordingHost::IsEffectRunning(const std::string& name) { return EffectRunning(name); }

void TRecordingHost::StartFadingPicture(const std::string& name, const std::string&, int32_t,
                                        int32_t) {
  // Only the name is kept; the picture and the point are dropped.
  FadingPictures.push_back(name);
}

void TRecordingHost::DrawOnBackground(const std::string& picture, int32_t, int32_t) {
  BackgroundPictures.push_back(picture);
}

TPoint TRecordingHost::PictureSize(const std::string& picture) {
  // Sizes set in PictureSizes come first. Otherwise a fishka type whose picture or shadow picture
  // matches gives its shape size, the same for both. Anything else gives an empty point.
  auto it = PictureSizes.find(picture);
  if (it != PictureSizes.end()) return it->second;
  if (!geometry_) return {};
  for (const TFishkaType& t : geometry_->FishkaTypes)
    if (t.Picture == picture || t.ShadowPicture == picture) return FishkaShapeSize(t);
  return {};
}

// Only counts the requests; the rectangle is not kept.
void TRecordingHost::MarkDirty(const TRect&) { ++DirtyCount; }
void TRecordingHost::RedrawAll() { ++FullRedraws; }
void TRecordingHost::LevelWon() { ++Won; }
void TRecordingHost::LevelLost() { ++Lost; }
void TRecordingHost::UseElementPower(int32_t element) { ElementClicks.push_back(element); }
void TRecordingHost::Log(const std::string& text) { LogLines.push_back(text); }

}  // namespace zv
