// What drawing reads of a particle: position (the system's added), alpha 0..1, colour
// channels 0..255, colour value 0..1 (0: no tint) and frame number. Every update copies them
// beside the particle's first bytes, so that a frame's draw does not go through its list of
// values; single precision, as the particle keeps them.
#pragma once

#include <cstdint>

namespace zv {

struct TParticleLook {
  float X = 0;
  float Y = 0;
  float Alpha = 1;
  float Red = 255;
  float Green = 255;
  float Blue = 255;
  float Fade = 0;
  int32_t Frame = 0;
};

}  // namespace zv
