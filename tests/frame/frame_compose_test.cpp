// Frames of the play screen composed from the generated pictures and fonts: what a player
// sees (pieces in the tray, zones, placed pieces, the ghost, score and gold) at chosen
// pixels and in saved screenshots; incremental frames against a full redraw; only the
// changed cells presented; the other game states; failures inside a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/geometry/board_transform.h"
#include "game/play/board/fit_test.h"
#include "game/play/board/free_regions.h"
#include "game/play/board/placing.h"
#include "game/play/bonuses/bonus_level.h"
#include "game/play/harness/play_bot.h"
#include "game/play/tray/tray.h"
#include "tests/frame/frame_world.h"
#include "tests/game/play/play_fixtures.h"

namespace zv::test {
namespace {

bool Same(const TPixelColor& a, const TPixelColor& b) { return a.Color == b.Color; }

// Pixels of the composed frame that differ from "BackGround" inside a rectangle (exclusive).
int ChangedPixels(TFrameWorld& w, const TRect& r) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += !Same(w.Composed(x, y), w.Background(x, y));
  return n;
}

// Whole frames compared pixel by pixel: the number of differing pixels and where they lie.
struct TDifference {
  int Pixels = 0;
  TRect Box{800, 600, -1, -1};
};
TDifference Differences(const TSurfEngine& e, const TSurface& a, const TSurface& b) {
  TDifference d;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      if (e.GetPixel(a, x, y).Color == e.GetPixel(b, x, y).Color) continue;
      ++d.Pixels;
      d.Box = {std::min(d.Box.Left, x), std::min(d.Box.Top, y), std::max(d.Box.Right, x), std::max(d.Box.Bottom, y)};
    }
  return d;
}
int DifferingPixels(const TSurfEngine& e, const TSurface& a, const TSurface& b) { return Differences(e, a, b).Pixels; }

// Plays until the bot has put `pieces` pieces, composing a frame every step.
void PlayAWhile(TFrameWorld& w, int pieces) {
  TBotResult result;
  for (int step = 0; step < 3000 && result.PiecesPut < pieces; ++step) {
    w.Harness.Advance(40, 40);
    if (step % 3 == 0) BotMove(w.Harness, result);
    w.Frame();
  }
  ASSERT_GE(result.PiecesPut, pieces);
}

// Takes the first tray piece and holds it over the first place where it fits (waiting for
// pieces to slide into the tray first).
bool HoldOverAFit(TFrameWorld& w) {
  for (int step = 0; step < 1500; ++step) {
    const TFishka* third = w.Harness.TrayPiece(2);
    if (third != nullptr && third->X + third->Width < 790) break;
    w.Harness.Advance(40, 40);
    w.Frame();
  }
  for (size_t i = 0; i < w.Harness.TraySize(); ++i) {
    if (!w.Harness.TakeTrayPiece(i)) continue;
    const TFishka* f = w.Harness.Held();
    for (const TLocation& l : w.Harness.Game.Locations) {
      TIntegers placement;
      if (!CanPutFishkaOnLocation(w.Harness.Session, l.Frags, f->FishkaType, false, placement)) continue;
      // Hang the piece so that its corner lies on the placement's corner.
      const TFishkaType& type = w.Harness.Geometry.FishkaTypes[f->FishkaType];
      const TPoint corner = PlacedFishkaCorner(w.Harness.Geometry, type, placement);
      const TPoint screen = BoardToScreen(corner, {w.Harness.Level.DeltaX, w.Harness.Level.DeltaY, w.Harness.Level.CurrentY});
      w.Harness.MouseTo({screen.X + f->Width / 2, screen.Y + f->Height / 2});
      if (!w.Harness.Play.Fits) continue;
      // A little off the place, still snapping to it, so that the ghost shows beside the piece.
      w.Harness.MouseTo({screen.X + f->Width / 2 + 11, screen.Y + f->Height / 2 + 11});
      if (!w.Harness.Play.Fits) w.Harness.MouseTo({screen.X + f->Width / 2, screen.Y + f->Height / 2});
      return true;
    }
    w.Harness.ReturnToTray(400);
  }
  return false;
}

class FrameComposeTest : public ::testing::Test {
protected:
  TFrameWorld w;
};

