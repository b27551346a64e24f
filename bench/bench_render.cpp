// Speed of the surface engine's hot operations, each beside SDL2's own software blitter working
// on the same pixels in the same run: the alpha draw of 64 x 64 sprites (alpha plane, global
// alpha and tint) at many places on an 800 x 600 frame, the full-screen opaque copy (and a plain
// memcpy), the additive effect buffer, and a translucent rectangle.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "render/surf_engine.h"

namespace {

using zv::TSurfEngine;

// kPlaces is how many sprites each iteration draws.
constexpr int kW = 800, kH = 600, kSprite = 64, kPlaces = 200;

// A round sprite: opaque middle, soft edge, transparent corners; colours vary per pixel.
void SpritePixels(std::vector<uint32_t>& argb) {
  argb.resize(kSprite * kSprite);
  for (int y = 0; y < kSprite; ++y)
    for (int x = 0; x < kSprite; ++x) {
      // The distance from the centre (31.5, 31.5) drives the alpha: 255 within 24, 0 beyond 31,
      // and linear in between. For example, d = 27.5 gives 255 * 3.5 / 7 = 127.
      const double d = std::hypot(x - 31.5, y - 31.5);
      const int a = d < 24 ? 255 : d > 31 ? 0 : static_cast<int>(255 * (31 - d) / 7);
      // Each colour channel stays within a byte: x * 4 and y * 4 reach at most 252, and (63 + 63)
      // * 2 = 252.
      argb[y * kSprite + x] = (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(x * 4) << 16) |
                              (static_cast<uint32_t>(y * 4) << 8) | static_cast<uint32_t>((x + y) * 2);
    }
}

std::vector<SDL_Point> Places() {
  std::mt19937 rng(42);
  std::vector<SDL_Point> p(kPlaces);
  for (SDL_Point& q : p) {
    // The fixed seed 42 gives both engines the same places on every run. The modulo keeps each
    // sprite wholly on screen: the largest x is 735, and 735 + 64 = 799.
    q.x = static_cast<int>(rng() % (kW - kSprite));
    q.y = static_cast<int>(rng() % (kH - kSprite));
  }
  return p;
}

// The seeded generator makes the noise repeatable. The same seed, 7, fills all of our frame
// surfaces and SDL's surfaces, so they start with identical bytes.
void FillNoise(uint8_t* bytes, size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(rng());
}

// The engine's side of the comparison. The sprite is split into 24-bit colour in Pixels and a
// separate alpha plane whose pitch is kSprite.
struct Scene {
  TSurfEngine engine;
  Scene() {
    engine.Create(zv::PixelFormat32(), kW, kH);
    engine.CreateEmptySurface("MemorySurface", kW, kH);
    engine.CreateEmptySurface("BackGround", kW, kH);
    engine.CreateEmptySurface("MemoryBuferAdd", kW, kH);
    engine.CreateEmptySurface("sprite", kSprite, kSprite);
    for (const char* n : {"MemorySurface", "BackGround", "MemoryBuferAdd"}) {
      zv::TSurface& s = *engine.FindSurface(n);
      FillNoise(s.Pixels.data(), s.Pixels.size(), 7);
    }
    std::vector<uint32_t> argb;
    SpritePixels(argb);
    zv::TSurface& s = *engine.FindSurface("sprite");
    s.AlphaPitch = kSprite;
    s.Alpha.resize(kSprite * kSprite);
    // The sprite is copied as 4 bytes per pixel with no row padding, which assumes the engine's 64
    // x 64 surface is laid out that way.
    for (int i = 0; i < kSprite * kSprite; ++i) {
      // The mask drops the alpha byte, which goes to the alpha plane instead.
      const uint32_t v = argb[i] & 0x00FFFFFF;
      std::memcpy(s.Pixels.data() + i * 4, &v, 4);
      s.Alpha[i] = static_cast<uint8_t>(argb[i] >> 24);
    }
  }
};

// The surfaces are created by the member initialisers and freed by the destructor.
struct SdlScene {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* rect = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_ARGB8888);
  SdlScene() {
    // The fill covers pitch * rows so any row padding gets noise too.
    FillNoise(static_cast<uint8_t*>(screen->pixels), static_cast<size_t>(screen->pitch) * kH, 7);
    FillNoise(static_cast<uint8_t*>(other->pixels), static_cast<size_t>(other->pitch) * kH, 7);
    std::vector<uint32_t> argb;
    SpritePixels(argb);
    for (int y = 0; y < kSprite; ++y)
      std::memcpy(static_cast<uint8_t*>(sprite->pixels) + y * sprite->pitch, argb.data() + y * kSprite, kSprite * 4);
    // The fill's alpha byte 0x80 (128) and colour 0x336699 match the alpha and colour that
    // BM_Ours_TranslucentRect passes to DrawColorRect.
    SDL_FillRect(rect, nullptr, 0x80336699);
  }
  ~SdlScene() {
    for (SDL_Surface* s : {screen, other, sprite, rect}) SDL_FreeSurface(s);
  }
};

