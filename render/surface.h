// TSurface: one named picture of the surface engine, a block of pixels in the display's format
// with an optional alpha plane of one byte per pixel. Plain data held by value in the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct TSurface {
  std::string Name;      // the key everything finds it by; for pictures usually the file name
  std::string FileName;  // archive entry or file path it was loaded from; empty when made empty
  int32_t AlphaPitch = -1;  // bytes per alpha row (the width) or -1 when there is no alpha plane
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Alpha;   // Width x Height bytes, 0 transparent .. 255 opaque
  std::vector<uint8_t> Pixels;  // Pitch x Height bytes: the pixel memory; empty while released
  int32_t Pitch = 0;            // bytes from one pixel row to the next

  // Address of the first pixel; null while the pixel memory is released.
  uint8_t* Bits() { return Pixels.empty() ? nullptr : Pixels.data(); }
  const uint8_t* Bits() const { return Pixels.empty() ? nullptr : Pixels.data(); }
  bool HasPixels() const {
    return !Pixels.empty() && Width > 0 && Height > 0 &&
           Pixels.size() >= static_cast<size_t>(Pitch) * static_cast<size_t>(Height);
  }
  bool HasAlphaPlane() const {
    return AlphaPitch != -1 && Alpha.size() >= static_cast<size_t>(Width) * static_cast<size_t>(Height);
  }
};

}  // namespace zv
