// The fast draw at fractional positions for 32-bit pixels: each step takes up to eight pixels
// (AVX2) or four (SSE2) of a row, mixes them with their right, lower and lower-right
// neighbours, blends them into the destination and stores them, all in registers. Particles
// are small pictures drawn thousands of times a frame, so nothing is copied: missing
// neighbours (past the source's right edge or last row) are masked to zero where they are
// loaded, and a step whose mixed alpha is zero everywhere (a sprite's soft rim) is skipped
// before the destination is read. A draw at a whole position (the particles of the screen
// effects) mixes with one neighbour only and has a shorter step of its own.
//
// Every lane computes exactly DrawRealPlain's formula: the four-weight sums stay below 65536
// (the weights add up to at most 255), the tint's floor division is a signed high multiply, and
// the mixed alpha is at most 254, so the plain draw's opaque copy never happens here either.
#include <algorithm>
#include <cstring>

#include "render/blend_kernels.h"
#include "render/real_draw.h"

namespace zv::blend {

namespace {

// The TRealDraw of one such draw at the alpha.
TRealDraw WholeJob(const TSurface& source, TSurface& dest, const TWholeDraw& d, int alpha) {
  TRealDraw job;
  job.Alpha = alpha;
  job.Source = &source;
  job.Dest = &dest;
  job.C0 = d.C0;
  job.C1 = d.C1;
  job.R0 = d.R0;
  job.R1 = d.R1;
  job.DestX = d.DestX;
  job.DestY = d.DestY;
  job.W[3] = 255;
  return job;
}

}  // namespace

}  // namespace zv::blend

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace zv::blend::detail {

namespace {

// Loading from kLaneOnes + 8 - k gives k lanes of ones, then zeros; kByteOnes the same for bytes.
alignas(32) constexpr int32_t kLaneOnes[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
alignas(32) constexpr uint8_t kByteOnes[32] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                               255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0,
                                               0, 0, 0, 0, 0, 0, 0, 0};

inline __m128i ByteMask(int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kByteOnes + 16 - k)); }

// Sixteen bytes of `data` from `at` on, zero past `size` (only a picture's last rows get there).
inline __m128i Load16Bytes(const uint8_t* data, size_t size, size_t at) {
  if (at + 16 <= size) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
  alignas(16) uint8_t bytes[16] = {};
  if (at < size) std::memcpy(bytes, data + at, size - at);
  return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

// The same with SSSE3 and up: near the end the last sixteen bytes are loaded and moved down by
// a byte shuffle, so a picture's last rows (every row of a small sprite's lower half) cost no
// copy through memory, whose narrow stores the wide load then has to wait for.
alignas(32) constexpr uint8_t kShiftDown[32] = {0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,
                                                11,   12,   13,   14,   15,   0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                                0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

__attribute__((target("avx2"), always_inline)) inline __m128i Load16BytesAvx2(const uint8_t* data, size_t size, size_t at) {
  if (at + 16 <= size) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
  if (size < 16 || at >= size) return Load16Bytes(data, size, at);
  const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + size - 16));
  return _mm_shuffle_epi8(last, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShiftDown + (at + 16 - size))));
}

// What every step of one draw shares: the source's memory and geometry, the destination's
// rows, the weights and the call's alpha factor (256 for A' = A).
struct TFusedJob {
  const uint8_t* Bits;
  size_t PixelBytes;
  const uint8_t* Alphas;
  size_t AlphaBytes;
  int64_t Pitch, AlphaPitch, SourceWidth, SourceHeight;
  uint8_t* DestRow;  // destination pixel of column C0 in row R0
  int64_t DestPitch, DestRoom;  // DestRoom: pixels from DestX to the destination's right edge
  int AlphaFactor;

