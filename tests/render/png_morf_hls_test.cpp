// The 240-step hue-lightness-saturation model of ImageHueChange: forward values worked out by
// hand from the model's integer formulas (with halves rounded to even), the back conversion,
// and the changes a script asks for.
#include <gtest/gtest.h>

#include "render/compose/hls_model.h"

namespace zv {
namespace {

struct HlsCase {
  uint8_t R, G, B;
  THls Expected;  // H, L, S
};

// Worked examples (r', g', b' are the channel distances of the model):
//  (255,0,0): L = Round(61455/510 = 120.5) = 120 (half to even); S = Round(61327/255) = 240;
//             g' = b' = (10200+127)/255 = 40; H = b' - g' = 0.
//  (17,0,0):  L = Round(4335/510 = 8.5) = 8; S = Round(4088/17 = 240.47) = 240; H = 0.
//  (128,128,128): L = Round(61695/510 = 120.97) = 121, grey: S = 0, H = 160.
//  (255,128,0): g' = (127*40+127)/255 = 20, b' = 40: H = 40 - 20 = 20.
//  (100,150,200): L = Round(72255/510 = 141.68) = 142 > 120, d = 510-300 = 210,
//             S = Round((24000+105)/210 = 114.79) = 115; e = 100: r' = 40, g' = 20, b' = 0;
//             blue is the maximum: H = 160 + 20 - 40 = 140.
//  (255,0,128): b' = (127*40+127)/255 = 20, g' = 40: H = 20 - 40 = -20, brought to 220.
//  (200,220,40): L = Round((260*240+255)/510 = 122.85) = 123 > 120, d = 250,
//             S = Round((180*240+125)/250 = 173.3) = 173; e = 180: r' = (20*40+90)/180 = 4,
//             b' = (180*40+90)/180 = 40; green is the maximum: H = 80 + 4 - 40 = 44.
const HlsCase kCases[] = {
    {0, 0, 0, {160, 0, 0}},        {255, 255, 255, {160, 240, 0}}, {255, 0, 0, {0, 120, 240}},
    {0, 255, 0, {80, 120, 240}},   {0, 0, 255, {160, 120, 240}},   {17, 0, 0, {0, 8, 240}},
    {128, 128, 128, {160, 121, 0}}, {255, 128, 0, {20, 120, 240}}, {100, 150, 200, {140, 142, 115}},
    {255, 0, 128, {220, 120, 240}}, {200, 220, 40, {44, 123, 173}},
};

TEST(HlsModel, ForwardValuesOfTheFormulas) {
  for (const HlsCase& c : kCases) {
    EXPECT_EQ(RgbToHls(c.R, c.G, c.B), c.Expected)
        << int(c.R) << "," << int(c.G) << "," << int(c.B) << " gives H" << RgbToHls(c.R, c.G, c.B).H
        << " L" << RgbToHls(c.R, c.G, c.B).L << " S" << RgbToHls(c.R, c.G, c.B).S;
  }
}

TEST(HlsModel, BackConversion) {
  EXPECT_EQ(HlsToRgb({0, 120, 240}), (TRgb{255, 0, 0}));
  EXPECT_EQ(HlsToRgb({80, 120, 240}), (TRgb{0, 255, 0}));
  EXPECT_EQ(HlsToRgb({160, 120, 240}), (TRgb{0, 0, 255}));
  EXPECT_EQ(HlsToRgb({160, 0, 0}), (TRgb{0, 0, 0}));
  EXPECT_EQ(HlsToRgb({160, 240, 0}), (TRgb{255, 255, 255}));
  // Grey: 120 * 255 / 240 = 127.5, rounded up by the +120 of the scale.
  EXPECT_EQ(HlsToRgb({37, 120, 0}), (TRgb{128, 128, 128}));
  // Out-of-range input is clamped and wrapped, never read past the ramp.
  EXPECT_EQ(HlsToRgb({240, 500, -7}), (TRgb{255, 255, 255}));
  EXPECT_EQ(HlsToRgb({-240, 120, 240}), (TRgb{255, 0, 0}));
}

TEST(HlsModel, PureColoursSurviveTheRoundTrip) {
  const TRgb pure[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255},
                       {255, 0, 255}, {0, 0, 0}, {255, 255, 255}};
  for (const TRgb& c : pure) EXPECT_EQ(HlsToRgb(RgbToHls(c[0], c[1], c[2])), c);
}

TEST(HlsModel, Changes) {
  // Turning red by a third of the circle gives green, by two thirds blue.
  EXPECT_EQ(ChangeHls(255, 0, 0, 80, 0, 0), (TRgb{0, 255, 0}));
  EXPECT_EQ(ChangeHls(255, 0, 0, 160, 0, 0), (TRgb{0, 0, 255}));
  EXPECT_EQ(ChangeHls(255, 0, 0, -80, 0, 0), (TRgb{0, 0, 255}));
  EXPECT_EQ(ChangeHls(255, 0, 0, 240 * 5 + 80, 0, 0), (TRgb{0, 255, 0}));
  // Saturation taken away leaves the grey of the lightness (120 -> 128).
  EXPECT_EQ(ChangeHls(255, 128, 0, 0, -240, 0), (TRgb{128, 128, 128}));
  // Lightness is clamped to 240: white; to 0: black. Huge values do not overflow.
  EXPECT_EQ(ChangeHls(255, 0, 0, 0, 0, 240), (TRgb{255, 255, 255}));
  EXPECT_EQ(ChangeHls(255, 0, 0, 0, 0, -2147483647), (TRgb{0, 0, 0}));
  EXPECT_EQ(ChangeHls(12, 34, 56, 2147483647, 2147483647, 0)[0], ChangeHls(12, 34, 56, 2147483647 % 240, 240, 0)[0]);
  // No change leaves the colour exactly as it was (no round trip through the model).
  EXPECT_EQ(ChangeHls(128, 128, 128, 0, 0, 0), (TRgb{128, 128, 128}));
}

}  // namespace
}  // namespace zv
