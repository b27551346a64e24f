// Speed of the frame composition on the play screen, headless: a board of 20 x 14 cells
// nearly covered by placed pieces (a few free cells keep small free regions lit), 20 pieces
// waiting in the tray, the score and gold form of the interface, the generated pictures and
// fonts of the content build. Each frame marks the tray, turns the redraw grid into
// rectangles, composes "MemorySurface" and presents only those rectangles to a headless
// display. Variants: the conveyor moving with the mouse still; a piece held and moved over
// the board (ghost, held piece); the whole screen marked every frame; and building the play
// background (done when a piece is put down).
//
// The pictures are read from $ZV_CONTENT_DIR, or from ../content beside the bench program
// (the content build of the same build folder).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_save.h"
#include "core/kel_log.h"
#include "game/geometry/frag_numbers.h"
#include "game/geometry/geometry_builder.h"
#include "game/geometry/geometry_files.h"
#include "game/play/board/fit_test.h"
#include "game/play/board/free_regions.h"
#include "game/play/board/placing.h"
#include "game/play/board/zones.h"
#include "game/play/harness/play_harness.h"
#include "game/play/session/game_tick.h"
#include "game/play/tray/tray.h"
#include "platform/headless_display.h"
#include "render/pixel_format.h"
#include "shell/board/board_layers.h"
#include "shell/frame/frame_background.h"
#include "shell/frame/frame_compose.h"
#include "shell/frame/frame_draw.h"
#include "ui/drawing/surf_graphic.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/fonts/kel_font_engine.h"

namespace zv {
namespace {

constexpr int32_t kColumns = 20, kRows = 14, kTrayPieces = 20;

// The play screen's score and gold form (the same as tests/fixtures/frame/PlayScreen.li).
constexpr const char* kPlayInterface = R"(<?xml version="1.0" encoding="UTF-8"?>
<KelInterface Version="1.0">
 <o c="TKelDefaults"><p n="DefLine">TKelLabel;FontName;KelUnicode</p><p n="DefLine">TKelLabel;Visible;True</p>
  <p n="DefLine">TKelLabel;Color;10543359</p></o>
 <o c="TKelForm"><p n="Name">WGame</p><p n="ParentName">Screen</p><p n="Left">4</p><p n="Top">522</p>
  <p n="Width">77</p><p n="Height">74</p></o>
 <o c="TKelLabel"><p n="Name">WGame_LScore</p><p n="ParentName">WGame</p><p n="Top">1</p><p n="Width">77</p>
  <p n="Height">18</p><p n="Alignment">taCenter</p><p n="Caption">Score</p></o>
 <o c="TKelLabel"><p n="Name">WGame_LScoreCount</p><p n="ParentName">WGame</p><p n="Top">17</p><p n="Width">77</p>
  <p n="Height">18</p><p n="Alignment">taCenter</p><p n="Caption">12840</p></o>
 <o c="TKelLabel"><p n="Name">WGame_LGold</p><p n="ParentName">WGame</p><p n="Top">37</p><p n="Width">77</p>
  <p n="Height">18</p><p n="Alignment">taCenter</p><p n="Caption">Gold</p></o>
 <o c="TKelLabel"><p n="Name">WGame_LGoldCount</p><p n="ParentName">WGame</p><p n="Top">53</p><p n="Width">77</p>
  <p n="Height">18</p><p n="Alignment">taCenter</p><p n="Caption">735</p></o>
</KelInterface>)";

std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("ZV_CONTENT_DIR"); dir != nullptr && *dir != 0) return dir;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return exe.parent_path().parent_path() / "content";
}

TGeometry LoadContentGeometry(const std::filesystem::path& dir) {
  return LoadGeometry(kGeometrySetName, [&](const std::string& name, TMemoryStream& out) {
    std::string bytes;
    if (!ReadWholeFile(dir / name, bytes)) return false;
    out = TMemoryStream(bytes);
    return true;
  });
}

// The play screen: pictures, fonts, interface, a nearly full board and a full tray.
struct TPlayScreen {
  std::filesystem::path Dir = ContentDir();
  TGeometry Geometry = LoadContentGeometry(Dir);
  TSurfEngine Surfaces;
  TKelFontEngine Fonts;
  SurfGraphic Graphic{Surfaces, kFrameSurface};
  TKelInterfaceEngine Ui;
  std::unique_ptr<TPlayHarness> Harness;
  TFrameState State;
  platform::HeadlessDisplay Display;
  TPoint CursorDrawn{400, 300};
  int64_t Rects = 0, Pixels = 0, Restored = 0;

