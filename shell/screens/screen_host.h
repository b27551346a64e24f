// TScreenHost: the engines of the game form as the rules and the progression see them —
// widget properties set by name, forms shown, screen effects started and ended through the
// effects manager, pictures from the archive, the redraw grid, the player kept by the game
// form, the game's data files (the user folder first, then the archive), sound and music
// through the game's audio, and the logs.
#pragma once

#include <functional>
#include <string>

#include "game/play/session/play_host.h"
#include "game/progression/campaign_host.h"

namespace zv {

class TKelGameEngine;

class TScreenHost : public TGameHost, public TCampaignHost {
public:
  explicit TScreenHost(TKelGameEngine& game) : game_(game) {}

  // The end of a level, handed to the screen flow.
  std::function<void()> OnLevelWon;
  std::function<void()> OnLevelLost;

  // ---- TGameHost ------------------------------------------------------------------------
  void SetProperty(const std::string& widget, const std::string& property,
                   const std::string& value) override;
  void ShowForm(const std::string& form) override;
  bool WidgetRect(const std::string& widget, TRect& rect) override;
  void PlaySound(const std::string& event) override;
  void PlaySoundFile(const std::string& file, int32_t volume) override;
  void StopMusic() override;
  int32_t StartEffect(const TEffectStart& effect) override;
  int32_t StartFlyingEffect(const TEffectStart& effect, const std::string& toWidget) override;
  void EndEffect(const std::string& name) override;
  void PieceRemoved(int32_t index) override;
  bool IsEffectRunning(const std::string& name) override;
  void StartFadingPicture(const std::string& name, const std::string& picture, int32_t x,
                          int32_t y) override;
  void DrawOnBackground(const std::string& picture, int32_t x, int32_t y) override;
  TPoint PictureSize(const std::string& picture) override;
  void MarkDirty(const TRect& rect) override;
  void RedrawAll() override;
  void LevelWon() override;
  void LevelLost() override;
  void UseElementPower(int32_t element) override;
  void Log(const std::string& text) override;

  // ---- TCampaignHost --------------------------------------------------------------------
  bool ReadGameFile(const std::string& name, std::string& text) override;
  void LoadPicture(const std::string& name) override;
  void UnloadPicture(const std::string& name) override;
  void SavePlayer(const TPlayer& player, uint8_t gameState) override;
  bool LoadPlayer(TPlayer& player) override;
  void SetRezim(int32_t rezim) override;
  void PlayMusic(const std::string& file) override;
  void PlayJingle(const std::string& file) override;
  void CloseAllForms() override;
  void TellPlayer(const std::string& message) override;
  void PreparePreview(const std::string& picture, const std::string& levelFile) override;
  void WriteLog(const std::string& line, const std::string& logFile) override;

private:
  TKelGameEngine& game_;
};

}  // namespace zv
