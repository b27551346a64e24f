// Speed of the particle effects: a frame of 5,000 live particles (8 x 8 pictures, alpha
// mode, each with its own alpha and tint) updated by the effect library and drawn by the
// effects manager (and the update and the draw each alone), beside SDL_BlitSurface drawing
// the same 5,000 sprites with alpha and colour modulation; and the title screen's frame with
// all its effects running (the title, the lantern's flash and a hovered button), drawn over
// the title picture.
//
// The title's effects and pictures are read from $ZV_CONTENT_DIR, or from ../content beside
// the bench program (the content build of the same build folder), and the effect files from
// the source tree.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/files/file_save.h"
#include "core/kel_log.h"
#include "render/pixel_format.h"
#include "render/surf_engine.h"
#include "shell/effects/effects_manager.h"
#include "shell/effects/particle_screen_effect.h"
#include "shell/frame/redraw_grid.h"

namespace {

constexpr int kW = 800, kH = 600, kSprite = 8, kParticles = 5000;

// 5,000 particles spread over the screen, each circling its own place with its own phase,
// fading in and out and tinted warm.
const char* kSwarm = R"(<ParticleEffect Name="Swarm">
  <Functions>
    <Function Name="Circle" Dim="2" Type="periodic"><XParam>12*sin(2*t)</XParam><YParam>12*cos(2*t)</YParam></Function>
    <Function Name="Pulse" Dim="1" Type="periodic"><XParam>0.4*sin(3*t)+0.6</XParam></Function>
    <Function Name="Warm" Dim="3" Type="constant"><Value>(255, 196, 92)</Value></Function>
    <Function Name="Half" Dim="1" Type="constant"><Value>0.5</Value></Function>
  </Functions>
  <Morphs>
    <Morph Name="Place" Dim="2"><Functions><Function Name="Circle" Clone="true"/></Functions>
      <Properties><Property Name="Position">(12, 12)..(780, 580)</Property><Property Name="Circle.b1">(0, 0)..(6.28, 6.28)</Property></Properties></Morph>
    <Morph Name="Fade" Dim="1"><Functions><Function Name="Pulse"/></Functions></Morph>
    <Morph Name="Tint" Dim="3"><Functions><Function Name="Warm"/></Functions></Morph>
    <Morph Name="Strength" Dim="1"><Functions><Function Name="Half"/></Functions></Morph>
  </Morphs>
  <Particles><Particle Name="Dot">
    <Parameter Name="Position" Dim="2" Morph="Place" ClonedMorph="true"/>
    <Parameter Name="Alpha" Dim="1" Morph="Fade"/>
    <Parameter Name="Color" Dim="3" Morph="Tint"/>
    <Parameter Name="ColorValue" Dim="1" Morph="Strength"/>
  </Particle></Particles>
  <ParticleSystems><ParticleSystem Name="All" Template="Dot">
    <InitParticles>5000</InitParticles><Resource>Dot8</Resource><OutputMode>0</OutputMode>
  </ParticleSystem></ParticleSystems>
</ParticleEffect>)";

// A soft round 8 x 8 dot.
void AddDot(zv::TSurfEngine& engine) {
  engine.CreateEmptySurface("Dot8", kSprite, kSprite);
  zv::TSurface& s = *engine.FindSurface("Dot8");
  s.AlphaPitch = kSprite;
  s.Alpha.resize(kSprite * kSprite);
  for (int y = 0; y < kSprite; ++y)
    for (int x = 0; x < kSprite; ++x) {
      const double d = std::hypot(x - 3.5, y - 3.5) / 4.0;
      const uint32_t white = 0x00FFF4D8;
      std::memcpy(s.Pixels.data() + (y * kSprite + x) * 4, &white, 4);
      s.Alpha[y * kSprite + x] = static_cast<uint8_t>(std::max(0.0, 1.0 - d) * 255);
    }
}

struct TParticleScene {
  zv::TSurfEngine engine;
  zv::TRedrawGrid grid;
  std::unique_ptr<zv::TEffectsManager> manager;
  int32_t tick = 1000;

  TParticleScene() {
    zv::KelLog().Enabled = false;
    engine.Create(zv::PixelFormat32(), kW, kH);
    engine.CreateEmptySurface("MemorySurface", kW, kH);
    engine.CreateEmptySurface(zv::kAddBufferSurface, kW, kH);
    AddDot(engine);
    manager = std::make_unique<zv::TEffectsManager>(engine, grid);
    manager->Loader = zv::MakeParticleEffectLoader(5);
  }
  void Start(const std::string& name, const std::string& text, int32_t x = 0, int32_t y = 0) {
    manager->ReadEntry = [text](const std::string&, zv::TMemoryStream& out) {
      out = zv::TMemoryStream(std::string_view(text));
      return true;
    };
    zv::TEffectRequest r;
    r.Name = r.FileName = name;
    r.X = x;
    r.Y = y;
    manager->FrameTick = tick;
    manager->CreateKelEffectFromFile(manager->Main, r);
  }
  // One frame: every effect ticked, then drawn.
  void Frame() {
    tick += 16;
    manager->TickScreenEffects(tick);
    manager->DrawKelScreenEffects("MemorySurface", manager->Main);
  }
};

