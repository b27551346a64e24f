// The pixel operations of the composition scripts on decoded pictures (24-bit colour,
// optionally with an 8-bit alpha): placing a tinted picture with an opacity, rotating,
// scaling, cropping, flipping and changing hue, lightness and saturation. Every operation
// clips to the real bounds of its pictures; sizes are checked by the caller against
// ComposedSizeAllowed before anything is allocated.
#pragma once

#include <array>
#include <cstdint>

#include "core/pictures/raw_picture.h"

namespace zv {

// The largest picture a script may build: far above the 800 x 600 screen, far below what
// would let a script allocate gigabytes.
inline constexpr int64_t kMaxComposedSide = 4096;
inline constexpr int64_t kMaxComposedPixels = 2048 * 2048;
bool ComposedSizeAllowed(int64_t width, int64_t height);

// A rectangle of pixels; Right and Bottom are exclusive (width = Right - Left).
struct TComposeRect {
  int64_t Left = 0;
  int64_t Top = 0;
  int64_t Right = 0;
  int64_t Bottom = 0;
  int64_t Width() const { return Right - Left; }
  int64_t Height() const { return Bottom - Top; }
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TComposeRect&, const TComposeRect&) = default;
};

// The part of the rectangle that lies inside a picture of the given size.
TComposeRect ClipRect(const TComposeRect& rect, int64_t width, int64_t height);

// A black 24-bit picture (no alpha).
TRawPicture BlackPicture(uint32_t width, uint32_t height);
// The picture as 3 channels (no alpha) or 4 (with alpha): grey spreads to colour.
TRawPicture ComposablePicture(const TRawPicture& picture);

// Moves every colour towards `color` by value/255 (value clamped to 0..255); alpha stays.
void TintPicture(TRawPicture& picture, const std::array<uint8_t, 3>& color, int value);

// Places the rectangle `src` of the picture at (left, top) of the result with opacity
// alfa/255 (clamped). A result without alpha stays opaque and blends the picture over its
// colour; when the picture has alpha and the result has none, the result gets an alpha
// plane (opaque everywhere) whose placed rectangle takes the picture's alpha, so a picture
// placed on an empty result keeps its transparency. A result with alpha composites the
// picture over itself. Parts outside either picture are left out.
void PlacePicture(TRawPicture& result, const TRawPicture& picture, const TComposeRect& src,
                  int64_t left, int64_t top, int alfa);

// The picture turned by `degrees` (counter-clockwise as seen on screen) about (cx, cy),
// keeping its size; pixels that come from outside are transparent (black without alpha).
// Multiples of 90 degrees move pixels exactly.
TRawPicture RotatePicture(const TRawPicture& picture, double cx, double cy, double degrees);

// The picture resampled to width x height (box filter when shrinking, linear when growing),
// with colours weighted by alpha so transparent pixels do not bleed into the edges.
TRawPicture ScalePicture(const TRawPicture& picture, uint32_t width, uint32_t height);

// The part of the picture inside the rectangle (clipped to the picture; may be empty).
TRawPicture CropPicture(const TRawPicture& picture, const TComposeRect& rect);

void FlipHorizontal(TRawPicture& picture);
void FlipVertical(TRawPicture& picture);

// Every pixel's colour changed in the 240-step hue-lightness-saturation model; alpha stays.
void ChangePictureHls(TRawPicture& picture, int hue, int saturation, int lightness);

}  // namespace zv
