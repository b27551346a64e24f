// Vectorised 32-bit row kernels (SSE2, four pixels per step; AVX2, eight, chosen at run time).
// Every lane computes exactly the plain formula of blend_kernels.cpp: products of two bytes fit
// an unsigned 16-bit lane, the tint's floor division is a signed high multiply, and pixels
// with alpha 0 or opaque copies are selected by masks, so the bytes are the same.
#include <cstring>

#include "render/blend_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Marks x86 builds, where the SSE2 and AVX2 kernels below are compiled; elsewhere the #else branch
// sends every Fast kernel to its plain formula.
#define ZV_HAVE_X86 1
#endif

namespace zv::blend {

#if defined(ZV_HAVE_X86)

namespace {

// Blends two pixels held as eight 16-bit words, four channels each from unpacking with zero; ap
// holds each pixel's A' repeated over its four words, and c16 and tint2 hold the colour and the
// doubled tint in the same layout.
inline __m128i Blend2(__m128i s16, __m128i d16, __m128i ap, __m128i c16, __m128i tint2, bool tinted) {
  __m128i t = s16;
  if (tinted) {
    // floor((s - c) tint / 256) = ((s - c) * 128 * (tint * 2)) >> 16
    const __m128i diff = _mm_slli_epi16(_mm_sub_epi16(s16, c16), 7);
    t = _mm_add_epi16(c16, _mm_mulhi_epi16(diff, tint2));
  }
  // The weights are A' and 255 - A', so the sum is at most 255 * 255 = 65025, which fits an
  // unsigned word, hence the logical shift. An opaque blend is not a copy: A' = 255, t = 200, d =
  // 0 gives 51000 >> 8 = 199, where the Copy path stores 200.
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), ap);
  const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(ap, t), _mm_mullo_epi16(inv, d16));
  return _mm_srli_epi16(sum, 8);
}

// The constants of the AVX2 alpha blend for one draw call, made once for all its rows.
struct TAvx2Blend {
  // C16 and Tint2 feed the tint as in Blend2; Byte3 selects each pixel's byte 3; All255 finds
  // opaque alpha; SpreadLo and SpreadHi broadcast A' to the channel words; Alpha is the global
  // alpha in every 32-bit element.
  __m256i C16, Tint2, V255, Byte3, All255, SpreadLo, SpreadHi, Alpha;
  bool Tinted = false;
  bool Copy = false;
};

__attribute__((target("avx2"))) TAvx2Blend MakeAvx2Blend(const TAlphaParams& p) {
  TAvx2Blend k;
  // Colour words are in the order unpacking gives them, two pixels per 128-bit lane. Each byte-3
  // word is 0, and that byte is restored from the destination anyway.
  k.C16 = _mm256_setr_epi16(p.Color32[0], p.Color32[1], p.Color32[2], 0, p.Color32[0], p.Color32[1],
                            p.Color32[2], 0, p.Color32[0], p.Color32[1], p.Color32[2], 0, p.Color32[0],
                            p.Color32[1], p.Color32[2], 0);
  // The tint is doubled so that, after the shift by 7, the high multiply still divides by 256
  // overall; tint 255 gives 510, well inside a signed word.
  k.Tint2 = _mm256_set1_epi16(static_cast<short>(p.Tint * 2));
  k.V255 = _mm256_set1_epi16(255);
  // Byte 3 of each little-endian 32-bit pixel; blendv takes the destination wherever this mask's
  // high bit is set.
  k.Byte3 = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  k.All255 = _mm256_set1_epi32(255);
  // Picks each pixel's A' (word 2i of the lane) into all four of its channel words.
  k.SpreadLo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3,  //
                                0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3);
  // SpreadHi picks words 2 and 3 (a2, a3) of each lane for the unpackhi half, which holds that
  // lane's pixels 2 and 3; SpreadLo does the same with words 0 and 1 for the unpacklo half.
  k.SpreadHi = _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7,  //
                                4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7);
  // Kept in 32 bits so that A times Alpha, up to 255 * 256 = 65280, is formed exactly by
  // mullo_epi32.
  k.Alpha = _mm256_set1_epi32(p.Alpha);
  k.Tinted = p.Tint != 0;
  k.Copy = p.Copy;
  return k;
}

