// A host that records what play asks of the screen, the sound and the effects, so that
// tests, the headless harness and the level checker can observe it without a window.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/geometry/geometry_tables.h"
#include "game/play/session/play_host.h"

namespace zv {

class TRecordingHost : public TGameHost {
public:
  // Piece pictures get the size of their shape from the geometry (every picture is drawn
  // to match its geometry record); other pictures are {0, 0} unless set in PictureSizes.
  explicit TRecordingHost(const TGeometry* geometry = nullptr) : geometry_(geometry) {}

  struct TPropertySet {
    std::string Widget, Property, Value;
  };

  std::vector<TPropertySet> Properties;
  std::vector<std::string> Forms;
  std::vector<std::string> Sounds;       // events, and "file:volume" for sound files
  std::vector<TEffectStart> Effects;     // started effects
  std::vector<std::string> EndedEffects;
  std::vector<int32_t> RemovedPieces;  // indices given to PieceRemoved, in order
  std::vector<std::string> FadingPictures;
  std::vector<std::string> BackgroundPictures;
  std::vector<std::string> LogLines;
  std::vector<int32_t> ElementClicks;
  std::map<std::string, TRect> Widgets;  // rectangles WidgetRect answers with
  std::map<std::string, TPoint> PictureSizes;
  int32_t EffectLifeTime = 1000;  // what StartEffect answers
  std::vector<std::string> FlightTargets;  // the widgets flying effects went to
  int32_t DirtyCount = 0;
  int32_t FullRedraws = 0;
  int32_t Won = 0;
  int32_t Lost = 0;
  int32_t MusicStops = 0;

  // The latest value set for a widget's property, or empty.
  std::string PropertyOf(const std::string& widget, const std::string& property) const;
  // How often a sound event (or "file:volume") was played.
  int32_t SoundCount(const std::string& event) const;
  // How often an effect file was started.
  int32_t EffectCount(const std::string& file) const;
  bool EffectRunning(const std::string& name) const;
  void Clear();

  void SetProperty(const std::string& widget, const std::string& property,
                   const std::string& value) override;
  void ShowForm(const std::string& form) override;
  bool WidgetRect(const std::string& widget, TRect& rect) override;
  void PlaySound(const std::string& event) override;
  void PlaySoundFile(const std::string& file, int32_t volume) override;
  void StopMusic() override;
  int32_t StartEffect(const TEffectStart& effect) override;
  // Recorded as a started effect, its target widget in FlightTargets.
  int32_t StartFlyingEffect(const TEffectStart& effect, const std::string& toWidget) override;
  void EndEffect(const std::string& name) override;
  void PieceRemoved(int32_t index) override { RemovedPieces.push_back(index); }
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

private:
  const TGeometry* geometry_;
  std::map<std::string, bool> running_;  // named effects started and not ended
};

// The size of a piece's picture as its geometry gives it: the right- and bottom-most corner
// of its frags.
TPoint FishkaShapeSize(const TFishkaType& type);

}  // namespace zv