int CountParticles(const zv::TEffectsManager& m) {
  int n = 0;
  for (const zv::TPartEffect& e : m.Main)
    if (e.Effect) e.Effect->ForEachSystem([&](const zv::TParticleSystemView& s) { n += static_cast<int>(s.Particles.size()); });
  return n;
}

void BM_Particles_UpdateAndDraw(benchmark::State& state) {
  TParticleScene scene;
  scene.Start("efSwarm.xml", kSwarm);
  for (auto _ : state) scene.Frame();
  state.counters["particles"] = CountParticles(*scene.manager);
}

void BM_Particles_UpdateOnly(benchmark::State& state) {
  TParticleScene scene;
  scene.Start("efSwarm.xml", kSwarm);
  for (auto _ : state) {
    scene.tick += 16;
    scene.manager->TickScreenEffects(scene.tick);
  }
}

// The draw alone: the same 5,000 particles drawn every frame, without ticking them (how the
// frame's time splits between the update and the draw).
void BM_Particles_DrawOnly(benchmark::State& state) {
  TParticleScene scene;
  scene.Start("efSwarm.xml", kSwarm);
  scene.tick += 16;
  scene.manager->TickScreenEffects(scene.tick);
  for (auto _ : state) scene.manager->DrawKelScreenEffects("MemorySurface", scene.manager->Main);
  state.counters["particles"] = CountParticles(*scene.manager);
}

// SDL blitting the same 5,000 sprites with per-pixel alpha, alpha modulation and colour
// modulation (SDL cannot vary them per sprite without a state change, which is cheaper for it).
void BM_Sdl_BlitSameSprites(benchmark::State& state) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<uint32_t*>(sprite->pixels);
  for (int y = 0; y < kSprite; ++y)
    for (int x = 0; x < kSprite; ++x) {
      const double d = std::hypot(x - 3.5, y - 3.5) / 4.0;
      px[y * (sprite->pitch / 4) + x] = (static_cast<uint32_t>(std::max(0.0, 1.0 - d) * 255) << 24) | 0xFFF4D8;
    }
  SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_BLEND);
  std::mt19937 rng(5);
  std::vector<SDL_Rect> places(kParticles);
  std::vector<uint8_t> alphas(kParticles);
  for (int i = 0; i < kParticles; ++i) {
    places[i] = {static_cast<int>(rng() % (kW - 24)), static_cast<int>(rng() % (kH - 24)), kSprite, kSprite};
    alphas[i] = static_cast<uint8_t>(rng());
  }
  for (auto _ : state) {
    for (int i = 0; i < kParticles; ++i) {
      SDL_SetSurfaceAlphaMod(sprite, alphas[i]);
      SDL_SetSurfaceColorMod(sprite, 0xFF, 0xC4, 0x5C);
      SDL_Rect r = places[i];
      SDL_BlitSurface(sprite, nullptr, screen, &r);
    }
    benchmark::DoNotOptimize(screen->pixels);
  }
  SDL_FreeSurface(sprite);
  SDL_FreeSurface(screen);
}

std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("ZV_CONTENT_DIR"); dir != nullptr && *dir != 0) return dir;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return exe.parent_path().parent_path() / "content";
}

// The title screen: the title picture copied in, then the title's glow, the lantern's flash
// and a hovered button's lights drawn over it, every frame.
void BM_TitleFrame(benchmark::State& state) {
  TParticleScene scene;
  const std::filesystem::path content = ContentDir();
  const std::filesystem::path effects = std::filesystem::path(ZV_BENCH_SOURCE_DIR) / "content/archive/effects";
  for (const char* picture : {"PartGlow8.png", "PartGlow16.png", "PartGlow64.png", "PartStar16.png"})
    scene.engine.LoadPNGFromFile(picture, (content / picture).string());
  if (!scene.engine.LoadJPEGFromFile("TitleBack", (content / "TitleBack.jpg").string()))
    scene.engine.CreateEmptySurface("TitleBack", kW, kH);
  for (const char* file : {"efTitle.xml", "efBlickOnTitle.xml", "efOnClassic.xml"}) {
    std::string text;
    if (!zv::ReadWholeFile(effects / file, text)) {
      state.SkipWithError("the title's effect files are missing");
      return;
    }
    scene.Start(file, text);
  }
  for (int i = 0; i < 120; ++i) scene.Frame();  // two seconds in: every system is running
  for (auto _ : state) {
    scene.engine.DrawSurface("TitleBack", "MemorySurface", 0, 0);
    scene.Frame();
  }
  state.counters["particles"] = CountParticles(*scene.manager);
}

}  // namespace

BENCHMARK(BM_Particles_UpdateAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles_UpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles_DrawOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sdl_BlitSameSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);
