// The game screen of the whole game on the headless display: the element buttons use their
// powers, the drop section's picture shows from the first frame, a full redraw asked for by
// the rules builds the play background again, the level stays visible under the game menu
// (and the night scene under the bonus level's hint stays as it is), and an effect started
// with a delay starts by itself once its time has come.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/play/tray/tray.h"
#include "shell/effects/effects_manager.h"
#include "shell/frame/frame_state.h"
#include "tests/shell/screens_fixture.h"

namespace zv {
namespace {

using test::ServeEndlessEffects;
using test::TScreensGame;

constexpr TPoint kDropBin{1, 92};        // where the drop section's pictures stand
constexpr TPoint kFirePicture{1, 217};   // the owned Fire element on the play background

struct PlayScreen : ::testing::Test {
  void SetUp() override { ZV_NEED_SHIPPED_ARCHIVE(); }
};

// At least four pieces on the tray, all of them on the screen (as if they had slid in from
// the tray's entry).
void FillTray(TScreensGame& g) {
  TPlaySession& s = g.Flow->Session;
  while (s.Play.TStack.size() < 4) ASSERT_GE(AddFishka(s), 0);
  int32_t x = 100;
  for (int32_t i : s.Play.TStack) {
    TFishka& f = s.Play.Fishkas[static_cast<size_t>(i)];
    f.X = x;
    f.PosX = x;
    x += f.Width + 10;
  }
  g.Frames(2);
}

// Classic play for a player who has seen the instructions, with pieces on the tray.
void StartPlay(TScreensGame& g) {
  g.Game.SaveShowInstructions(false);
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  ASSERT_EQ(g.State(), kStatePlaying);
  FillTray(g);
}

const TSurface& SurfaceOf(TScreensGame& g, const std::string& name) {
  const TSurface* surface = g.Game.Surfaces.FindSurface(name);
  EXPECT_NE(surface, nullptr) << name;
  static const TSurface none;
  return surface != nullptr ? *surface : none;
}

bool Near(const TPixelColor& a, const TPixelColor& b, int tolerance = 4) {
  return std::abs(a.Red - b.Red) <= tolerance && std::abs(a.Green - b.Green) <= tolerance &&
         std::abs(a.Blue - b.Blue) <= tolerance;
}

bool Opaque(const TSurface& picture, int x, int y) {
  return !picture.HasAlphaPlane() || picture.Alpha[static_cast<size_t>(y) * picture.AlphaPitch + x] == 255;
}

// The share of a picture's opaque pixels that a surface shows unchanged at `at`.
double Shown(TScreensGame& g, const std::string& surface, const std::string& picture, TPoint at) {
  const TSurface& on = SurfaceOf(g, surface);
  const TSurface& p = SurfaceOf(g, picture);
  int opaque = 0, same = 0;
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      if (!Opaque(p, x, y)) continue;
      ++opaque;
      same += Near(g.Game.Surfaces.GetPixel(on, at.X + x, at.Y + y), g.Game.Surfaces.GetPixel(p, x, y));
    }
  return opaque == 0 ? 0.0 : static_cast<double>(same) / opaque;
}

int Distance(const TPixelColor& a, const TPixelColor& b) {
  return std::abs(a.Red - b.Red) + std::abs(a.Green - b.Green) + std::abs(a.Blue - b.Blue);
}

// Which of the drop section's two pictures (the closed one is the open one dimmed) a surface
// shows: "on", "off" or "none", judged on the pixels where the two differ clearly.
std::string DropBinShown(TScreensGame& g, const std::string& surface) {
  const TSurface& on = SurfaceOf(g, surface);
  const TSurface& open = SurfaceOf(g, "DropSectionOn.png");
  const TSurface& closed = SurfaceOf(g, "DropSectionOff.png");
  int differing = 0, likeOpen = 0, likeClosed = 0;
  for (int y = 0; y < std::min(open.Height, closed.Height); ++y)
    for (int x = 0; x < std::min(open.Width, closed.Width); ++x) {
      if (!Opaque(open, x, y) || !Opaque(closed, x, y)) continue;
      const TPixelColor a = g.Game.Surfaces.GetPixel(open, x, y);
      const TPixelColor b = g.Game.Surfaces.GetPixel(closed, x, y);
      if (Distance(a, b) < 24) continue;
      ++differing;
      const TPixelColor shown = g.Game.Surfaces.GetPixel(on, kDropBin.X + x, kDropBin.Y + y);
      likeOpen += Distance(shown, a) <= 8;
      likeClosed += Distance(shown, b) <= 8;
    }
  EXPECT_GT(differing, 100) << "the two drop section pictures look alike";
  if (likeOpen > differing * 9 / 10) return "on";
  if (likeClosed > differing * 9 / 10) return "off";
  return "none";
}

// Pixels of a rectangle where the composed frame differs from the background under it.
int DrawnOverBackground(TScreensGame& g, const TRect& r) {
  const TSurface& frame = SurfaceOf(g, kFrameSurface);
  const TSurface& back = SurfaceOf(g, kBackgroundSurface);
  int drawn = 0;
  for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, 600); ++y)
    for (int x = std::max(r.Left, 0); x < std::min(r.Right, 800); ++x)
      drawn += !Near(g.Game.Surfaces.GetPixel(frame, x, y), g.Game.Surfaces.GetPixel(back, x, y));
  return drawn;
}