  TPlayScreen() {
    KelLog().ShowMessage = nullptr;
    Surfaces.Create(PixelFormat32());
    LoadPictures();
    CreateFrameSurfaces(Surfaces);
    State.Effects = std::make_unique<TEffectsManager>(Surfaces, State.Grid);
    Graphic.FontEngine = &Fonts;
    Fonts.Graphic = &Graphic;
    Ui.Graphic = &Graphic;
    Ui.FontEngine = &Fonts;
    std::string text;
    if (ReadWholeFile(Dir / "KelUnicode.xml", text)) {
      TMemoryStream font(text);
      Fonts.LoadFontFromStream(font);
    }
    TMemoryStream li{std::string_view(kPlayInterface)};
    Ui.LoadFromStream(li);
    Ui.ShowModal("WGame");
    SetUpLevel();
  }

  void LoadPictures() {
    for (const auto& entry : std::filesystem::directory_iterator(Dir)) {
      const std::string name = entry.path().filename().string();
      const std::string ext = entry.path().extension().string();
      if (ext == ".png") {
        std::string bytes;
        if (!ReadWholeFile(entry.path(), bytes)) continue;
        const TMemoryStream stream(bytes);
        const bool region = name.rfind("FragRegion", 0) == 0;
        Surfaces.LoadPNGFromStream(stream, region ? name.substr(0, name.size() - 4) : name, name, true);
      } else if (ext == ".jpg") {
        Surfaces.LoadJPEGFromFile(name, entry.path().string());
      }
    }
  }

  void SetUpLevel() {
    Harness = std::make_unique<TPlayHarness>(Geometry, 3);
    TLevel level;
    level.Kind = kLevelClassic;
    level.TrackSpeed = 40;
    level.AddFishka = 1000000000;  // no new pieces while measuring
    level.TimerLose = 60000;
    level.DropSection = 8000;
    level.PictureName = "LevelBack2.jpg";
    for (int32_t row = 0; row < kRows; ++row)
      for (int32_t column = 0; column < kColumns; ++column)
        for (int32_t kind = 0; kind < kFragsPerCell; ++kind) {
          level.Frags.push_back(FragNumber(row, column, kind));
          level.FragZones.push_back((row / 2) * (kColumns / 2) + column / 2);  // zones of 2 x 2 cells
        }
    level.FragZonesCopy = level.FragZones;
    level.FragOwner.assign(level.Frags.size(), -1);
    level.FragsInLevel = static_cast<int32_t>(level.Frags.size());
    level.FishkaWeights.assign(Geometry.FishkaTypes.size(), 0);
    for (const char* name : {"Sqr1", "Half1", "Half2", "Half3", "Half4", "Tri1", "Tri2", "Dia1"})
      if (const int32_t t = FishkaTypeByName(Geometry.FishkaTypes, name); t >= 0) level.FishkaWeights[static_cast<size_t>(t)] = 5;
    Harness->SetLevel(level);
    Harness->Start(1000);
    TPlaySession& s = Harness->Session;
    // Whole-cell pieces on every cell but a few, which stay free as small regions.
    const int32_t square = FishkaTypeByName(Geometry.FishkaTypes, "Sqr1");
    for (int32_t row = 0; row < kRows; ++row)
      for (int32_t column = 0; column < kColumns; ++column) {
        if ((row * 7 + column * 3) % 11 != 0) Harness->LayWholeCellPiece(square, row, column);
      }
    BuildLocations(s);
    // Twenty waiting pieces, laid out from the left end of the tray.
    for (int i = 0; i < kTrayPieces; ++i) AddFishka(s);
    double x = kTrayLeft;
    for (int32_t index : s.Play.TStack) {
      TFishka& f = s.Play.Fishkas[static_cast<size_t>(index)];
      f.PosX = f.TargetX = x;
      f.X = static_cast<int32_t>(x);
      x += f.Width + kTrayGap;
    }
    State.Play = &s;
    State.PlayBackgroundDirty = true;
    Frame(s.Play.Now);
    Frame(s.Play.Now);
  }

  TFrameContext Context(int32_t now) {
    TFrameContext ctx{Surfaces, State, Harness->Game};
    ctx.Play = State.Play;
    ctx.Now = now;
    ctx.Mouse = Harness->Session.Extra.Mouse;
    ctx.CursorDrawn = CursorDrawn;
    ctx.Interface = InterfaceHooksFor(Ui);
    return ctx;
  }