  explicit TFusedJob(const TRealDraw& job)
      : Bits(job.Source->Bits()),
        PixelBytes(job.Source->Pixels.size()),
        Alphas(job.Source->Alpha.data()),
        AlphaBytes(job.Source->Alpha.size()),
        Pitch(job.Source->Pitch),
        AlphaPitch(job.Source->AlphaPitch),
        SourceWidth(job.Source->Width),
        SourceHeight(job.Source->Height),
        DestRow(job.Dest->Bits() + static_cast<size_t>(job.DestY) * job.Dest->Pitch + static_cast<size_t>(job.DestX) * 4),
        DestPitch(job.Dest->Pitch),
        DestRoom(job.Dest->Width - job.DestX),
        AlphaFactor(job.Alpha == 255 ? 256 : job.Alpha) {}
};

// The mixed alpha of up to eight pixels (columns c.. of rows r and r + 1): k pixels, of which
// the first kr have a right neighbour inside the source. Words 0..7.
inline __m128i MixAlpha(const TFusedJob& f, int64_t r, int64_t c, int k, int kr, const __m128i w[4]) {
  const __m128i z = _mm_setzero_si128();
  const __m128i keep = ByteMask(k), keepRight = ByteMask(kr);
  const size_t top = static_cast<size_t>(r * f.AlphaPitch + c);
  const __m128i t = Load16Bytes(f.Alphas, f.AlphaBytes, top);
  __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_and_si128(t, keep), z), w[0]),
                              _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_and_si128(_mm_srli_si128(t, 1), keepRight), z), w[1]));
  if (r + 1 < f.SourceHeight) {
    const __m128i b = Load16Bytes(f.Alphas, f.AlphaBytes, top + static_cast<size_t>(f.AlphaPitch));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_and_si128(b, keep), z), w[2]));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_and_si128(_mm_srli_si128(b, 1), keepRight), z), w[3]));
  }
  return _mm_srli_epi16(sum, 8);
}

// MixAlpha for the AVX2 draw, with its loads.
__attribute__((target("avx2"), always_inline)) inline __m128i MixAlphaAvx2(const TFusedJob& f, int64_t r, int64_t c,
                                                                           int k, int kr, const __m128i w[4]) {
  const __m128i keep = ByteMask(k), keepRight = ByteMask(kr);
  const size_t top = static_cast<size_t>(r * f.AlphaPitch + c);
  const __m128i t = Load16BytesAvx2(f.Alphas, f.AlphaBytes, top);
  __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_cvtepu8_epi16(_mm_and_si128(t, keep)), w[0]),
                              _mm_mullo_epi16(_mm_cvtepu8_epi16(_mm_and_si128(_mm_srli_si128(t, 1), keepRight)), w[1]));
  if (r + 1 < f.SourceHeight) {
    const __m128i b = Load16BytesAvx2(f.Alphas, f.AlphaBytes, top + static_cast<size_t>(f.AlphaPitch));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_cvtepu8_epi16(_mm_and_si128(b, keep)), w[2]));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_cvtepu8_epi16(_mm_and_si128(_mm_srli_si128(b, 1), keepRight)), w[3]));
  }
  return _mm_srli_epi16(sum, 8);
}

inline bool AllZero(__m128i words) { return _mm_movemask_epi8(_mm_cmpeq_epi16(words, _mm_setzero_si128())) == 0xFFFF; }

// ---- AVX2: eight pixels a step ----

struct TAvx2Consts {
  __m256i W[4], C16, Tint2, V255, Byte3, SpreadLo, SpreadHi;
  __m128i AlphaW[4], Factor;
  bool Tinted;
};

