// The screen host: what the rules and the progression ask of the game form, done on its
// engines.
#include "shell/screens/screen_host.h"

#include "core/files/file_save.h"
#include "game/play/bonuses/element_powers.h"
#include "shell/board/level_preview.h"
#include "shell/frame/frame_compose.h"
#include "shell/kel_game_engine.h"
#include "ui/engine/kel_interface_object.h"

namespace zv {

namespace {

constexpr const char* kBackground = "BackGround";
constexpr int32_t kFadeMs = 1000;
constexpr double kFlightSeconds = 0.8;  // an element flying to its counter
constexpr int32_t kRisingFadeMs = 600;
constexpr int32_t kFadeRise = 24;

bool IsPng(const std::string& name) {
  return name.size() >= 4 && (name.compare(name.size() - 4, 4, ".png") == 0 ||
                              name.compare(name.size() - 4, 4, ".PNG") == 0);
}

}  // namespace

void TScreenHost::SetProperty(const std::string& widget, const std::string& property,
                              const std::string& value) {
  // A widget the interface does not have (a screen of a later version) is left alone; a
  // value the widget refuses is logged and play goes on.
  if (game_.Ui.GetObjectByName(widget) == nullptr) return;
  try {
    game_.Ui.SetObjectProperty(widget, property, value);
  } catch (const std::exception&) {
    game_.WriteLog("Error SetProperty " + widget + "." + property);
  }
}

void TScreenHost::ShowForm(const std::string& form) { game_.Ui.ShowModal(form); }

bool TScreenHost::WidgetRect(const std::string& widget, TRect& rect) {
  const auto* w = game_.Ui.GetObjectAs<TKelInterfaceObject>(widget);
  if (w == nullptr) return false;
  rect = {w->ScreenX, w->ScreenY, w->ScreenX + w->Width(), w->ScreenY + w->Height()};
  return true;
}

// Sounds are queued for the next frame; music changes at once.
void TScreenHost::PlaySound(const std::string& event) {
  if (game_.Audio) game_.Audio->PlayEvent(event, static_cast<int32_t>(game_.FrameTick));
}

void TScreenHost::PlaySoundFile(const std::string& file, int32_t volume) {
  if (game_.Audio) game_.Audio->PlaySoundFile(file, volume, static_cast<int32_t>(game_.FrameTick));
}

void TScreenHost::StopMusic() {
  if (game_.Audio) game_.Audio->StopMusic();
}

void TScreenHost::PlayMusic(const std::string& file) {
  if (game_.Audio) game_.Audio->StartMusic(file);
}

void TScreenHost::PlayJingle(const std::string& file) {
  if (game_.Audio) game_.Audio->PlayJingle(file, static_cast<int32_t>(game_.FrameTick));
}

int32_t TScreenHost::StartEffect(const TEffectStart& effect) {
  TEffectsManager* effects = game_.Frame.Effects.get();
  if (effects == nullptr || effect.File.empty()) return 0;
  TEffectRequest request;
  request.Name = effect.Name;
  request.FileName = effect.File;
  request.X = effect.X;
  request.Y = effect.Y;
  request.SurfaceOrText = effect.Picture;
  // A delayed effect is made now, waits unstarted and is started by the effects' tick once
  // its start time has passed.
  if (effect.DelayMs > 0) {
    request.Started = false;
    request.StartTick = static_cast<int32_t>(game_.FrameTick) + effect.DelayMs;
  }
  effects->FrameTick = static_cast<int32_t>(game_.FrameTick);
  const size_t before = effects->Main.size();
  try {
    effects->CreateKelEffectFromFile(effects->Main, request);
  } catch (const std::exception& e) {
    game_.WriteLog(e.what());
    return 0;
  }
  if (effects->Main.size() == before) return 0;
  const TPartEffect& made = effects->Main.back();
  return made.Effect != nullptr ? made.Effect->LifeTime() : 0;
}

int32_t TScreenHost::StartFlyingEffect(const TEffectStart& effect, const std::string& toWidget) {
  TEffectsManager* effects = game_.Frame.Effects.get();
  TRect target;
  if (effects == nullptr || !WidgetRect(toWidget, target)) return StartEffect(effect);
  // The flying effects are copies of the preloaded "efPowerTo..." templates.
  static constexpr std::pair<const char*, TGameEffectSlot> kFlying[] = {
      {"efPowerToFire.xml", kEffectPowerToFire}, {"efPowerToAir.xml", kEffectPowerToAir},
      {"efPowerToWater.xml", kEffectPowerToWater}, {"efPowerToEarth.xml", kEffectPowerToEarth}};
  for (const auto& [file, slot] : kFlying)
    if (effect.File == file) {
      effects->FrameTick = static_cast<int32_t>(game_.FrameTick);
      effects->CreateMoveEffect(effect.Name.empty() ? effect.File : effect.Name, effects->GameEffects[slot].get(),
                                (target.Top + target.Bottom) / 2, (target.Left + target.Right) / 2, effect.Y,
                                effect.X, kFlightSeconds, effect.Picture);
      return static_cast<int32_t>(kFlightSeconds * 1000);
    }
  return StartEffect(effect);
}

void TScreenHost::EndEffect(const std::string& name) {
  if (TEffectsManager* effects = game_.Frame.Effects.get()) {
    effects->DeleteAllScreenEffectByName(effects->Main, name);
    effects->DeleteAllScreenEffectByName(effects->Second, name);
  }
}

void TScreenHost::PieceRemoved(int32_t index) {
  if (game_.Frame.PieceEffects) game_.Frame.PieceEffects->PieceRemoved(index);
}

bool TScreenHost::IsEffectRunning(const std::string& name) {
  const TEffectsManager* effects = game_.Frame.Effects.get();
  return effects != nullptr && effects->IsRunning(name);
}

void TScreenHost::StartFadingPicture(const std::string& name, const std::string& picture, int32_t x, int32_t y) {
  // A vanished piece leaves two pictures: one fading where it lay ("Z...") and a lighter one
  // that rises as it fades ("ZZ...").
  TFadingPicture fading;
  fading.Name = name;
  fading.Picture = picture;
  fading.X = x;
  fading.Y = y;
  fading.Start = static_cast<int32_t>(game_.FrameTick);
  const bool rising = name.rfind("ZZ", 0) == 0;
  fading.LifeMs = rising ? kRisingFadeMs : kFadeMs;
  fading.RiseBy = rising ? kFadeRise : 0;
  game_.Frame.FadingPictures.push_back(std::move(fading));
}

void TScreenHost::DrawOnBackground(const std::string& picture, int32_t x, int32_t y) {
  if (game_.Surfaces.IndexOfSurface(picture) < 0 || game_.Surfaces.IndexOfSurface(kBackground) < 0) return;
  game_.Surfaces.DrawWithAlphaChannel(picture, kBackground, x, y, 255);
  const TSurfaceSize size = game_.Surfaces.GetSurfaceSize(picture);
  FillRedrawRect(game_, {x, y, x + size.Width - 1, y + size.Height - 1});
}

TPoint TScreenHost::PictureSize(const std::string& picture) {
  const TSurfaceSize size = game_.Surfaces.GetSurfaceSize(picture);
  return {size.Width, size.Height};
}

void TScreenHost::MarkDirty(const TRect& rect) { FillRedrawRect(game_, rect); }

// The rules ask for this after anything that changes the play background (a put-down, a
// take-back, the drop section, the elements): it is built again before the next play frame,
// and the whole screen is presented.
void TScreenHost::RedrawAll() { RebuildPlayBackground(game_); }

void TScreenHost::LevelWon() {
  if (OnLevelWon) OnLevelWon();
}

void TScreenHost::LevelLost() {
  if (OnLevelLost) OnLevelLost();
}

void TScreenHost::UseElementPower(int32_t element) {
  // The level in play uses the power; without one (a click that arrives after the level
  // was left) nothing happens.
  if (TPlaySession* play = game_.Frame.Play) zv::UseElementPower(*play, element);
}

void TScreenHost::Log(const std::string& text) { game_.WriteLog(text); }

bool TScreenHost::ReadGameFile(const std::string& name, std::string& text) {
  // A file of that name in the user folder (or beside the game) overrides the archive's.
  if (const auto file = game_.Folders.FindFile(name)) {
    std::string error;
    if (ReadWholeFile(*file, text, &error)) return true;
    game_.WriteLog("Error ReadGameFile: " + error);
  }
  if (game_.Archive == nullptr) return false;
  TMemoryStream stream;
  if (!game_.Archive->ReadEntry(name, stream)) return false;
  text = stream.AsString();
  return true;
}

void TScreenHost::LoadPicture(const std::string& name) {
  if (name.empty() || game_.Archive == nullptr || game_.Surfaces.IndexOfSurface(name) >= 0) return;
  if (IsPng(name))
    game_.Surfaces.LoadPNGFromFolder(*game_.Archive, name, "", name);
  else
    game_.Surfaces.LoadJPEGFromFolder(*game_.Archive, name, name);
}

void TScreenHost::UnloadPicture(const std::string& name) {
  if (!name.empty()) game_.Surfaces.DeleteSurface(name);
}

void TScreenHost::SavePlayer(const TPlayer& player, uint8_t gameState) {
  if (&player != &game_.Game.Player) game_.Game.Player = player;
  game_.SavePlayer(gameState);
}

bool TScreenHost::LoadPlayer(TPlayer& player) {
  game_.LoadPlayer(false);
  if (&player != &game_.Game.Player) player = game_.Game.Player;
  return true;
}

void TScreenHost::SetRezim(int32_t rezim) { game_.Options.Rezim = rezim; }

void TScreenHost::CloseAllForms() { game_.Ui.HideModalList(); }

void TScreenHost::TellPlayer(const std::string& message) { game_.TellPlayer(message); }

void TScreenHost::PreparePreview(const std::string& picture, const std::string& levelFile) {
  PrepareLevelPreview(game_, picture, levelFile);
}

void TScreenHost::WriteLog(const std::string& line, const std::string& logFile) {
  game_.WriteLog(line, logFile);
}

}  // namespace zv