  void Frame(int32_t now) {
    TFrameContext ctx = Context(now);
    const TRects& rects = ComposeFrame(ctx);
    Display.Present(Surfaces, *Surfaces.FindSurface(kFrameSurface), rects);
    CursorDrawn = ctx.Mouse;
    Rects += static_cast<int64_t>(rects.size());
    for (const TRect& r : rects) Pixels += static_cast<int64_t>(r.Right - r.Left) * (r.Bottom - r.Top);
    Restored += State.RestoredRects;
  }
};

TPlayScreen& Screen() {
  static TPlayScreen screen;
  return screen;
}

void Report(benchmark::State& state, TPlayScreen& p, int64_t frames) {
  state.counters["rects/frame"] = static_cast<double>(p.Rects) / static_cast<double>(frames);
  state.counters["presented px/frame"] = static_cast<double>(p.Pixels) / static_cast<double>(frames);
  state.counters["restored runs/frame"] = static_cast<double>(p.Restored) / static_cast<double>(frames);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void ResetCounters(TPlayScreen& p) { p.Rects = p.Pixels = p.Restored = 0; }

// The conveyor moves the tray every frame; the mouse stays still over the board.
void BM_PlayFrameConveyor(benchmark::State& state) {
  TPlayScreen& p = Screen();
  TPlaySession& s = p.Harness->Session;
  p.Harness->MouseTo({450, 330});
  ResetCounters(p);
  int shown = 0;
  for (int32_t index : s.Play.TStack) shown += s.Play.Fishkas[static_cast<size_t>(index)].PosX < kTrayCutX;
  state.counters["tray pieces shown"] = shown;
  int64_t frames = 0;
  int32_t now = s.Play.Now;
  // Where each piece was laid out; the tray slides left by up to 35 pixels and starts again,
  // so that all twenty stay spread over the tray and move every frame.
  std::vector<double> base;
  for (int32_t index : s.Play.TStack) base.push_back(s.Play.Fishkas[static_cast<size_t>(index)].PosX);
  int step = 0;
  for (auto _ : state) {
    now += 16;
    const double slide = std::fmod(step++ * 0.64, 35.0);
    for (size_t i = 0; i < s.Play.TStack.size(); ++i) {
      TFishka& f = s.Play.Fishkas[static_cast<size_t>(s.Play.TStack[i])];
      f.PosX = base[i] + 35 - slide;
      f.X = static_cast<int32_t>(f.PosX);
    }
    s.Extra.ConveyorOffset = std::fmod(s.Extra.ConveyorOffset + 0.64, 63.0);
    p.Frame(now);
    ++frames;
  }
  Report(state, p, frames);
}
BENCHMARK(BM_PlayFrameConveyor)->Unit(benchmark::kMicrosecond);

// A piece is held and moved across the board: its ghost, its own picture and the cursor.
void BM_PlayFrameHeldPiece(benchmark::State& state) {
  TPlayScreen& p = Screen();
  TPlaySession& s = p.Harness->Session;
  if (s.Play.Held < 0) p.Harness->TakeTrayPiece(0);
  ResetCounters(p);
  int64_t frames = 0;
  int32_t now = s.Play.Now;
  int step = 0;
  for (auto _ : state) {
    now += 16;
    state.PauseTiming();
    // The mouse sweeps the board; the fit test is the rules' part, not the frame's.
    p.Harness->MouseTo({110 + (step * 7) % 680, 110 + (step * 3) % 460});
    ++step;
    state.ResumeTiming();
    p.Frame(now);
    ++frames;
  }
  Report(state, p, frames);
}
BENCHMARK(BM_PlayFrameHeldPiece)->Unit(benchmark::kMicrosecond);

// The worst case: the whole screen restored, composed and presented every frame.
void BM_PlayFrameWholeScreen(benchmark::State& state) {
  TPlayScreen& p = Screen();
  ResetCounters(p);
  int64_t frames = 0;
  int32_t now = p.Harness->Session.Play.Now;
  for (auto _ : state) {
    now += 16;
    p.State.Grid.MarkWholeScreen();
    p.Frame(now);
    ++frames;
  }
  Report(state, p, frames);
}
BENCHMARK(BM_PlayFrameWholeScreen)->Unit(benchmark::kMicrosecond);

// Building the play background: the level's picture, 1120 frags with their halos, the
// placed pieces with theirs (once per put-down, not per frame).
void BM_BuildPlayBackground(benchmark::State& state) {
  TPlayScreen& p = Screen();
  for (auto _ : state) {
    TFrameContext ctx = p.Context(p.Harness->Session.Play.Now);
    BuildPlayBackground(ctx);
  }
}
BENCHMARK(BM_BuildPlayBackground)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv
