// The screen, the sound and the effects as the rules see them: a small interface through
// which play sets interface texts, plays sound events, starts and ends particle effects,
// marks parts of the screen for redrawing and reports a won or lost level. The shell
// implements it on its engines; tests and tools use a recording implementation.
#pragma once

#include <cstdint>
#include <string>

#include "core/geometry_types.h"

namespace zv {

// An effect to start: read from the effect file, kept under Name (empty: anonymous), at a
// screen point; Picture, when set, replaces the particles' picture; DelayMs postpones it.
struct TEffectStart {
  std::string Name;
  std::string File;
  int32_t X = 0;
  int32_t Y = 0;
  std::string Picture;
  int32_t DelayMs = 0;
};

class TGameHost {
public:
  virtual ~TGameHost() = default;

  // Interface: a published property of a widget set to a text, e.g. ("WGame_LScoreCount",
  // "Caption", "120") or ("WGame_BSave", "Visible", "True").
  virtual void SetProperty(const std::string& widget, const std::string& property,
                           const std::string& value) = 0;
  // Shows a modal form by name ("WGameOver", "WBonusLevelFailed").
  virtual void ShowForm(const std::string& form) = 0;
  // The screen rectangle of a widget; false when there is no such widget.
  virtual bool WidgetRect(const std::string& widget, TRect& rect) = 0;

  // Sound: a named sound event, or a sound file at a volume (0..100).
  virtual void PlaySound(const std::string& event) = 0;
  virtual void PlaySoundFile(const std::string& file, int32_t volume) = 0;
  virtual void StopMusic() = 0;

  // Effects. StartEffect returns the effect's life time in milliseconds (0 when unknown).
  virtual int32_t StartEffect(const TEffectStart& effect) = 0;
  // An effect that flies from its point to the centre of a widget (an element to its counter,
  // "efPowerToFire.xml" to "WGame_LFireCount"); returns its flight time in milliseconds.
  virtual int32_t StartFlyingEffect(const TEffectStart& effect, const std::string& toWidget) = 0;
  virtual void EndEffect(const std::string& name) = 0;
  // A piece left the game (DelFishka): the effects it carried go, and those of the pieces
  // after it in the list follow their pieces one place down.
  virtual void PieceRemoved(int32_t index) = 0;
  virtual bool IsEffectRunning(const std::string& name) = 0;
  // A picture that fades out where it stands, under a name (Stacker's vanishing pieces).
  virtual void StartFadingPicture(const std::string& name, const std::string& picture,
                                  int32_t x, int32_t y) = 0;
  // Draws a picture onto the play background (the drop section's "off" picture).
  virtual void DrawOnBackground(const std::string& picture, int32_t x, int32_t y) = 0;

  // Size of a loaded picture; {0, 0} when it is not loaded.
  virtual TPoint PictureSize(const std::string& picture) = 0;

  // Redraw grid: a screen rectangle to redraw, or the whole screen.
  virtual void MarkDirty(const TRect& rect) = 0;
  virtual void RedrawAll() = 0;

  // The level's end: the level-complete sequence is due, or the level was lost (the rules
  // have already shown "WGameOver" / "WBonusLevelFailed" and set the game state).
  virtual void LevelWon() = 0;
  virtual void LevelLost() = 0;

  // An element button was clicked (1 Fire, 2 Water, 3 Air): the host hands it to the
  // rules' UseElementPower for the level in play (element_powers.h).
  virtual void UseElementPower(int32_t element) = 0;

  // The game log: failures that play only logs ("Error AddFishka") and play goes on.
  virtual void Log(const std::string& text) = 0;
};

}  // namespace zv
