// Row kernels of the drawing operations: one row of pixels at a time, given three running
// pointers (destination, source, alpha plane). Each kernel exists as the plain per-pixel formula
// and, for 32 bits, as a vectorised version that must give the same bytes (tests compare them).
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/pixel_format.h"

namespace zv::blend {

// Parameters of the alpha draw shared by every pixel of a call.
struct TAlphaParams {
  int Alpha = 255;  // global alpha 0..255, or 256 for A' = A (the draw at fractional positions)
  int Tint = 0;     // 0 = no tint, else 1..255 (1 = almost the colour, 255 = almost the source)
  bool Copy = false;  // Alpha 255 and tint 0: opaque source pixels are copied
  uint8_t Color32[3] = {0, 0, 0};  // blue, green, red of the colour
  uint16_t Color16 = 0;            // the colour as a 16-bit pixel
  uint32_t Masks[3] = {0, 0, 0};   // 16-bit channel masks: red, green, blue
  int Shifts[3] = {0, 0, 0};       // 16-bit channel shifts
};

// The parameters of one draw call: alpha and tint clamped by the caller to 0..255.
TAlphaParams MakeAlphaParams(const TPixelFormat& format, int alpha, uint32_t color, int tint);

// d <- source through alpha: A = 0 nothing; A = 255 with Copy: copy; else A' = (A Alpha) shr 8
// and per byte d <- (A' t + (255 - A') d) shr 8 with t the tinted source. Byte 3 is kept.
void AlphaRow32Plain(uint8_t* d, const uint8_t* s, const uint8_t* a, int n, const TAlphaParams& p);
void AlphaRow32Fast(uint8_t* d, const uint8_t* s, const uint8_t* a, int n, const TAlphaParams& p);
// A block of rows for AlphaBlock32Fast: the same per row, with what the vector kernels need
// made once per block (glyphs and particles are many short rows).
struct TAlphaBlock {
  uint8_t* Dest = nullptr;
  const uint8_t* Source = nullptr;
  const uint8_t* Alpha = nullptr;
  ptrdiff_t DestPitch = 0;
  ptrdiff_t SourcePitch = 0;
  ptrdiff_t AlphaPitch = 0;
  int Width = 0;
  int Height = 0;
};
void AlphaBlock32Fast(const TAlphaBlock& block, const TAlphaParams& p);
// The same for 16-bit pixels through the channel masks.
void AlphaRow16(uint8_t* d, const uint8_t* s, const uint8_t* a, int n, const TAlphaParams& p);

// One blended pixel from an already computed source value and alpha (used by the resampling
// draw): A = 0 must be excluded by the caller. alphaPrime is A'.
void BlendPixel32(uint8_t* d, const uint8_t s[3], int alphaPrime, const TAlphaParams& p);
void BlendPixel16(uint8_t* d, uint16_t s, int alphaPrime, const TAlphaParams& p);

// Saturating addition per byte (32 bits, all four bytes) or per channel field (16 bits).
void AddRow32Plain(uint8_t* d, const uint8_t* a, const uint8_t* b, int n);
void AddRow32Fast(uint8_t* d, const uint8_t* a, const uint8_t* b, int n);
void AddRow16(uint8_t* d, const uint8_t* a, const uint8_t* b, int n, const uint32_t masks[3]);

// Translucent colour: 32 bits per byte d <- (c alpha + (255 - alpha) d) shr 8; 16 bits only
// darkens, per channel ((d and M) (255 - alpha)) shr 8 and M.
void ColorRow32Plain(uint8_t* d, int n, int alpha, const uint8_t color[3]);
void ColorRow32Fast(uint8_t* d, int n, int alpha, const uint8_t color[3]);
void ColorRow16(uint8_t* d, int n, int alpha, const uint32_t masks[3]);

// The variants behind the Fast kernels, for tests that check each one on any machine.
namespace detail {
bool CpuHasAvx2();
#if defined(__x86_64__) || defined(__i386__)
void AlphaRow32Sse2(uint8_t* d, const uint8_t* s, const uint8_t* a, int n, const TAlphaParams& p);
void AlphaRow32Avx2(uint8_t* d, const uint8_t* s, const uint8_t* a, int n, const TAlphaParams& p);
void AddRow32Sse2(uint8_t* d, const uint8_t* a, const uint8_t* b, int n);
void AddRow32Avx2(uint8_t* d, const uint8_t* a, const uint8_t* b, int n);
void ColorRow32Sse2(uint8_t* d, int n, int alpha, const uint8_t color[3]);
void ColorRow32Avx2(uint8_t* d, int n, int alpha, const uint8_t color[3]);
#endif
}  // namespace detail

}  // namespace zv::blend