// --- the alpha draw of sprites ------------------------------------------------------------------

void BM_Ours_SpriteAlphaTint(benchmark::State& st) {
  Scene sc;
  const auto places = Places();
  for (auto _ : st) {
    for (const SDL_Point& p : places)
      sc.engine.DrawWithAlphaChannel("sprite", "MemorySurface", p.x, p.y, 200, std::nullopt, 0x336699, 128);
    // ClobberMemory makes the compiler treat all memory as read, so the drawn pixels count as
    // used.
    benchmark::ClobberMemory();
  }
  // Items are sprites drawn, 200 per iteration, so the rate compares directly with the SDL runs.
  st.SetItemsProcessed(st.iterations() * kPlaces);
}

void BM_Ours_SpriteAlpha(benchmark::State& st) {
  Scene sc;
  const auto places = Places();
  for (auto _ : st) {
    for (const SDL_Point& p : places) sc.engine.DrawWithAlphaChannel("sprite", "MemorySurface", p.x, p.y, 255);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kPlaces);
}

// SDL with the same features: per-pixel alpha, a global alpha (alpha mod) and a colour (colour mod).
void BM_Sdl_SpriteAlphaTint(benchmark::State& st) {
  SdlScene sc;
  const auto places = Places();
  SDL_SetSurfaceBlendMode(sc.sprite, SDL_BLENDMODE_BLEND);
  // An alpha mod of 200 matches the global alpha 200 that our draw receives.
  SDL_SetSurfaceAlphaMod(sc.sprite, 200);
  SDL_SetSurfaceColorMod(sc.sprite, 0x99, 0x66, 0x33);
  for (auto _ : st) {
    for (const SDL_Point& p : places) {
      SDL_Rect r{p.x, p.y, kSprite, kSprite};
      SDL_BlitSurface(sc.sprite, nullptr, sc.screen, &r);
    }
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kPlaces);
}

// SDL's fastest blend: per-pixel alpha only.
void BM_Sdl_SpriteAlpha(benchmark::State& st) {
  SdlScene sc;
  const auto places = Places();
  SDL_SetSurfaceBlendMode(sc.sprite, SDL_BLENDMODE_BLEND);
  for (auto _ : st) {
    for (const SDL_Point& p : places) {
      SDL_Rect r{p.x, p.y, kSprite, kSprite};
      SDL_BlitSurface(sc.sprite, nullptr, sc.screen, &r);
    }
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * kPlaces);
}

// --- the full-screen opaque copy ------------------------------------------------------------------

void BM_Ours_FullScreenCopy(benchmark::State& st) {
  Scene sc;
  for (auto _ : st) {
    sc.engine.DrawSurface("BackGround", "MemorySurface", 0, 0);
    benchmark::ClobberMemory();
  }
  // 800 * 600 * 4 = 1,920,000 bytes of destination per iteration.
  st.SetBytesProcessed(st.iterations() * kW * kH * 4);
}