__attribute__((target("avx2"))) TAvx2Consts MakeAvx2Consts(const TRealDraw& job, const TAlphaParams& p,
                                                           int factor) {
  TAvx2Consts k;
  for (int i = 0; i < 4; ++i) {
    k.W[i] = _mm256_set1_epi16(static_cast<short>(job.W[i]));
    k.AlphaW[i] = _mm_set1_epi16(static_cast<short>(job.W[i]));
  }
  const short b = p.Color32[0], g = p.Color32[1], r = p.Color32[2];
  k.C16 = _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
  k.Tint2 = _mm256_set1_epi16(static_cast<short>(p.Tint * 2));
  k.V255 = _mm256_set1_epi16(255);
  k.Byte3 = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  // A' of pixels 0..7 in words 0..7 of both lanes: the unpacked low halves hold pixels 0, 1
  // (lane 0) and 4, 5 (lane 1), the high halves 2, 3 and 6, 7; each word goes to the four
  // channel words of its pixel.
  k.SpreadLo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3,  //
                                8, 9, 8, 9, 8, 9, 8, 9, 10, 11, 10, 11, 10, 11, 10, 11);
  k.SpreadHi = _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7,  //
                                12, 13, 12, 13, 12, 13, 12, 13, 14, 15, 14, 15, 14, 15, 14, 15);
  k.Factor = _mm_set1_epi16(static_cast<short>(factor));
  k.Tinted = p.Tint != 0;
  return k;
}

__attribute__((target("avx2"), always_inline)) inline __m256i Mix8(__m256i t0, __m256i t1, __m256i b0, __m256i b1,
                                                                   const __m256i w[4]) {
  __m256i sum = _mm256_mullo_epi16(t0, w[0]);
  sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(t1, w[1]));
  sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(b0, w[2]));
  sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(b1, w[3]));
  return _mm256_srli_epi16(sum, 8);
}

__attribute__((target("avx2"), always_inline)) inline __m256i BlendWords(__m256i m, __m256i d, __m256i ap,
                                                                         const TAvx2Consts& k) {
  __m256i t = m;
  if (k.Tinted)
    t = _mm256_add_epi16(k.C16, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(m, k.C16), 7), k.Tint2));
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(ap, t), _mm256_mullo_epi16(_mm256_sub_epi16(k.V255, ap), d)), 8);
}

}  // namespace

namespace {

// The rows of a whole-position draw: source columns C0..C1-1 and rows R0..R1-1, each pixel
// its lower-right neighbour, blended at destRow (the destination pixel of (C0, R0)).
// The lanes of one step of a whole-position draw: n pixels of the row, of which the first nr
// have their lower-right neighbour inside the source, and the masks of those counts.
struct TWholeLanes {
  __m128i KeepAlpha;  // nr bytes of ones
  __m256i Mask;       // n lanes of ones
  __m256i MaskRight;  // nr lanes of ones
};

__attribute__((target("avx2"), always_inline)) inline TWholeLanes WholeLanes(int n, int nr) {
  return {ByteMask(nr), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLaneOnes + 8 - n)),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLaneOnes + 8 - nr))};
}

// One step: up to eight pixels at dp from the source row below (`under`, alphas from
// alphaRow), columns c.. of the source; whole: eight pixels lie inside the destination row.
__attribute__((target("avx2"), always_inline)) inline void DrawWholeStepAvx2(const TFusedJob& f, const TAvx2Consts& k,
                                                                             const uint8_t* under, size_t alphaRow,
                                                                             int64_t c, const TWholeLanes& lanes,
                                                                             uint8_t* dp, bool whole) {
  const __m256i z = _mm256_setzero_si256();
  const __m128i a8 = _mm_subs_epu8(
      _mm_and_si128(Load16BytesAvx2(f.Alphas, f.AlphaBytes, alphaRow + static_cast<size_t>(c + 1)), lanes.KeepAlpha),
      _mm_set1_epi8(1));
  const __m128i a = _mm_cvtepu8_epi16(a8);
  if (AllZero(a)) return;
  const __m128i ap = _mm_srli_epi16(_mm_mullo_epi16(a, k.Factor), 8);
  const __m256i m = _mm256_subs_epu8(
      _mm256_maskload_epi32(reinterpret_cast<const int*>(under + 4 * (c + 1)), lanes.MaskRight), _mm256_set1_epi8(1));
  const __m256i dv = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dp))
                           : _mm256_maskload_epi32(reinterpret_cast<const int*>(dp), lanes.Mask);
  const __m256i apBoth = _mm256_broadcastsi128_si256(ap);
  const __m256i rLo = BlendWords(_mm256_unpacklo_epi8(m, z), _mm256_unpacklo_epi8(dv, z),
                                 _mm256_shuffle_epi8(apBoth, k.SpreadLo), k);
  const __m256i rHi = BlendWords(_mm256_unpackhi_epi8(m, z), _mm256_unpackhi_epi8(dv, z),
                                 _mm256_shuffle_epi8(apBoth, k.SpreadHi), k);
  const __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_cvtepu16_epi32(a), z), k.Byte3);
  const __m256i out = _mm256_blendv_epi8(_mm256_packus_epi16(rLo, rHi), dv, keep);
  if (whole)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dp), out);
  else
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dp), lanes.Mask, out);
}

