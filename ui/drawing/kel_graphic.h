// IKelGraphic: the one drawing interface of the interface toolkit. Fonts, widgets and the
// interface engine never touch surfaces or sounds themselves; they draw, measure pictures
// and play sounds through this interface, which the host implements (SurfGraphic does it
// over the surface engine).
#pragma once

#include <cstdint>
#include <string_view>

#include "core/geometry_types.h"

namespace zv {

class TKelParticleEffect;  // a running particle effect of the effects library

// How a widget asks its picture to be blended. Widgets carry it and pass it through; the
// game's own host draws every picture with the plain alpha blend whatever the mode.
enum class TBlendingMode : uint8_t {
  bmNormal,
  bmAddBlend,
  bmMulBlend,
  bmAvrBlend,
  bmAddBump,
  bmMulBump,
  bmAvrBump
};
inline constexpr std::string_view kBlendingModeNames[] = {
    "bmNormal", "bmAddBlend", "bmMulBlend", "bmAvrBlend", "bmAddBump", "bmMulBump", "bmAvrBump"};

// Pictures and sounds are named; coordinates are screen pixels (may be negative); alpha is
// 0 transparent .. 255 opaque, multiplied with the picture's own alpha; colours are
// 0x00BBGGRR. An optional rectangle is passed as a pointer that may be null. The host
// outlives every engine that holds its interface; the engines do not own it.
class IKelGraphic {
public:
  virtual ~IKelGraphic() = default;

  // Draws a particle effect with its particles offset by (x, y); no clip rectangle means the
  // whole screen; a colorAmount other than 0 recolours every particle with color.
  virtual void DrawKelInterfaceEffect(const TKelParticleEffect* effect, int32_t x, int32_t y,
                                      const TRect* clipRect, uint8_t alpha, uint32_t color,
                                      uint8_t colorAmount) = 0;
  // Shows the picture (or its srcRect part, right and bottom inclusive) at (x, y). A name
  // that no picture bears draws nothing.
  virtual void Draw(std::string_view picture, std::string_view bumpMapPicture,
                    TBlendingMode blendingMode, int32_t x, int32_t y, uint8_t alpha,
                    const TRect* srcRect) = 0;
  // Enters the area of a widget in the bump layer.
  virtual void DrawBumpMap(std::string_view picture, std::string_view bumpMapPicture, int32_t x,
                           int32_t y) = 0;
  // Tints the rectangle with the colour.
  virtual void DrawRect(std::string_view unused, const TRect& rect, uint32_t color,
                        uint8_t alpha, bool fill) = 0;
  virtual void DrawLine(std::string_view unused, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        uint32_t color, uint8_t alpha) = 0;
  // Draws the first count glyph placements prepared in the font engine from the font picture.
  virtual void ExtDraw(std::string_view picture, int32_t count) = 0;
  // Shows the picture's shape in one colour.
  virtual void DrawColoredAlpha(std::string_view picture, std::string_view unused, int32_t x,
                                int32_t y, uint32_t color, uint8_t alpha) = 0;
  // Size of a picture; 0 and 0 for a name that no picture bears.
  virtual void GetPictureSize(int32_t& width, int32_t& height, std::string_view picture) = 0;
  // Size of the screen the forms are laid out on.
  virtual void GetScreenSize(int32_t& width, int32_t& height) = 0;
  // Starts a sound of the game's sound list at a volume of 0 to 100.
  virtual void PlaySound(std::string_view sound, int32_t volume) = 0;
  // Called after each visible top-level form has been drawn.
  virtual void PostFormDraw(std::string_view formName) = 0;
  // Draws the srcRect part of the picture (right and bottom inclusive) at (x, y) in one
  // colour, as DrawColoredAlpha does the whole picture.
  virtual void LowExtDraw(std::string_view picture, const TRect& srcRect, std::string_view unused,
                          int32_t x, int32_t y, uint32_t color, uint8_t alpha) = 0;
};

}  // namespace zv