TEST_F(FrameComposeTest, PlayScreenShowsPiecesZonesScoreAndGold) {
  ASSERT_TRUE(w.Start("rules/classic_garden.xml"));
  PlayAWhile(w, 4);
  // The bonus tables that pay for pieces and zones are not part of this world: the numbers
  // are set as the rules would have them after a while.
  w.Harness.Game.Player.Score = 1250;
  w.Harness.Game.Player.Money = 75;
  ASSERT_TRUE(HoldOverAFit(w));
  w.Frame();
  w.Frame();
  w.Shot("play_classic");
  EXPECT_TRUE(w.Log.empty());

  TPlaySession& s = w.Harness.Session;
  const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
  // Score and gold are written on the plaque.
  EXPECT_GT(s.Game.Player.Score, 0);
  EXPECT_EQ(w.Ui.GetObjectValue("WGame_LScoreCount", "Caption").AsText(), std::to_string(s.Game.Player.Score));
  EXPECT_GT(ChangedPixels(w, {4, 539, 81, 557}), 40) << "score digits";
  EXPECT_GT(ChangedPixels(w, {4, 575, 81, 593}), 20) << "gold digits";

  // Waiting pieces stand in the tray.
  int trayShown = 0;
  for (int32_t index : s.Play.TStack) {
    const TFishka& f = s.Play.Fishkas[static_cast<size_t>(index)];
    if (f.State != kFishkaInTray || f.PosX + f.Width / 2 >= 797) continue;
    const TPoint c{f.X + f.Width / 2, f.Y + f.Height / 2};
    trayShown += !Same(w.Screen(c.X, c.Y), w.Background(c.X, c.Y));
  }
  EXPECT_GT(trayShown, 0);

  // Free frags show their zone's colour on the background; covered frags show the piece.
  int free = 0, covered = 0;
  for (size_t i = 0; i < s.Level.Frags.size(); ++i) {
    const int32_t frag = s.Level.Frags[i];
    const TPoint c = BoardToScreen(FragCentre(frag), at);
    const TPixelColor bg = w.Background(c.X, c.Y);
    if (s.Level.FragOwner[i] < 0 && s.Level.FragZones[i] == 0) {
      // Zone 0 is drawn in region 1 (ruby): red well above green and blue.
      EXPECT_GT(bg.Red, bg.Green + 30) << "frag " << frag;
      ++free;
    } else if (s.Level.FragOwner[i] >= 0) {
      ++covered;
    }
  }
  EXPECT_GT(covered, 0);
  EXPECT_GT(free + covered, 0);

  // The ghost of the held piece lies on the frags it would cover, lighter than the board.
  const TFishka* held = w.Harness.Held();
  ASSERT_NE(held, nullptr);
  const TFishkaType& type = w.Harness.Geometry.FishkaTypes[held->FishkaType];
  const int32_t frag = s.Play.Placement[0];
  const TPoint c = BoardToScreen(FragCentre(frag), at);
  (void)type;
  const TPixelColor ghost = w.Composed(c.X, c.Y), board = w.Background(c.X, c.Y);
  if (!(c.X >= held->X && c.X < held->X + held->Width && c.Y >= held->Y && c.Y < held->Y + held->Height)) {
    EXPECT_GT(ghost.Red + ghost.Green + ghost.Blue, board.Red + board.Green + board.Blue);
  }
}