// The rows of a whole-position draw: source columns C0..C1-1 and rows R0..R1-1, each pixel
// its lower-right neighbour, blended at destRow (the destination pixel of (C0, R0)).
__attribute__((target("avx2"), always_inline)) inline void DrawWholeRowsAvx2(const TFusedJob& f, const TAvx2Consts& k,
                                                                             uint8_t* destRow, int64_t destRoom,
                                                                             int64_t C0, int64_t C1, int64_t R0,
                                                                             int64_t R1) {
  uint8_t* drow = destRow;
  // A row whose lower neighbours lie past the source's last row mixes nothing.
  const int64_t rows = std::min(R1, f.SourceHeight - 1);
  if (C1 - C0 <= 8) {
    // One step a row (particles): its lanes and masks are the same on every row.
    const int n = static_cast<int>(C1 - C0);
    // Lanes whose right neighbour lies past the source's last column mix nothing.
    const int nr = static_cast<int>(std::min<int64_t>(n, f.SourceWidth - C0 - 1));
    if (nr <= 0) return;
    const TWholeLanes lanes = WholeLanes(n, nr);
    const bool whole = 8 <= destRoom;
    for (int64_t r = R0; r < rows; ++r, drow += f.DestPitch)
      DrawWholeStepAvx2(f, k, f.Bits + static_cast<size_t>((r + 1) * f.Pitch),
                        static_cast<size_t>((r + 1) * f.AlphaPitch), C0, lanes, drow, whole);
    return;
  }
  for (int64_t r = R0; r < rows; ++r, drow += f.DestPitch) {
    const uint8_t* under = f.Bits + static_cast<size_t>((r + 1) * f.Pitch);
    const size_t alphaRow = static_cast<size_t>((r + 1) * f.AlphaPitch);
    for (int64_t c = C0; c < C1; c += 8) {
      const int n = static_cast<int>(std::min<int64_t>(8, C1 - c));
      const int nr = static_cast<int>(std::min<int64_t>(n, f.SourceWidth - c - 1));
      if (nr <= 0) continue;
      const int64_t x = c - C0;
      DrawWholeStepAvx2(f, k, under, alphaRow, c, WholeLanes(n, nr), drow + 4 * x, x + 8 <= destRoom);
    }
  }
}

}  // namespace

// A draw at a whole position has the weights (0, 0, 0, 255): each pixel is its lower-right
// neighbour times 255 / 256, and for a byte v that is (255 v) >> 8 = v - 1 (0 stays 0), a
// saturated subtraction of 1 on all bytes at once. Particles drawn by the screen effects sit
// on whole pixels, so this is their draw.
__attribute__((target("avx2"))) void DrawReal32WholeAvx2(const TRealDraw& job, const TAlphaParams& p) {
  const TFusedJob f(job);
  const TAvx2Consts k = MakeAvx2Consts(job, p, f.AlphaFactor);
  DrawWholeRowsAvx2(f, k, f.DestRow, f.DestRoom, job.C0, job.C1, job.R0, job.R1);
}

// The draws of a sprite batch one after another: the source's geometry is read once, the
// mixing constants are made again only when a draw's parameters differ from the one before,
// and the destination rows of the draw a few places ahead are fetched meanwhile.
__attribute__((target("avx2"))) void DrawWholeBatchAvx2(const TSurface& source, TSurface& dest,
                                                        std::span<const TWholeDraw> draws,
                                                        std::span<const TAlphaParams> params) {
  constexpr size_t kAhead = 4;
  TRealDraw job;
  job.Source = &source;
  job.Dest = &dest;
  job.W[3] = 255;
  const TFusedJob f(job);
  uint8_t* const bits = dest.Bits();
  const auto pitch = static_cast<size_t>(dest.Pitch);
  int32_t current = -1;
  TAvx2Consts k{};
  for (size_t i = 0; i < draws.size(); ++i) {
    if (i + kAhead < draws.size()) {
      const TWholeDraw& ahead = draws[i + kAhead];
      const uint8_t* row = bits + static_cast<size_t>(ahead.DestY) * pitch + static_cast<size_t>(ahead.DestX) * 4;
      const size_t last = static_cast<size_t>(ahead.C1 - ahead.C0) * 4 - 1;
      for (int32_t r = ahead.R0; r < ahead.R1; ++r, row += pitch) {
        __builtin_prefetch(row, 1, 3);
        __builtin_prefetch(row + last, 1, 3);
      }
    }
    const TWholeDraw& d = draws[i];
    if (d.Params != current) {
      current = d.Params;
      const TAlphaParams& p = params[static_cast<size_t>(current)];
      k = MakeAvx2Consts(job, p, p.Alpha == 255 ? 256 : p.Alpha);
    }
    DrawWholeRowsAvx2(f, k, bits + static_cast<size_t>(d.DestY) * pitch + static_cast<size_t>(d.DestX) * 4,
                      dest.Width - d.DestX, d.C0, d.C1, d.R0, d.R1);
  }
}

__attribute__((target("avx2"))) void DrawReal32Avx2(const TRealDraw& job, const TAlphaParams& p) {
  if (job.W[0] == 0 && job.W[1] == 0 && job.W[2] == 0 && job.W[3] == 255) return DrawReal32WholeAvx2(job, p);
  const TFusedJob f(job);
  const TAvx2Consts k = MakeAvx2Consts(job, p, f.AlphaFactor);
  const __m256i z = _mm256_setzero_si256();
  uint8_t* drow = f.DestRow;
  for (int64_t r = job.R0; r < job.R1; ++r, drow += f.DestPitch) {
    const uint8_t* top = f.Bits + static_cast<size_t>(r * f.Pitch);
    const bool below = r + 1 < f.SourceHeight;
    for (int64_t c = job.C0; c < job.C1; c += 8) {
      const int n = static_cast<int>(std::min<int64_t>(8, job.C1 - c));
      const int nr = static_cast<int>(std::min<int64_t>(n, f.SourceWidth - c - 1));
      const __m128i a = MixAlphaAvx2(f, r, c, n, nr, k.AlphaW);
      if (AllZero(a)) continue;
      const __m128i ap = _mm_srli_epi16(_mm_mullo_epi16(a, k.Factor), 8);
      const __m256i mask = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLaneOnes + 8 - n));
      const __m256i maskRight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLaneOnes + 8 - nr));
      const int* here = reinterpret_cast<const int*>(top + 4 * c);
      const __m256i t0 = _mm256_maskload_epi32(here, mask);
      const __m256i t1 = _mm256_maskload_epi32(here + 1, maskRight);
      __m256i b0 = z, b1 = z;
      if (below) {
        const int* under = reinterpret_cast<const int*>(top + f.Pitch + 4 * c);
        b0 = _mm256_maskload_epi32(under, mask);
        b1 = _mm256_maskload_epi32(under + 1, maskRight);
      }
      const __m256i mLo = Mix8(_mm256_unpacklo_epi8(t0, z), _mm256_unpacklo_epi8(t1, z), _mm256_unpacklo_epi8(b0, z),
                               _mm256_unpacklo_epi8(b1, z), k.W);
      const __m256i mHi = Mix8(_mm256_unpackhi_epi8(t0, z), _mm256_unpackhi_epi8(t1, z), _mm256_unpackhi_epi8(b0, z),
                               _mm256_unpackhi_epi8(b1, z), k.W);
      const int64_t x = c - job.C0;
      uint8_t* dp = drow + 4 * x;
      // Eight whole pixels inside the row are loaded and stored whole: lanes past n have
      // alpha 0 and store back what they read.
      const bool whole = x + 8 <= f.DestRoom;
      const __m256i dv = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dp))
                               : _mm256_maskload_epi32(reinterpret_cast<const int*>(dp), mask);
      const __m256i apBoth = _mm256_broadcastsi128_si256(ap);
      const __m256i rLo = BlendWords(mLo, _mm256_unpacklo_epi8(dv, z), _mm256_shuffle_epi8(apBoth, k.SpreadLo), k);
      const __m256i rHi = BlendWords(mHi, _mm256_unpackhi_epi8(dv, z), _mm256_shuffle_epi8(apBoth, k.SpreadHi), k);
      // Alpha 0 keeps the pixel, and byte 3 is never written.
      const __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_cvtepu16_epi32(a), z), k.Byte3);
      const __m256i out = _mm256_blendv_epi8(_mm256_packus_epi16(rLo, rHi), dv, keep);
      if (whole)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dp), out);
      else
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dp), mask, out);
    }
  }
}

// ---- SSE2: four pixels a step ----

namespace {

// Up to four pixels from byte `at` of the source, zero past `count` pixels.
inline __m128i LoadPixels(const TFusedJob& f, size_t at, int count) {
  if (count <= 0) return _mm_setzero_si128();
  if (at + 16 <= f.PixelBytes)
    return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f.Bits + at)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneOnes + 8 - count)));
  alignas(16) uint8_t bytes[16] = {};
  std::memcpy(bytes, f.Bits + at, 4 * static_cast<size_t>(count));
  return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline __m128i Mix4(__m128i t0, __m128i t1, __m128i b0, __m128i b1, const __m128i w[4]) {
  __m128i sum = _mm_mullo_epi16(t0, w[0]);
  sum = _mm_add_epi16(sum, _mm_mullo_epi16(t1, w[1]));
  sum = _mm_add_epi16(sum, _mm_mullo_epi16(b0, w[2]));
  sum = _mm_add_epi16(sum, _mm_mullo_epi16(b1, w[3]));
  return _mm_srli_epi16(sum, 8);
}

inline __m128i Blend4(__m128i m, __m128i d, __m128i ap, __m128i c16, __m128i tint2, bool tinted) {
  __m128i t = m;
  if (tinted) t = _mm_add_epi16(c16, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(m, c16), 7), tint2));
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), ap);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(ap, t), _mm_mullo_epi16(inv, d)), 8);
}

}  // namespace