void BM_Memcpy_FullScreen(benchmark::State& st) {
  Scene sc;
  uint8_t* d = sc.engine.FindSurface("MemorySurface")->Pixels.data();
  const uint8_t* s = sc.engine.FindSurface("BackGround")->Pixels.data();
  for (auto _ : st) {
    std::memcpy(d, s, static_cast<size_t>(kW) * kH * 4);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(st.iterations() * kW * kH * 4);
}

void BM_Sdl_FullScreenCopy(benchmark::State& st) {
  SdlScene sc;
  // BLENDMODE_NONE turns the blit into a plain copy between two surfaces of the same format.
  SDL_SetSurfaceBlendMode(sc.other, SDL_BLENDMODE_NONE);
  for (auto _ : st) {
    SDL_BlitSurface(sc.other, nullptr, sc.screen, nullptr);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(st.iterations() * kW * kH * 4);
}

// --- the additive effect buffer ----------------------------------------------------------------

void BM_Ours_AddEffectBuffer(benchmark::State& st) {
  Scene sc;
  const zv::TRect all{0, 0, kW, kH};
  for (auto _ : st) {
    // The buffer is added onto the frame in place. The destination is also the first source, and
    // the whole screen is used as every rectangle.
    sc.engine.AddSurfaces("MemorySurface", "MemoryBuferAdd", "MemorySurface", all, all, all);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(st.iterations() * kW * kH * 4);
}

void BM_Sdl_AddEffectBuffer(benchmark::State& st) {
  SdlScene sc;
  // With ADD, SDL adds the source colour scaled by the source alpha to the destination. The noise
  // alpha bytes therefore scale each pixel's addition.
  SDL_SetSurfaceBlendMode(sc.other, SDL_BLENDMODE_ADD);
  for (auto _ : st) {
    SDL_BlitSurface(sc.other, nullptr, sc.screen, nullptr);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(st.iterations() * kW * kH * 4);
}

// --- a translucent rectangle -------------------------------------------------------------------

void BM_Ours_TranslucentRect(benchmark::State& st) {
  Scene sc;
  for (auto _ : st) {
    sc.engine.DrawColorRect("MemorySurface", {100, 100, 400, 300}, 128, 0x336699);
    benchmark::ClobberMemory();
  }
  // The count of 300 * 200 = 60,000 pixels reads the rectangle as corners (100, 100) to (400,
  // 300), the same area the SDL blit covers.
  st.SetItemsProcessed(st.iterations() * 300 * 200);
}

void BM_Sdl_TranslucentRect(benchmark::State& st) {
  SdlScene sc;
  SDL_SetSurfaceBlendMode(sc.rect, SDL_BLENDMODE_BLEND);
  for (auto _ : st) {
    SDL_Rect r{100, 100, 300, 200};
    SDL_BlitSurface(sc.rect, nullptr, sc.screen, &r);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * 300 * 200);
}

}  // namespace

// Google Benchmark runs benchmarks in registration order, so each of our operations is printed
// beside its SDL counterpart.
BENCHMARK(BM_Ours_SpriteAlphaTint);
BENCHMARK(BM_Sdl_SpriteAlphaTint);
BENCHMARK(BM_Ours_SpriteAlpha);
BENCHMARK(BM_Sdl_SpriteAlpha);
BENCHMARK(BM_Ours_FullScreenCopy);
BENCHMARK(BM_Memcpy_FullScreen);
BENCHMARK(BM_Sdl_FullScreenCopy);
BENCHMARK(BM_Ours_AddEffectBuffer);
BENCHMARK(BM_Sdl_AddEffectBuffer);
BENCHMARK(BM_Ours_TranslucentRect);
BENCHMARK(BM_Sdl_TranslucentRect);
