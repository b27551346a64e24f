// SurfGraphic: the drawing interface implemented on the surface engine, as the game form
// does it. Everything is drawn onto one target surface ("MemorySurface"), or into a picture a
// widget keeps (surfaces of the engine made for it); text comes from the font engine's glyph
// list; the bump layer is the map named "Bump"; sounds and particle effects go to callbacks
// that the audio and effects subsystems install.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/surf_engine.h"
#include "ui/drawing/bump_map.h"
#include "ui/drawing/kel_graphic.h"
#include "ui/drawing/kept_pictures.h"

namespace zv {

class TKelFontEngine;

class SurfGraphic : public IKelGraphic, public IKeptPictures {
public:
  explicit SurfGraphic(TSurfEngine& surfaces, std::string target = "MemorySurface");

  TSurfEngine& Surfaces() { return surfaces_; }
  const std::string& Target() const { return target_; }

  // The engine whose glyph list ExtDraw draws. Not owned.
  TKelFontEngine* FontEngine = nullptr;
  // Bump maps by name; DrawBumpMap works on the one named "Bump".
  std::vector<TBumpMap> BumpMaps;
  TBumpMap* FindBumpMap(std::string_view name);

  // PlaySound goes here with the name and the volume (0..100). The audio subsystem plays a
  // sample once at that volume (nothing at 0) and slides music to it; unset: silence.
  std::function<void(std::string_view sound, int32_t volume)> OnPlaySound;
  // DrawKelInterfaceEffect goes here; unset: effects are not drawn.
  std::function<void(const TKelParticleEffect* effect, int32_t x, int32_t y, const TRect* clip,
                     uint8_t alpha, uint32_t color, uint8_t colorAmount)>
      OnDrawEffect;
  // PostFormDraw goes here; unset: nothing.
  std::function<void(std::string_view formName)> OnPostFormDraw;

  void DrawKelInterfaceEffect(const TKelParticleEffect* effect, int32_t x, int32_t y,
                              const TRect* clipRect, uint8_t alpha, uint32_t color,
                              uint8_t colorAmount) override;
  void Draw(std::string_view picture, std::string_view bumpMapPicture, TBlendingMode blendingMode,
            int32_t x, int32_t y, uint8_t alpha, const TRect* srcRect) override;
  void DrawBumpMap(std::string_view picture, std::string_view bumpMapPicture, int32_t x,
                   int32_t y) override;
  void DrawRect(std::string_view unused, const TRect& rect, uint32_t color, uint8_t alpha,
                bool fill) override;
  void DrawLine(std::string_view unused, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                uint32_t color, uint8_t alpha) override;
  void ExtDraw(std::string_view picture, int32_t count) override;
  void DrawColoredAlpha(std::string_view picture, std::string_view unused, int32_t x, int32_t y,
                        uint32_t color, uint8_t alpha) override;
  void GetPictureSize(int32_t& width, int32_t& height, std::string_view picture) override;
  void GetScreenSize(int32_t& width, int32_t& height) override;
  void PlaySound(std::string_view sound, int32_t volume) override;
  void PostFormDraw(std::string_view formName) override;
  void LowExtDraw(std::string_view picture, const TRect& srcRect, std::string_view unused,
                  int32_t x, int32_t y, uint32_t color, uint8_t alpha) override;

  // Kept pictures (surf_graphic_kept.cpp).
  bool KeepPicture(std::string_view picture, int32_t width, int32_t height, bool& made) override;
  void DropPicture(std::string_view picture) override;
  void DrawInto(std::string_view picture) override;
  void CopyArea(std::string_view from, const TRect& area, std::string_view to, int32_t x, int32_t y) override;
  bool SameArea(std::string_view from, const TRect& area, std::string_view to, int32_t x, int32_t y) override;

private:
  // Where the drawing calls go: the kept picture drawn into, or the target.
  const std::string& Dest() const { return into_.empty() ? target_ : into_; }
  // The target for an empty name.
  std::string_view Named(std::string_view picture) const;

  TSurfEngine& surfaces_;
  std::string target_;
  std::string into_;
};

}  // namespace zv