// A board of 20 x 14 cells covered by whole-cell pieces but for a few cells, and twenty
// pieces in the tray: the placed pieces with their halos on the background, the free cells
// in their zones' colours and lit as small regions.
TEST_F(FrameComposeTest, NearlyFullBoard) {
  const TGeometry& g = FrameGeometry();
  TLevel level;
  level.Kind = kLevelClassic;
  level.TrackSpeed = 40;
  level.AddFishka = 1000000000;
  level.TimerLose = 60000;
  level.DropSection = 8000;
  level.PictureName = "LevelBack2.jpg";
  for (int32_t row = 0; row < 14; ++row)
    for (int32_t column = 0; column < 20; ++column)
      for (int32_t kind = 0; kind < 4; ++kind) {
        level.Frags.push_back(FragNumber(row, column, kind));
        level.FragZones.push_back((row / 2) * 10 + column / 2);
      }
  level.FragZonesCopy = level.FragZones;
  level.FragOwner.assign(level.Frags.size(), -1);
  level.FishkaWeights.assign(g.FishkaTypes.size(), 0);
  for (const char* name : {"Sqr1", "Half1", "Half3", "Tri2", "Dia1", "Rect1"})
    level.FishkaWeights[static_cast<size_t>(FishkaTypeByName(g.FishkaTypes, name))] = 5;
  w.Harness.SetLevel(level);
  ASSERT_TRUE(w.StartLoaded());
  TPlaySession& s = w.Harness.Session;
  const int32_t square = FishkaTypeByName(g.FishkaTypes, "Sqr1");
  std::vector<TPoint> freeCells;
  for (int32_t row = 0; row < 14; ++row)
    for (int32_t column = 0; column < 20; ++column) {
      if ((row * 7 + column * 3) % 11 == 0) {
        freeCells.push_back({column, row});
        continue;
      }
      w.Harness.LayWholeCellPiece(square, row, column);
    }
  BuildLocations(s);
  for (int i = 0; i < 20; ++i) AddFishka(s);
  double x = kTrayLeft;
  for (int32_t index : s.Play.TStack) {
    TFishka& f = s.Play.Fishkas[static_cast<size_t>(index)];
    f.PosX = f.TargetX = x;
    f.X = static_cast<int32_t>(x);
    x += f.Width + kTrayGap;
  }
  w.Harness.MouseTo({600, 560});
  w.State.PlayBackgroundDirty = true;
  w.Frame();
  w.Frame();
  w.Shot("play_full_board");
  // A free cell shows its zone's frag picture and its highlight; a covered one the piece.
  const TSurface* piece = w.Surfaces.FindSurface(g.FishkaTypes[static_cast<size_t>(square)].Picture);
  ASSERT_NE(piece, nullptr);
  const TPixelColor pieceCentre = w.Surfaces.GetPixel(*piece, 10, 10);
  for (const TPoint& cell : freeCells) {
    const TPoint p = BoardToScreen({cell.X * kCellSize + 10, cell.Y * kCellSize + 10}, {});
    EXPECT_NE(w.Screen(p.X, p.Y).Color, pieceCentre.Color) << cell.X << "," << cell.Y;
  }
  const TPoint covered = BoardToScreen({1 * kCellSize + 10, 0 * kCellSize + 10}, {});
  EXPECT_EQ(w.Screen(covered.X, covered.Y).Color, pieceCentre.Color);
  // The tray shows its pieces up to x = 797.
  int shown = 0;
  for (int32_t index : s.Play.TStack) shown += s.Play.Fishkas[static_cast<size_t>(index)].PosX < 797;
  EXPECT_GE(shown, 15);
}

TEST_F(FrameComposeTest, IncrementalFramesMatchAWholeRedraw) {
  ASSERT_TRUE(w.Start("rules/classic_garden.xml"));
  TSurfEngine& e = w.Surfaces;
  ASSERT_TRUE(e.CreateEmptySurface("Incremental", 800, 600));
  TBotResult result;
  for (int step = 0; step < 160; ++step) {
    w.Harness.Advance(40, 40);
    // The mouse wanders over the board and the tray; now and then the bot moves.
    const double t = step * 0.11;
    w.Harness.MouseTo({static_cast<int32_t>(420 + 300 * std::sin(t)), static_cast<int32_t>(300 + 250 * std::cos(t * 0.7))});
    if (step == 60) HoldOverAFit(w);
    if (step == 100 && w.Harness.Held() != nullptr) w.Harness.Click();
    if (step > 110 && step % 10 == 0) BotMove(w.Harness, result);
    w.Frame();
    if (step % 20 != 19) continue;
    // The same frame composed over a wholly restored background must be the same.
    e.DrawSurface(kFrameSurface, "Incremental", 0, 0);
    w.State.Grid.MarkWholeScreen();
    TFrameContext ctx = w.Context();
    ctx.CursorDrawn = ctx.Mouse;
    DrawMemorySurface(ctx);
    const TDifference d = Differences(e, *e.FindSurface("Incremental"), *e.FindSurface(kFrameSurface));
    EXPECT_EQ(d.Pixels, 0) << "after step " << step << " in (" << d.Box.Left << "," << d.Box.Top << ")-("
                           << d.Box.Right << "," << d.Box.Bottom << ")";
    if (d.Pixels > 0) {  // both frames as screenshots, to look at
      w.Display.PresentAll(e, *e.FindSurface("Incremental"));
      w.Shot("difference_incremental");
      w.Display.PresentAll(e, *e.FindSurface(kFrameSurface));
      w.Shot("difference_whole");
    }
  }
}

TEST_F(FrameComposeTest, OnlyTheChangedCellsArePresented) {
  ASSERT_TRUE(w.Start("levels/classic_two_columns.xml"));
  w.Harness.MouseTo({600, 400});
  w.Harness.Advance(4000, 40);
  for (int i = 0; i < 3; ++i) w.Frame();
  // The conveyor moves: only the tray's rows, the cursor's cells and (as this world passes on
  // the rules' marks) the drop section are presented; nothing of the board.
  w.Harness.Advance(40, 40);
  const TRects rects = w.Frame();
  ASSERT_FALSE(rects.empty());
  int64_t area = 0;
  for (const TRect& r : rects) {
    const bool tray = r.Bottom <= 100;
    const bool cursor = r.Left >= 580 && r.Right <= 660 && r.Top >= 380 && r.Bottom <= 440;
    const bool dropSection = r.Right <= 100 && r.Bottom <= 220;
    EXPECT_TRUE(tray || cursor || dropSection) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    area += static_cast<int64_t>(r.Right - r.Left) * (r.Bottom - r.Top);
  }
  EXPECT_LT(area, 800 * 600 / 4);
  // Two frames without change later, the presented screen is the composed frame.
  w.Frame();
  w.Frame();
  EXPECT_EQ(DifferingPixels(w.Surfaces, w.Display.BackBuffer(), *w.Surfaces.FindSurface(kFrameSurface)), 0);
}