// Eight 32-bit pixels blended as AlphaRow32Plain does: their source and destination words
// and their alpha bytes (pixel k in byte k), giving the words to store.
__attribute__((target("avx2"), always_inline)) inline __m256i Blend8(__m256i sv, __m256i dv, uint64_t a8,
                                                                     const TAvx2Blend& k) {
  // With Copy set and all eight alpha bytes 255, the whole step is the source with the
  // destination's byte 3. The tail step cannot take this branch, because its missing alpha bytes
  // are zero; the per-pixel copy further down still copies its opaque pixels.
  if (k.Copy && a8 == ~0ull) return _mm256_blendv_epi8(sv, dv, k.Byte3);
  const __m256i zero = _mm256_setzero_si256();
  // Alpha of pixels 0-3 in the low lane, 4-7 in the high lane, as 32-bit values.
  const __m256i a32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(a8)));
  // A' = (A Alpha) >> 8 in the low word of each 32-bit value.
  const __m256i ap32 = _mm256_srli_epi32(_mm256_mullo_epi32(a32, k.Alpha), 8);
  // Every value is at most 255, so the saturating pack clips nothing.
  const __m256i ap16 = _mm256_packus_epi32(ap32, ap32);  // per lane: a0 a1 a2 a3 a0 a1 a2 a3
  const __m256i apLo = _mm256_shuffle_epi8(ap16, k.SpreadLo);
  const __m256i apHi = _mm256_shuffle_epi8(ap16, k.SpreadHi);
  // Unpacking works inside each 128-bit lane: the Lo halves hold pixels 0, 1 and 4, 5, and the Hi
  // halves hold 2, 3 and 6, 7, matching the spread constants.
  const __m256i sLo = _mm256_unpacklo_epi8(sv, zero), sHi = _mm256_unpackhi_epi8(sv, zero);
  const __m256i dLo = _mm256_unpacklo_epi8(dv, zero), dHi = _mm256_unpackhi_epi8(dv, zero);
  __m256i tLo = sLo, tHi = sHi;
  if (k.Tinted) {
    tLo = _mm256_add_epi16(k.C16, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(sLo, k.C16), 7), k.Tint2));
    tHi = _mm256_add_epi16(k.C16, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(sHi, k.C16), 7), k.Tint2));
  }
  const __m256i rLo = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(apLo, tLo), _mm256_mullo_epi16(_mm256_sub_epi16(k.V255, apLo), dLo)), 8);
  const __m256i rHi = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(apHi, tHi), _mm256_mullo_epi16(_mm256_sub_epi16(k.V255, apHi), dHi)), 8);
  // Each result word is at most 65025 >> 8 = 254, so the pack clips nothing. Because the pack also
  // works per lane, it puts the pixels back in their original order.
  __m256i r = _mm256_packus_epi16(rLo, rHi);
  // Opaque pixels take the raw source word, byte 3 included, until the keep mask below restores
  // byte 3.
  if (k.Copy) r = _mm256_blendv_epi8(r, sv, _mm256_cmpeq_epi32(a32, k.All255));
  // Alpha 0 keeps the pixel, and byte 3 is never written.
  const __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi32(a32, zero), k.Byte3);
  return _mm256_blendv_epi8(r, dv, keep);
}

