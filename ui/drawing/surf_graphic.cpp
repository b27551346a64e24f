// SurfGraphic: each drawing call as a thin wrapper over the surface engine.
#include "ui/drawing/surf_graphic.h"

#include <algorithm>

#include "ui/fonts/kel_font_engine.h"

namespace zv {

namespace {
// The surface engine's colouring weight that replaces a picture's colours by one colour
// while its alpha shape stays.
constexpr int kSilhouetteTint = 1;
}  // namespace

// The engine is held by reference, so it must outlive this object; the name is copied and is where
// drawing goes while no kept picture is drawn into.
SurfGraphic::SurfGraphic(TSurfEngine& surfaces, std::string target)
    : surfaces_(surfaces), target_(std::move(target)) {}

// Exact-name linear search; the pointer points into BumpMaps, so adding maps to the vector
// afterwards may move it.
TBumpMap* SurfGraphic::FindBumpMap(std::string_view name) {
  for (auto& map : BumpMaps)
    if (map.Name == name) return &map;
  return nullptr;
}

void SurfGraphic::DrawKelInterfaceEffect(const TKelParticleEffect* effect, int32_t x, int32_t y,
                                         const TRect* clipRect, uint8_t alpha, uint32_t color,
                                         uint8_t colorAmount) {
  // Nothing is drawn without an installed callback or with a null effect; the arguments pass
  // through unchanged.
  if (OnDrawEffect && effect != nullptr) OnDrawEffect(effect, x, y, clipRect, alpha, color, colorAmount);
}

// The bump-map name and the blending mode are ignored; a null srcRect leaves rect empty, so the
// whole picture is drawn. Output goes to Dest(), the kept picture while DrawInto has named one,
// else the target.
void SurfGraphic::Draw(std::string_view picture, std::string_view, TBlendingMode, int32_t x,
                       int32_t y, uint8_t alpha, const TRect* srcRect) {
  if (picture.empty()) return;
  std::optional<TRect> rect;
  if (srcRect != nullptr) rect = *srcRect;
  surfaces_.DrawWithAlphaChannel(picture, Dest(), x, y, alpha, rect);
}

void SurfGraphic::DrawBumpMap(std::string_view picture, std::string_view bumpMapPicture, int32_t x,
                              int32_t y) {
  // Every bump operation works on the layer named "Bump"; without that map the call does nothing.
  TBumpMap* layer = FindBumpMap("Bump");
  if (layer == nullptr) return;
  // With a bump-map name, that map is copied into the layer at (x, y), unless it is unknown or is
  // the layer itself; the picture is not used then.
  if (!bumpMapPicture.empty()) {
    if (const TBumpMap* source = FindBumpMap(bumpMapPicture); source != nullptr && source != layer)
      CopyBumpMap(*layer, *source, x, y);
    return;
  }
  // Without a name, the layer is cleared under the picture's surface at (x, y); an unknown picture
  // leaves it as it is.
  if (const TSurface* surface = surfaces_.FindSurface(picture)) ClearBumpUnder(*layer, *surface, x, y);
}

void SurfGraphic::DrawRect(std::string_view, const TRect& rect, uint32_t color, uint8_t alpha, bool) {
  // The rectangle is always filled, whatever the caller asks.
  surfaces_.DrawColorRect(Dest(), rect, alpha, color);
}

void SurfGraphic::DrawLine(std::string_view, int32_t, int32_t, int32_t, int32_t, uint32_t, uint8_t) {}

// Draws the first count glyphs of the font engine's list: count 10 with 4 glyphs draws 4; a
// missing engine or a count of zero or less draws nothing.
void SurfGraphic::ExtDraw(std::string_view picture, int32_t count) {
  if (FontEngine == nullptr || count <= 0) return;
  const auto& glyphs = FontEngine->Glyphs;
  count = std::min<int32_t>(count, static_cast<int32_t>(glyphs.size()));
  surfaces_.ExtDraw(picture, Dest(), glyphs, count);
}

void SurfGraphic::DrawColoredAlpha(std::string_view picture, std::string_view, int32_t x, int32_t y,
                                   uint32_t color, uint8_t alpha) {
  if (picture.empty()) return;
  // The whole picture keeps its alpha shape but takes one colour through kSilhouetteTint.
  surfaces_.DrawWithAlphaChannel(picture, Dest(), x, y, alpha, std::nullopt, color, kSilhouetteTint);
}

void SurfGraphic::GetPictureSize(int32_t& width, int32_t& height, std::string_view picture) {
  // Zeroed first, so an empty name reports 0 by 0.
  width = 0;
  height = 0;
  if (picture.empty()) return;
  const TSurfaceSize size = surfaces_.GetSurfaceSize(picture);
  width = size.Width;
  height = size.Height;
}

void SurfGraphic::GetScreenSize(int32_t& width, int32_t& height) {
  width = surfaces_.ScreenWidth;
  height = surfaces_.ScreenHeight;
}

void SurfGraphic::PlaySound(std::string_view sound, int32_t volume) {
  if (OnPlaySound) OnPlaySound(sound, volume);
}

void SurfGraphic::PostFormDraw(std::string_view formName) {
  if (OnPostFormDraw) OnPostFormDraw(formName);
}

// As DrawColoredAlpha, but only the srcRect part of the picture is drawn.
void SurfGraphic::LowExtDraw(std::string_view picture, const TRect& srcRect, std::string_view,
                             int32_t x, int32_t y, uint32_t color, uint8_t alpha) {
  if (picture.empty()) return;
  surfaces_.DrawWithAlphaChannel(picture, Dest(), x, y, alpha, srcRect, color, kSilhouetteTint);
}

}  // namespace zv