TEST_F(FrameComposeTest, TheHeldPieceIsDrawnOverTheInterface) {
  ASSERT_TRUE(w.Start("levels/classic_two_columns.xml"));
  w.Harness.Advance(5000, 40);
  w.Frame();
  ASSERT_TRUE(w.Harness.TakeTrayPiece(0));
  const TPoint plaque{42, 560};
  w.Harness.MouseTo(plaque);
  w.Frame();
  w.Frame();
  const TFishka* f = w.Harness.Held();
  ASSERT_NE(f, nullptr);
  const TFishkaType& type = w.Harness.Geometry.FishkaTypes[f->FishkaType];
  // The piece's own pixel at the mouse (its centre) is on top: the same as the piece's picture.
  const TSurface* picture = w.Surfaces.FindSurface(type.Picture);
  ASSERT_NE(picture, nullptr);
  // (Up and left of the mouse: the cursor's tip is its top-left pixel.)
  EXPECT_EQ(w.Composed(plaque.X - 6, plaque.Y - 6).Color,
            w.Surfaces.GetPixel(*picture, plaque.X - 6 - f->X, plaque.Y - 6 - f->Y).Color);
  w.Shot("held_over_plaque");
}

// A shadow piece taken from the tray with the mouse (not only with the keys) has the play
// background built again, with the grid of the places beside the level where it may go.
TEST_F(FrameComposeTest, AShadowPieceTakenWithTheMouseShowsTheGridOfItsPlaces) {
  ASSERT_TRUE(w.Start("levels/classic_two_columns.xml"));
  w.Harness.Advance(5000, 40);
  ASSERT_GE(w.Harness.TraySize(), 1u);
  TFishka& f = *w.Harness.TrayPiece(0);
  f.Shadow = 1;
  SizeFishkaToPicture(w.Harness.Session, f);
  w.Frame();
  const TSurface before = *w.Surfaces.FindSurface(kBackgroundSurface);
  w.Harness.MouseTo({f.X + f.Width / 2, f.Y + f.Height / 2});
  w.Harness.Click();
  ASSERT_NE(w.Harness.Held(), nullptr);
  ASSERT_TRUE(w.Harness.Held()->Shadow);
  w.Harness.MouseTo({600, 450});
  w.Frame();
  const TSurface& after = *w.Surfaces.FindSurface(kBackgroundSurface);
  int changed = 0;
  for (int y = 100; y < 590; ++y)
    for (int x = 90; x < 795; ++x)
      changed += w.Surfaces.GetPixel(before, x, y).Color != w.Surfaces.GetPixel(after, x, y).Color;
  EXPECT_GT(changed, 500);
  w.Shot("shadow_grid_mouse");
}

TEST_F(FrameComposeTest, StackerFallingZoneIsDrawnWhereItIs) {
  ASSERT_TRUE(w.Start("frame/stacker_falling.xml"));
  TPlaySession& s = w.Harness.Session;
  const TZon* falling = nullptr;
  for (int step = 0; step < 200 && falling == nullptr; ++step) {
    w.Harness.Advance(20, 20);
    w.Frame();
    for (const TZon& z : s.Level.Zons)
      if (z.State == kZonFalling && z.Y + 10 < z.FallY) falling = &z;
  }
  ASSERT_NE(falling, nullptr) << "no zone fell";
  w.Frame();
  w.Shot("play_stacker_falling");
  // The zone's first frag is drawn in the frame at the zone's present place, not on the
  // background (its frags already lie where it lands).
  TPoint corner;
  ASSERT_TRUE(FragAnchor(s.Geometry, falling->Frags[0], corner));
  const int32_t x = 85 + s.Level.InsetX + static_cast<int32_t>(falling->X) + corner.X + 17;
  const int32_t y = 92 + s.Level.InsetY + s.Level.CurrentY + static_cast<int32_t>(falling->Y) + corner.Y + 8;
  if (y > 92 && y < 560) {
    EXPECT_FALSE(Same(w.Composed(x, y), w.Background(x, y)));
  }
}