// One row with the call's constants: eight pixels a step, then the last one to seven as one
// more step with masked loads and stores (glyphs and particles are rows of 6 to 16 pixels,
// which would otherwise go mostly to the plain loop).
__attribute__((target("avx2"), always_inline)) inline void AlphaRowAvx2(uint8_t* d, const uint8_t* s,
                                                                        const uint8_t* a, int n,
                                                                        const TAvx2Blend& k) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t a8;
    std::memcpy(&a8, a + i, 8);
    // Eight transparent pixels are skipped without loading or storing anything.
    if (a8 == 0) continue;
    uint8_t* dp = d + 4 * i;
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dp));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dp), Blend8(sv, dv, a8, k));
  }
  if (i >= n) return;
  const int rest = n - i;
  uint64_t a8 = 0;
  // Only the remaining 1 to 7 alpha bytes are read; the upper bytes stay zero, so those lanes
  // count as alpha 0.
  std::memcpy(&a8, a + i, static_cast<size_t>(rest));
  if (a8 == 0) return;
  // Lane k is enabled when k < rest. Masked loads give zero in disabled lanes, and the masked
  // store writes only enabled lanes, so no byte past the row's end is touched.
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  int* dp = reinterpret_cast<int*>(d + 4 * i);
  const __m256i sv = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + 4 * i), mask);
  const __m256i dv = _mm256_maskload_epi32(dp, mask);
  _mm256_maskstore_epi32(dp, mask, Blend8(sv, dv, a8, k));
}

// The CPU is queried once, and the function-local static keeps the answer for every later call.
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace

namespace detail {

bool CpuHasAvx2() { return HasAvx2(); }

// The constants are built on each call; AlphaBlock32Avx2 builds them once for a whole block.
__attribute__((target("avx2"))) void AlphaRow32Avx2(uint8_t* d, const uint8_t* s, const uint8_t* a,
                                                     int n, const TAlphaParams& p) {
  AlphaRowAvx2(d, s, a, n, MakeAvx2Blend(p));
}

// The pitches are byte steps added to each pointer after every row, so the rows need not be
// contiguous.
__attribute__((target("avx2"))) void AlphaBlock32Avx2(const TAlphaBlock& b, const TAlphaParams& p) {
  const TAvx2Blend k = MakeAvx2Blend(p);
  uint8_t* d = b.Dest;
  const uint8_t* s = b.Source;
  const uint8_t* a = b.Alpha;
  for (int row = 0; row < b.Height; ++row, d += b.DestPitch, s += b.SourcePitch, a += b.AlphaPitch)
    AlphaRowAvx2(d, s, a, b.Width, k);
}

// Four pixels per step with the same formula as Blend8, using SSE2 only: selections use and,
// andnot and or, since blendv is not in SSE2.
void AlphaRow32Sse2(uint8_t* d, const uint8_t* s, const uint8_t* a, int n, const TAlphaParams& p) {
  const __m128i zero = _mm_setzero_si128();
  // 16-bit lanes suffice here: A times Alpha is at most 65280, and the logical shift reads the low
  // word of the product as unsigned.
  const __m128i alphaG = _mm_set1_epi16(static_cast<short>(p.Alpha));
  const __m128i c16 = _mm_setr_epi16(p.Color32[0], p.Color32[1], p.Color32[2], 0, p.Color32[0],
                                     p.Color32[1], p.Color32[2], 0);
  const __m128i tint2 = _mm_set1_epi16(static_cast<short>(p.Tint * 2));
  const __m128i byte3 = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i all255 = _mm_set1_epi32(255);
  const bool tinted = p.Tint != 0;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t a4;
    std::memcpy(&a4, a + i, 4);
    if (a4 == 0) continue;
    uint8_t* dp = d + 4 * i;
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp));
    // All four pixels are opaque with Copy set: bytes 0 to 2 come from the source, byte 3 from the
    // destination.
    if (p.Copy && a4 == 0xFFFFFFFFu) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dp),
                       _mm_or_si128(_mm_andnot_si128(byte3, sv), _mm_and_si128(byte3, dv)));
      continue;
    }
    // a16 holds the four alphas as words 0 to 3, and a32 holds them as 32-bit elements, one per
    // pixel.
    const __m128i a16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a4)), zero);
    const __m128i a32 = _mm_unpacklo_epi16(a16, zero);
    const __m128i ap = _mm_srli_epi16(_mm_mullo_epi16(a16, alphaG), 8);
    // ap2 is a0 a0 a1 a1 a2 a2 a3 a3. Unpacking it once more gives a0 four times then a1 four
    // times (apLo), and likewise a2 and a3 (apHi), matching pixels 0, 1 and 2, 3 of the byte
    // unpacks.
    const __m128i ap2 = _mm_unpacklo_epi16(ap, ap);
    const __m128i apLo = _mm_unpacklo_epi32(ap2, ap2), apHi = _mm_unpackhi_epi32(ap2, ap2);
    const __m128i rLo = Blend2(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), apLo, c16, tint2, tinted);
    const __m128i rHi = Blend2(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), apHi, c16, tint2, tinted);
    __m128i r = _mm_packus_epi16(rLo, rHi);
    if (p.Copy) {
      const __m128i full = _mm_cmpeq_epi32(a32, all255);
      r = _mm_or_si128(_mm_andnot_si128(full, r), _mm_and_si128(full, sv));
    }
    const __m128i keep = _mm_or_si128(_mm_cmpeq_epi32(a32, zero), byte3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dp), _mm_or_si128(_mm_andnot_si128(keep, r), _mm_and_si128(keep, dv)));
  }
  // The last 1 to 3 pixels go through the plain kernel, which the vector lanes match byte for
  // byte.
  if (i < n) AlphaRow32Plain(d + 4 * i, s + 4 * i, a + i, n - i, p);
}

