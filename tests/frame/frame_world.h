// A whole play screen without a window for the frame tests and the benchmark's checks: the
// surface engine with every generated picture and font of the content build, the interface
// engine with the play screen's score and gold form, a rules harness playing a fixture level,
// the frame state, and a headless display that presents the composed frames and saves them
// as PNG screenshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_save.h"
#include "core/kel_log.h"
#include "game/geometry/geometry_builder.h"
#include "game/play/harness/play_harness.h"
#include "platform/headless_display.h"
#include "render/pixel_format.h"
#include "render/surf_engine.h"
#include "shell/frame/frame_background.h"
#include "shell/frame/frame_compose.h"
#include "shell/frame/frame_draw.h"
#include "ui/drawing/surf_graphic.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/fonts/kel_font_engine.h"

namespace zv::test {

inline const TGeometry& FrameGeometry() {
  static const TGeometry g = [] {
    std::string text, error;
    EXPECT_TRUE(ReadWholeFile(std::string(ZV_SOURCE_DIR) + "/content/geometry/pieces.txt", text, &error)) << error;
    TGeometry built;
    EXPECT_TRUE(BuildGeometry(text, built, error)) << error;
    return built;
  }();
  return g;
}

// Every picture of the content build, loaded once: PNGs with an alpha plane under their
// file names (the region frags also without ".png", as the level loader names them), JPEGs
// without.
inline const std::vector<TSurface>& ContentPictures() {
  static const std::vector<TSurface> pictures = [] {
    TSurfEngine e;
    e.Create(PixelFormat32());
    const std::filesystem::path dir = ZV_CONTENT_DIR;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
      const std::string name = path.filename().string();
      const std::string ext = path.extension().string();
      if (ext == ".png") {
        std::string bytes, error;
        if (!ReadWholeFile(path, bytes, &error)) continue;
        const TMemoryStream stream(bytes);
        std::string surface = name;
        if (name.rfind("FragRegion", 0) == 0) surface = name.substr(0, name.size() - 4);
        e.LoadPNGFromStream(stream, surface, name, true);
      } else if (ext == ".jpg") {
        e.LoadJPEGFromFile(name, path.string());
      }
    }
    EXPECT_GT(e.Surfaces.size(), 100u) << "content pictures missing in " << dir;
    return e.Surfaces;
  }();
  return pictures;
}

inline std::string ShotsDir() { return ZV_SHOTS_DIR; }

class TFrameWorld {
public:
  explicit TFrameWorld(uint64_t seed = 7) : Harness(FrameGeometry(), seed) {
    KelLog().ShowMessage = nullptr;
    Surfaces.Create(PixelFormat32());
    Surfaces.Surfaces = ContentPictures();
    CreateFrameSurfaces(Surfaces);
    State.Effects = std::make_unique<TEffectsManager>(Surfaces, State.Grid);
    Graphic.FontEngine = &Fonts;
    Fonts.Graphic = &Graphic;
    Ui.Graphic = &Graphic;
    Ui.FontEngine = &Fonts;
    for (const char* font : {"KelUnicode.xml", "ArtistikDigits.xml"}) {
      std::string text, error;
      EXPECT_TRUE(ReadWholeFile(std::filesystem::path(ZV_CONTENT_DIR) / font, text, &error)) << error;
      TMemoryStream stream(text);
      Fonts.LoadFontFromStream(stream);
    }
    std::string li, error;
    EXPECT_TRUE(ReadWholeFile(std::string(ZV_TEST_FIXTURES) + "/frame/PlayScreen.li", li, &error)) << error;
    TMemoryStream stream(li);
    Ui.LoadFromStream(stream);
    Ui.ShowModal("WGame");
  }

  // Loads and starts a fixture level (tests/fixtures/<relative>) at the tick.
  bool Start(const std::string& relative, int32_t now = 1000) {
    std::string error;
    if (!Harness.LoadLevelFile(std::string(ZV_TEST_FIXTURES) + "/" + relative, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    return StartLoaded(now);
  }
  bool StartLoaded(int32_t now = 1000) {
    if (!Harness.Start(now)) return false;
    State.Play = &Harness.Session;
    State.PlayBackgroundDirty = true;
    return true;
  }

  TFrameContext Context() {
    TFrameContext ctx{Surfaces, State, Harness.Game};
    ctx.Play = State.Play;
    ctx.Now = Harness.Now();
    ctx.Mouse = Harness.Session.Extra.Mouse;
    ctx.CursorDrawn = CursorDrawn;
    ctx.Interface = InterfaceHooksFor(Ui);
    return ctx;
  }

  // What the rules asked of the screen since the last frame: a full redraw rebuilds the play
  // background and marks the whole screen. The recording host counts the smaller rectangles
  // without keeping them; the rules mark the tray, the conveyor and the drop section, so
  // those are marked.
  void TakeRedrawRequests() {
    if (Harness.Host.FullRedraws != fullRedrawsSeen_) {
      fullRedrawsSeen_ = Harness.Host.FullRedraws;
      State.PlayBackgroundDirty = true;
    }
    if (Harness.Host.DirtyCount != dirtySeen_)
      for (const TRect& r : {kTrayRect, kConveyorRect, kDropSectionRect}) State.Grid.FillRedrawRect(r);
    dirtySeen_ = Harness.Host.DirtyCount;
  }

  // The score and gold labels show the player's numbers.
  void ShowScore() {
    const std::string score = std::to_string(Harness.Game.Player.Score);
    const std::string gold = std::to_string(Harness.Game.Player.Money);
    if (score != shownScore_) Ui.SetObjectProperty("WGame_LScoreCount", "Caption", score);
    if (gold != shownGold_) Ui.SetObjectProperty("WGame_LGoldCount", "Caption", gold);
    shownScore_ = score;
    shownGold_ = gold;
  }

  // One frame: compose and present only the redraw rectangles.
  const TRects& Frame() {
    TakeRedrawRequests();
    ShowScore();
    TFrameContext ctx = Context();
    const TRects& rects = ComposeFrame(ctx, [this](const std::string& line) { Log.push_back(line); });
    Display.Present(Surfaces, *Surfaces.FindSurface(kFrameSurface), rects);
    CursorDrawn = ctx.Mouse;
    return rects;
  }

  // The presented screen's pixel.
  TPixelColor Screen(int x, int y) const { return Surfaces.GetPixel(Display.BackBuffer(), x, y); }
  TPixelColor Composed(int x, int y) const { return Surfaces.GetPixel(*Surfaces.FindSurface(kFrameSurface), x, y); }
  TPixelColor Background(int x, int y) const {
    return Surfaces.GetPixel(*Surfaces.FindSurface(kBackgroundSurface), x, y);
  }

  // Saves the presented screen as <ShotsDir>/<name>.png.
  void Shot(const std::string& name) const {
    std::filesystem::create_directories(ShotsDir());
    std::string error;
    EXPECT_TRUE(Display.SaveScreenshot(std::filesystem::path(ShotsDir()) / (name + ".png"), &error)) << error;
  }

  TSurfEngine Surfaces;
  TKelFontEngine Fonts;
  SurfGraphic Graphic{Surfaces, kFrameSurface};
  TKelInterfaceEngine Ui;
  TPlayHarness Harness;
  TFrameState State;
  platform::HeadlessDisplay Display;
  TPoint CursorDrawn{400, 300};
  std::vector<std::string> Log;

private:
  int32_t fullRedrawsSeen_ = 0;
  int32_t dirtySeen_ = 0;
  std::string shownScore_ = "0";
  std::string shownGold_ = "0";
};

}  // namespace zv::test