void DrawReal32Sse2(const TRealDraw& job, const TAlphaParams& p) {
  const TFusedJob f(job);
  __m128i w[4];
  for (int i = 0; i < 4; ++i) w[i] = _mm_set1_epi16(static_cast<short>(job.W[i]));
  const __m128i factor = _mm_set1_epi16(static_cast<short>(f.AlphaFactor));
  const short cb = p.Color32[0], cg = p.Color32[1], cr = p.Color32[2];
  const __m128i c16 = _mm_setr_epi16(cb, cg, cr, 0, cb, cg, cr, 0);
  const __m128i tint2 = _mm_set1_epi16(static_cast<short>(p.Tint * 2));
  const __m128i byte3 = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const bool tinted = p.Tint != 0;
  const __m128i z = _mm_setzero_si128();
  uint8_t* drow = f.DestRow;
  for (int64_t r = job.R0; r < job.R1; ++r, drow += f.DestPitch) {
    const size_t top = static_cast<size_t>(r * f.Pitch);
    const bool below = r + 1 < f.SourceHeight;
    for (int64_t c = job.C0; c < job.C1; c += 4) {
      const int n = static_cast<int>(std::min<int64_t>(4, job.C1 - c));
      const int nr = static_cast<int>(std::min<int64_t>(n, f.SourceWidth - c - 1));
      const __m128i a = MixAlpha(f, r, c, n, nr, w);
      if (AllZero(a)) continue;
      const __m128i ap = _mm_srli_epi16(_mm_mullo_epi16(a, factor), 8);
      const size_t at = top + static_cast<size_t>(4 * c);
      const __m128i t0 = LoadPixels(f, at, n), t1 = LoadPixels(f, at + 4, nr);
      __m128i b0 = z, b1 = z;
      if (below) {
        b0 = LoadPixels(f, at + static_cast<size_t>(f.Pitch), n);
        b1 = LoadPixels(f, at + static_cast<size_t>(f.Pitch) + 4, nr);
      }
      const __m128i mLo = Mix4(_mm_unpacklo_epi8(t0, z), _mm_unpacklo_epi8(t1, z), _mm_unpacklo_epi8(b0, z),
                               _mm_unpacklo_epi8(b1, z), w);
      const __m128i mHi = Mix4(_mm_unpackhi_epi8(t0, z), _mm_unpackhi_epi8(t1, z), _mm_unpackhi_epi8(b0, z),
                               _mm_unpackhi_epi8(b1, z), w);
      const int64_t x = c - job.C0;
      uint8_t* dp = drow + 4 * x;
      const bool whole = x + 4 <= f.DestRoom;
      alignas(16) uint8_t part[16] = {};
      if (!whole) std::memcpy(part, dp, 4 * static_cast<size_t>(n));
      uint8_t* io = whole ? dp : part;
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(io));
      const __m128i ap2 = _mm_unpacklo_epi16(ap, ap);
      const __m128i rLo = Blend4(mLo, _mm_unpacklo_epi8(dv, z), _mm_unpacklo_epi32(ap2, ap2), c16, tint2, tinted);
      const __m128i rHi = Blend4(mHi, _mm_unpackhi_epi8(dv, z), _mm_unpackhi_epi32(ap2, ap2), c16, tint2, tinted);
      const __m128i keep = _mm_or_si128(_mm_cmpeq_epi32(_mm_unpacklo_epi16(a, z), z), byte3);
      const __m128i out = _mm_or_si128(_mm_andnot_si128(keep, _mm_packus_epi16(rLo, rHi)), _mm_and_si128(keep, dv));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(io), out);
      if (!whole) std::memcpy(dp, part, 4 * static_cast<size_t>(n));
    }
  }
}

}  // namespace zv::blend::detail

namespace zv::blend {

void DrawReal32Fast(const TRealDraw& job, const TAlphaParams& p) {
  // A picture drawn onto itself would read rows this draw has already written.
  if (job.Source == job.Dest) return DrawRealPlain(job, p, false);
  if (detail::CpuHasAvx2())
    detail::DrawReal32Avx2(job, p);
  else
    detail::DrawReal32Sse2(job, p);
}

void DrawWholeBatch32(const TSurface& source, TSurface& dest, std::span<const TWholeDraw> draws,
                      std::span<const TAlphaParams> params) {
  if (detail::CpuHasAvx2()) return detail::DrawWholeBatchAvx2(source, dest, draws, params);
  for (const TWholeDraw& d : draws) {
    const TAlphaParams& p = params[static_cast<size_t>(d.Params)];
    detail::DrawReal32Sse2(WholeJob(source, dest, d, p.Alpha), p);
  }
}

}  // namespace zv::blend

#else  // no x86 vector unit: the plain draw is the fast one

namespace zv::blend {

void DrawReal32Fast(const TRealDraw& job, const TAlphaParams& p) { DrawRealPlain(job, p, false); }

void DrawWholeBatch32(const TSurface& source, TSurface& dest, std::span<const TWholeDraw> draws,
                      std::span<const TAlphaParams> params) {
  for (const TWholeDraw& d : draws) {
    const TAlphaParams& p = params[static_cast<size_t>(d.Params)];
    DrawRealPlain(WholeJob(source, dest, d, p.Alpha), p, false);
  }
}

}  // namespace zv::blend

#endif