TEST_F(PlayScreen, TheDropSectionShowsFromTheFirstFrameOpenThenClosed) {
  TScreensGame g;
  ASSERT_NO_FATAL_FAILURE(StartPlay(g));
  EXPECT_EQ(DropBinShown(g, kBackgroundSurface), "on");
  EXPECT_EQ(DropBinShown(g, kFrameSurface), "on");

  // A piece dropped into it closes the bin; its closed picture stays through a rebuild of
  // the play background.
  g.Move(400, 300);
  g.Key(kKeySpace);
  ASSERT_GE(g.Flow->Play.Held, 0);
  g.Click(40, 150);
  ASSERT_FALSE(g.Flow->Play.DropOpen);
  // The bin closes 400 ms later with its effect over it (0.8 s).
  g.Frames(90);
  g.Flow->Host.RedrawAll();
  g.Frames(2);
  EXPECT_EQ(DropBinShown(g, kBackgroundSurface), "off");
  EXPECT_EQ(DropBinShown(g, kFrameSurface), "off");
}

TEST_F(PlayScreen, ElementButtonsUseTheirPowers) {
  TScreensGame g(true);
  ASSERT_NO_FATAL_FAILURE(StartPlay(g));
  g.Key(platform::kVkF1 + 5);  // the debug key: a hundred of each element
  TPlayer& player = g.Game.Game.Player;
  ASSERT_EQ(player.Fire, 100);
  TPlaySession& s = g.Flow->Session;

  const size_t tray = s.Play.TStack.size();
  g.Click(42, 264);
  EXPECT_EQ(player.Fire, 99);
  EXPECT_EQ(s.Play.TStack.size(), tray - 3) << "Fire destroys three tray pieces";
  EXPECT_EQ(g.Game.Ui.GetObjectValue("WGame_LFireCount", "Caption").AsText(), "99");
  // The play background is built again and shows the owned elements.
  EXPECT_GT(Shown(g, kBackgroundSurface, "ElementFire.png", kFirePicture), 0.9);

  ASSERT_NO_FATAL_FAILURE(FillTray(g));
  g.Click(42, 480);
  EXPECT_EQ(player.Air, 99);
  int gems = 0;
  for (int32_t i : s.Play.TStack) gems += s.Play.Fishkas[static_cast<size_t>(i)].BonusGem != kNoBonusGem;
  EXPECT_GE(gems, 3) << "Air gives three tray pieces a gem";

  g.Click(42, 370);
  EXPECT_EQ(player.Water, 99);
}

// The mouse resting on an owned element's button lights it; an effect file that the archive
// lacks is not asked for (and logged as missing) on every frame.
TEST_F(PlayScreen, AnElementButtonUnderTheMouseLightsUpWithoutAskingForAMissingEffectEachFrame) {
  TScreensGame g(true);
  ASSERT_NO_FATAL_FAILURE(StartPlay(g));
  g.Key(platform::kVkF1 + 5);
  g.Move(42, 264);
  g.Frames(30);
  // F6 did not redraw the panel: the lit picture is drawn over the background.
  EXPECT_GT(DrawnOverBackground(g, {1, 217, 85, 311}), 2000);
  int missing = 0;
  for (const std::string& line : g.Game.Log.RecentLines())
    missing += line.find("efElementFire.xml") != std::string::npos;
  EXPECT_LE(missing, 1);
}