__attribute__((target("avx2"))) void AddRow32Avx2(uint8_t* d, const uint8_t* a, const uint8_t* b, int n) {
  // The loop counts bytes, not pixels: 32 at a time, then 16, then whole pixels, and bytes - i
  // stays a multiple of 4. The add saturates, so 200 + 100 gives 255, and byte 3 is added like the
  // others.
  const int bytes = n * 4;
  int i = 0;
  for (; i + 32 <= bytes; i += 32) {
    const __m256i av = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i bv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_adds_epu8(av, bv));
  }
  for (; i + 16 <= bytes; i += 16) {
    const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(av, bv));
  }
  if (i < bytes) AddRow32Plain(d + i, a + i, b + i, (bytes - i) / 4);
}

void AddRow32Sse2(uint8_t* d, const uint8_t* a, const uint8_t* b, int n) {
  const int bytes = n * 4;
  int i = 0;
  for (; i + 16 <= bytes; i += 16) {
    const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(av, bv));
  }
  if (i < bytes) AddRow32Plain(d + i, a + i, b + i, (bytes - i) / 4);
}

__attribute__((target("avx2"))) void ColorRow32Avx2(uint8_t* d, int n, int alpha, const uint8_t color[3]) {
  const __m256i zero = _mm256_setzero_si256();
  // Colour times alpha is precomputed per channel. Together with the destination term each word
  // stays at most 255 * 255 = 65025, so the short cast keeps the needed 16 bits and the logical
  // shift reads them as unsigned. Example: alpha 128, colour 255, d 0 gives 32640 >> 8 = 127.
  const __m256i ca = _mm256_setr_epi16(
      static_cast<short>(color[0] * alpha), static_cast<short>(color[1] * alpha),
      static_cast<short>(color[2] * alpha), 0, static_cast<short>(color[0] * alpha),
      static_cast<short>(color[1] * alpha), static_cast<short>(color[2] * alpha), 0,
      static_cast<short>(color[0] * alpha), static_cast<short>(color[1] * alpha),
      static_cast<short>(color[2] * alpha), 0, static_cast<short>(color[0] * alpha),
      static_cast<short>(color[1] * alpha), static_cast<short>(color[2] * alpha), 0);
  const __m256i inv = _mm256_set1_epi16(static_cast<short>(255 - alpha));
  const __m256i byte3 = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint8_t* dp = d + 4 * i;
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dp));
    const __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(ca, _mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), inv)), 8);
    const __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(ca, _mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), inv)), 8);
    // blendv restores every pixel's byte 3 from the destination.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dp), _mm256_blendv_epi8(_mm256_packus_epi16(lo, hi), dv, byte3));
  }
  // The remaining 1 to 7 pixels take the plain formula.
  if (i < n) ColorRow32Plain(d + 4 * i, n - i, alpha, color);
}

