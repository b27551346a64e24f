// The alpha draw at fractional positions, after its clip: which source pixels are drawn where,
// the four mixing weights, and two ways of drawing it that give the same bytes: the plain
// per-pixel formula (any format) and the fast one for 32-bit pixels, which mixes and blends
// eight (AVX2) or four (SSE2) pixels of a row at a time in registers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/geometry_types.h"
#include "render/blend_kernels.h"
#include "render/surface.h"

namespace zv::blend {

// One clipped draw: source columns C0..C1-1 and rows R0..R1-1, each pixel mixing itself with
// its right, lower and lower-right neighbours (neighbours outside the source are transparent).
struct TRealDraw {
  const TSurface* Source = nullptr;
  TSurface* Dest = nullptr;
  int64_t C0 = 0, C1 = 0, R0 = 0, R1 = 0;
  int64_t DestX = 0, DestY = 0;  // where source pixel (C0, R0) lands
  int W[4] = {0, 0, 0, 0};       // weights of (c, r), (c + 1, r), (c, r + 1), (c + 1, r + 1)
  int Alpha = 255;               // the call's alpha 1..255
};

// The draw of `source` (with an alpha plane) onto `dest` at (x, y), cut to `rect` (inclusive
// source rectangle) or, without one, to the destination; nothing when nothing is left. The
// position must be finite and within a billion pixels.
std::optional<TRealDraw> PlanRealDraw(const TSurface& source, TSurface& dest, double x, double y,
                                      const std::optional<TRect>& rect, int alpha);

// Per pixel, for 16 and 32 bits.
void DrawRealPlain(const TRealDraw& job, const TAlphaParams& p, bool is16);
// 32-bit pixels only: the same bytes as DrawRealPlain. AVX2 where the processor has it, else
// SSE2; plain on other processors.
void DrawReal32Fast(const TRealDraw& job, const TAlphaParams& p);

// One draw of a sprite batch at a whole position, already cut: source columns C0..C1-1 and
// rows R0..R1-1 drawn with (C0, R0) at (DestX, DestY), with the parameters params[Params].
struct TWholeDraw {
  int32_t C0 = 0, C1 = 0, R0 = 0, R1 = 0;
  int32_t DestX = 0, DestY = 0;
  int32_t Params = 0;
};

// DrawReal32Fast of each draw in turn (weights (0, 0, 0, 255)), for 32-bit pixels, source and
// destination apart; the job's alpha is its parameters' Alpha (1..255).
void DrawWholeBatch32(const TSurface& source, TSurface& dest, std::span<const TWholeDraw> draws,
                      std::span<const TAlphaParams> params);

// Asks the processor to fetch the destination memory of a w x h draw at (x, y) (cut to the
// surface; at most 64 rows) ahead of the draw. Many small pictures scattered over a screen
// (particles) otherwise wait on memory for each of their rows.
void PrefetchDrawArea(const TSurface& dest, int bytesPerPixel, double x, double y, int w, int h);

// The variants behind DrawReal32Fast, for tests that check each one on any machine.
namespace detail {
#if defined(__x86_64__) || defined(__i386__)
void DrawReal32Sse2(const TRealDraw& job, const TAlphaParams& p);
void DrawReal32Avx2(const TRealDraw& job, const TAlphaParams& p);
void DrawWholeBatchAvx2(const TSurface& source, TSurface& dest, std::span<const TWholeDraw> draws,
                        std::span<const TAlphaParams> params);
#endif
}  // namespace detail

}  // namespace zv::blend