TEST_F(PlayScreen, AFullRedrawBuildsThePlayBackgroundAgain) {
  TScreensGame g(true);
  ASSERT_NO_FATAL_FAILURE(StartPlay(g));
  EXPECT_LT(Shown(g, kBackgroundSurface, "ElementFire.png", kFirePicture), 0.5) << "no Fire owned yet";
  g.Key(platform::kVkF1 + 5);
  g.Frames(2);
  g.Flow->Host.RedrawAll();
  EXPECT_TRUE(g.Game.Frame.PlayBackgroundDirty);
  for (const auto& [column, row] : {std::pair{0, 0}, std::pair{39, 0}, std::pair{0, 29}, std::pair{39, 29}})
    EXPECT_EQ(g.Game.Frame.Grid.Cell(column, row), kCellMarked) << column << "," << row;
  g.Frames(1);
  EXPECT_FALSE(g.Game.Frame.PlayBackgroundDirty);
  EXPECT_GT(Shown(g, kBackgroundSurface, "ElementFire.png", kFirePicture), 0.9);
  EXPECT_GT(Shown(g, kFrameSurface, "ElementFire.png", kFirePicture), 0.9);
}

TEST_F(PlayScreen, TheLevelStaysVisibleUnderTheGameMenu) {
  TScreensGame g;
  ASSERT_NO_FATAL_FAILURE(StartPlay(g));
  const TPlaySession& s = g.Flow->Session;
  const TFishka& first = s.Play.Fishkas[static_cast<size_t>(s.Play.TStack.front())];
  const int32_t left = static_cast<int32_t>(first.PosX);
  const TRect piece{left, first.Y, left + first.Width, first.Y + first.Height};
  const int area = first.Width * first.Height;
  ASSERT_GT(area, 0);
  EXPECT_GT(DrawnOverBackground(g, piece), area / 4) << "the tray piece in play";

  ASSERT_TRUE(g.ClickWidget("WGame_BMenu"));
  g.Frames(3);
  ASSERT_EQ(g.State(), kStateModal);
  ASSERT_EQ(g.TopForm(), "WGameMenu");
  EXPECT_GT(DrawnOverBackground(g, piece), area / 4) << "the tray piece under the menu";
  EXPECT_EQ(DropBinShown(g, kFrameSurface), "on");

  ASSERT_TRUE(g.ClickWidget("WGameMenu_BResume"));
  g.Frames(2);
  EXPECT_EQ(g.State(), kStatePlaying);
  EXPECT_GT(DrawnOverBackground(g, piece), area / 4);
}

// The hint before a bonus level stands over the night scene with the new level loaded but not
// begun: nothing of a tray is drawn there.
TEST_F(PlayScreen, TheBonusLevelHintKeepsItsNightScene) {
  TScreensGame g(true);
  ASSERT_NO_FATAL_FAILURE(StartPlay(g));
  g.Key(platform::kVkF1);  // the debug key: the level counts as won
  g.Frames(2);
  ASSERT_TRUE(g.ClickWidget("WGame_BContinue"));
  g.Move(400, 300);  // Continue stands over the tray: the cursor goes where the hint is
  g.Frames(2);
  ASSERT_EQ(g.TopForm(), "WHintBeforeBonusLevel");
  ASSERT_EQ(g.State(), kStateModal);
  EXPECT_EQ(DrawnOverBackground(g, {0, 0, 800, 92}), 0);
}

TEST_F(PlayScreen, AnEffectStartedWithADelayStartsByItselfOnTime) {
  TScreensGame g;
  TEffectsManager& effects = *g.Game.Frame.Effects;
  ServeEndlessEffects(effects, [](const std::string& name) { return name == "efLater.xml"; });
  TEffectStart later;
  later.Name = "Later";
  later.File = "efLater.xml";
  later.DelayMs = 300;
  const int32_t made = static_cast<int32_t>(g.Game.FrameTick);
  g.Flow->Host.StartEffect(later);
  const int32_t i = TEffectsManager::IndexOfScreenEffect(effects.Main, "Later");
  ASSERT_GE(i, 0);
  EXPECT_FALSE(effects.Main[static_cast<size_t>(i)].Started);
  EXPECT_EQ(effects.Main[static_cast<size_t>(i)].StartTime, made + 300);
  g.Frames(10);  // 160 ms
  EXPECT_FALSE(effects.Main[static_cast<size_t>(TEffectsManager::IndexOfScreenEffect(effects.Main, "Later"))].Started);
  g.Frames(15);  // 400 ms
  const int32_t j = TEffectsManager::IndexOfScreenEffect(effects.Main, "Later");
  ASSERT_GE(j, 0);
  const TPartEffect& e = effects.Main[static_cast<size_t>(j)];
  EXPECT_TRUE(e.Started);
  ASSERT_NE(e.Effect, nullptr);
  EXPECT_GT(e.Effect->StartTime(), made + 300);
  EXPECT_LE(e.Effect->StartTime(), made + 300 + 16);
}

}  // namespace
}  // namespace zv