void ColorRow32Sse2(uint8_t* d, int n, int alpha, const uint8_t color[3]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ca = _mm_setr_epi16(static_cast<short>(color[0] * alpha), static_cast<short>(color[1] * alpha),
                                    static_cast<short>(color[2] * alpha), 0,
                                    static_cast<short>(color[0] * alpha), static_cast<short>(color[1] * alpha),
                                    static_cast<short>(color[2] * alpha), 0);
  const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - alpha));
  const __m128i byte3 = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint8_t* dp = d + 4 * i;
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp));
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(ca, _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), inv)), 8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(ca, _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), inv)), 8);
    const __m128i r = _mm_packus_epi16(lo, hi);
    // and, andnot and or do the byte-3 selection that blendv does in the AVX2 version.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dp), _mm_or_si128(_mm_andnot_si128(byte3, r), _mm_and_si128(byte3, dv)));
  }
  if (i < n) ColorRow32Plain(d + 4 * i, n - i, alpha, color);
}

}  // namespace detail

using namespace detail;

// AVX2 is used when the CPU has it, otherwise SSE2; both give the plain kernel's bytes.
void AlphaRow32Fast(uint8_t* d, const uint8_t* s, const uint8_t* a, int n, const TAlphaParams& p) {
  if (HasAvx2())
    AlphaRow32Avx2(d, s, a, n, p);
  else
    AlphaRow32Sse2(d, s, a, n, p);
}

void AlphaBlock32Fast(const TAlphaBlock& b, const TAlphaParams& p) {
  if (HasAvx2()) {
    AlphaBlock32Avx2(b, p);
    return;
  }
  // Without AVX2 each row goes through the SSE2 kernel, which sets up its constants again for
  // every row.
  for (int row = 0; row < b.Height; ++row)
    AlphaRow32Sse2(b.Dest + static_cast<ptrdiff_t>(row) * b.DestPitch, b.Source + static_cast<ptrdiff_t>(row) * b.SourcePitch,
                   b.Alpha + static_cast<ptrdiff_t>(row) * b.AlphaPitch, b.Width, p);
}

void AddRow32Fast(uint8_t* d, const uint8_t* a, const uint8_t* b, int n) {
  if (HasAvx2())
    AddRow32Avx2(d, a, b, n);
  else
    AddRow32Sse2(d, a, b, n);
}

void ColorRow32Fast(uint8_t* d, int n, int alpha, const uint8_t color[3]) {
  if (HasAvx2())
    ColorRow32Avx2(d, n, alpha, color);
  else
    ColorRow32Sse2(d, n, alpha, color);
}

#else  // no x86 vector unit: the plain formulas are the fast path

namespace detail {
// Off x86 no vector variants are compiled, so this reports false.
bool CpuHasAvx2() { return false; }
}  // namespace detail

// Off x86 the plain kernels serve as the fast path, so both paths give the same bytes.
void AlphaRow32Fast(uint8_t* d, const uint8_t* s, const uint8_t* a, int n, const TAlphaParams& p) {
  AlphaRow32Plain(d, s, a, n, p);
}

void AlphaBlock32Fast(const TAlphaBlock& b, const TAlphaParams& p) {
  for (int row = 0; row < b.Height; ++row)
    AlphaRow32Plain(b.Dest + static_cast<ptrdiff_t>(row) * b.DestPitch, b.Source + static_cast<ptrdiff_t>(row) * b.SourcePitch,
                    b.Alpha + static_cast<ptrdiff_t>(row) * b.AlphaPitch, b.Width, p);
}
void AddRow32Fast(uint8_t* d, const uint8_t* a, const uint8_t* b, int n) { AddRow32Plain(d, a, b, n); }
void ColorRow32Fast(uint8_t* d, int n, int alpha, const uint8_t color[3]) { ColorRow32Plain(d, n, alpha, color); }

#endif

}  // namespace zv::blend