// In a bonus level a piece put on part of a falling zone rides it down: it is drawn where the
// zone is now, every frame, with the zone's outline round them.
TEST_F(FrameComposeTest, APieceRidesTheFallingZoneOfABonusLevel) {
  TLevel level = MakeLevel({}, {{"Sqr1", 1}}, kLevelBonus);
  level.TrackSpeed = 0;
  level.AddFishka = 1000000;
  level.AddZona = 1000000;
  level.ZonesSpeed = 30;
  level.ZonesCount = 3;
  level.TimerLevel = 90000;
  level.PictureName = "LevelBack2.jpg";
  level.ZonesWeights.assign(FrameGeometry().FishkaTypes.size(), 0);
  level.ZonesWeights[static_cast<size_t>(FishkaTypeByName(FrameGeometry().FishkaTypes, "Sqr1"))] = 1;
  w.Harness.SetLevel(level);
  ASSERT_TRUE(w.StartLoaded());
  TPlaySession& s = w.Harness.Session;
  const int32_t zone = AddRandomZona(s);
  ASSERT_GE(zone, 0);
  TZon& z = s.Level.Zons[static_cast<size_t>(zone)];
  TIntegers frags = CellFrags(0, 0);  // a zone of two cells side by side
  for (int32_t f : CellFrags(0, 1)) frags.push_back(f);
  z.BoardFrags = frags;
  z.Frags = frags;
  z.FragsCount = 8;
  z.Width = 70;
  z.X = 280;
  z.Y = 150;
  s.Extra.ZoneOwners[static_cast<size_t>(zone)].assign(8, -1);
  AddTrayPiece(w.Harness, "Sqr1", 100);
  ASSERT_TRUE(w.Harness.TakeTrayPiece(0));
  ASSERT_TRUE(w.Harness.PutAtCorner({280, 150}));
  const TFishka& f = s.Play.Fishkas[0];
  ASSERT_EQ(f.State, kFishkaOnFallingBonusZon);
  w.Harness.MouseTo({700, 500});
  for (int i = 0; i < 60; ++i) {  // a second of falling
    w.Harness.Advance(17, 17);
    w.Frame();
  }
  const TPoint at = BoardToScreen({f.X, f.Y}, {s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY});
  EXPECT_GT(at.Y, 92 + 7 + 150 + 20);  // it has come down with its zone
  EXPECT_FALSE(Same(w.Screen(at.X + 17, at.Y + 17), w.Background(at.X + 17, at.Y + 17)));
  w.Shot("bonus_piece_rides_zone");
}

TEST_F(FrameComposeTest, OtherStatesMarkTheWholeScreen) {
  ASSERT_TRUE(w.Start("levels/classic_two_columns.xml"));
  w.Frame();
  for (uint8_t state : {kStateTitle, kStateModal, kStateLevelCompleted, kStateCustomLevelList}) {
    w.Harness.Game.GameState = state;
    w.Frame();
    const TRects rects = w.Frame();  // marked in the frame before: presented whole now
    EXPECT_EQ(rects.size(), 30u) << int(state);
  }
  // Over play, the modal screens show the play background.
  w.Harness.Game.GameState = kStateModal;
  w.Frame();
  EXPECT_TRUE(Same(w.Composed(300, 300), w.Background(300, 300)));
}

TEST_F(FrameComposeTest, AFailureInsideTheFrameIsLoggedAndTheFrameStillPresented) {
  ASSERT_TRUE(w.Start("levels/classic_two_columns.xml"));
  w.State.Layers.FirePowerCursor = [](TPoint) { throw std::runtime_error("broken layer"); };
  EXPECT_NO_THROW(w.Frame());
  EXPECT_EQ(w.Log, (std::vector<std::string>{"Error DrawMemorySurface"}));
  EXPECT_GT(w.Display.ShowCount(), 0);
}

TEST_F(FrameComposeTest, DebugOverlayWritesTheFrameRate) {
  ASSERT_TRUE(w.Start("levels/classic_two_columns.xml"));
  w.Frame();
  TFrameContext ctx = w.Context();
  ctx.DebugOverlay = true;
  ctx.Fps = 60;
  ctx.DebugFont = w.Fonts.FindFont("KelUnicode");
  ASSERT_NE(ctx.DebugFont, nullptr);
  DrawMemorySurface(ctx);
  EXPECT_GT(ChangedPixels(w, {100, 100, 220, 118}), 20);
  EXPECT_EQ(w.State.Grid.Cell(5, 5), kCellMarked);
}

}  // namespace
}  // namespace zv::test
