// The hue-lightness-saturation colour model of the composition scripts' "ImageHueChange":
// 240 steps per channel, with the rounding of the formulas the scripts were written against,
// so that a script gives the same colours on every machine.
#pragma once

#include <array>
#include <cstdint>

namespace zv {

inline constexpr int kHlsMax = 240;           // steps of hue, lightness and saturation
inline constexpr int kHlsUndefinedHue = 160;  // the hue of a grey (max = min)

struct THls {
  int H = 0;  // 0..239
  int L = 0;  // 0..240
  int S = 0;  // 0..240
  friend bool operator==(const THls&, const THls&) = default;
};

using TRgb = std::array<uint8_t, 3>;

// Red, green and blue (0..255) in the model.
THls RgbToHls(uint8_t r, uint8_t g, uint8_t b);
// Back to red, green and blue; hue is taken modulo 240, lightness and saturation are clamped
// to 0..240 first.
TRgb HlsToRgb(const THls& hls);

// One colour with the hue turned by `hue` steps (modulo 240) and `saturation` and
// `lightness` added (the sums clamped to 0..240). Zero changes give the colour unchanged.
TRgb ChangeHls(uint8_t r, uint8_t g, uint8_t b, int hue, int saturation, int lightness);

}  // namespace zv
