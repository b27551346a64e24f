// Tests of the board layers: the pictures chosen for free-region highlights and halos, the
// tray's cut at x = 797 and the fading of burning pieces, the size limit of highlighted
// regions, the timer bars of levels without times, zones with frags outside the tables, and
// the ghost of the held piece.
#include <gtest/gtest.h>

#include "game/geometry/board_transform.h"
#include "game/play/stacker/stacker.h"
#include "game/play/tray/tray.h"
#include "shell/board/board_layers.h"
#include "tests/frame/frame_world.h"

namespace zv::test {
namespace {

struct PictureCase {
  std::vector<int32_t> Region;
  int32_t Frag;
  std::string Expected;
};

TEST(BoardLayerPictures, FreeRegionHighlights) {
  const int32_t c = FragNumber(3, 5, 0);  // a cell's top frag
  const PictureCase cases[] = {
      {{c, c + 1, c + 2, c + 3}, c, "LocSqr1.png"},
      {{c, c + 1}, c, "LocTri4.png"},
      {{c, c + 3}, c, "LocTri3.png"},
      {{c, c + 1, c + 3}, c, "LocTri3.png"},  // both: f + 3 wins
      {{c}, c, ""},
      {{c + 1, c + 2}, c + 1, "LocTri1.png"},
      {{c + 1}, c + 1, "LocTri4.png"},
      {{c + 2, c + 3}, c + 2, "LocTri2.png"},
      {{c + 1, c + 2}, c + 2, "LocTri1.png"},
      {{c + 1, c + 2, c + 3}, c + 2, "LocTri1.png"},  // both: f - 1 wins
      {{c + 2}, c + 2, ""},
      {{c, c + 3}, c + 3, "LocTri3.png"},
      {{c + 3}, c + 3, "LocTri2.png"},
  };
  for (const PictureCase& pc : cases) {
    TFragSet set;
    for (int32_t f : pc.Region) set.Add(f);
    EXPECT_EQ(FreeRegionPicture(set, pc.Frag), pc.Expected) << "frag kind " << FragKindOf(pc.Frag);
  }
}

TEST(BoardLayerPictures, Halos) {
  const int32_t c = FragNumber(2, 2, 0);
  const PictureCase cases[] = {
      {{c, c + 1, c + 2, c + 3}, c + 2, "OreolSqr1.png"},
      {{c, c + 1}, c, "OreolTri4.png"},     {{c}, c, "OreolTri3.png"},
      {{c + 1, c + 2}, c + 1, "OreolTri1.png"}, {{c + 1}, c + 1, "OreolTri4.png"},
      {{c + 2, c + 3}, c + 2, "OreolTri2.png"}, {{c + 2}, c + 2, "OreolTri1.png"},
      {{c, c + 3}, c + 3, "OreolTri3.png"},     {{c + 3}, c + 3, "OreolTri2.png"},
  };
  for (const PictureCase& pc : cases) {
    TFragSet set;
    for (int32_t f : pc.Region) set.Add(f);
    EXPECT_EQ(HaloPicture(set, pc.Frag), pc.Expected) << "frag kind " << FragKindOf(pc.Frag);
  }
}

TEST(BoardLayerPictures, ZonePictures) {
  EXPECT_EQ(ClassicFragPicture(0, 0, false), "FragRegion1%1");
  EXPECT_EQ(ClassicFragPicture(12, 3, false), "FragRegion2%4");
  EXPECT_EQ(ClassicFragPicture(5, 2, true), "FragRegionDone%3");
  EXPECT_EQ(RegionFragPicture(11, 1), "FragRegion11%2");
}

class BoardLayersTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(w.Start("levels/classic_two_columns.xml"));
    w.Harness.Advance(6000, 40);
    ASSERT_GE(w.Harness.TraySize(), 1u);
    w.Frame();
  }
  TFishka& Piece() { return *w.Harness.TrayPiece(0); }
  // Draws only the tray layer onto a frame restored from the background.
  void DrawTrayOnly() {
    w.Surfaces.DrawSurface(kBackgroundSurface, kFrameSurface, 0, 0);
    TFrameContext ctx = w.Context();
    DrawTrayLayer(ctx, kFrameSurface);
  }
  bool Changed(int x, int y) { return w.Composed(x, y).Color != w.Background(x, y).Color; }
  TFrameWorld w;
};

TEST_F(BoardLayersTest, TrayPiecesAreCutAt797) {
  w.Harness.Play.TStack.resize(1);  // one piece alone in the tray
  TFishka& f = Piece();
  f.PosX = 797 - f.Width / 2;
  f.X = static_cast<int32_t>(f.PosX);
  DrawTrayOnly();
  const int32_t y = f.Y + f.Height / 2;
  EXPECT_TRUE(Changed(796 - 4, y));
  // Right of the cut only the drop shadow (drawn 3 pixels right with the same columns) may
  // darken the tray; the piece's own light pixels stop at 796.
  for (int x = 797; x < 800; ++x) {
    const TPixelColor c = w.Composed(x, y), b = w.Background(x, y);
    EXPECT_LE(c.Red + c.Green + c.Blue, b.Red + b.Green + b.Blue) << x;
  }
  f.PosX = 797;
  DrawTrayOnly();
  for (int x = 780; x < 800; ++x) EXPECT_FALSE(Changed(x, y)) << x;
}

TEST_F(BoardLayersTest, BurningPiecesFade) {
  TFishka& f = Piece();
  f.BurnAt = w.Harness.Now() + 500;
  f.Alpha = 255;
  DrawTrayOnly();
  EXPECT_EQ(f.Alpha, 128);
  f.Alpha = 10;  // once this low it stays
  f.BurnAt = w.Harness.Now() + 900;
  DrawTrayOnly();
  EXPECT_EQ(f.Alpha, 10);
  f.Alpha = 200;  // more than a second left: not yet
  f.BurnAt = w.Harness.Now() + 1500;
  DrawTrayOnly();
  EXPECT_EQ(f.Alpha, 200);
}

TEST_F(BoardLayersTest, OnlyRegionsOfAtMostTenFragsAreHighlighted) {
  TPlaySession& s = w.Harness.Session;
  const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
  // The level's one free region has 16 frags: no highlight on the background.
  ASSERT_EQ(s.Game.Locations.size(), 1u);
  TFrameContext ctx = w.Context();
  BuildPlayBackground(ctx);
  const TPoint first = BoardToScreen(FragCentre(s.Game.Locations[0].Frags[0]), at);
  const TPixelColor plain = w.Background(first.X, first.Y);
  // A region of ten frags (two cells and a half) is highlighted; eleven are not.
  for (const int32_t size : {10, 11}) {
    TLocation l = s.Game.Locations[0];
    l.Frags.resize(static_cast<size_t>(size));
    l.Count = size;
    s.Game.Locations = {l};
    BuildPlayBackground(ctx);
    const bool lit = w.Background(first.X, first.Y).Color != plain.Color;
    EXPECT_EQ(lit, size <= kFreeRegionHighlightMax) << size;
  }
  // In Classic the frame's own call draws nothing.
  w.Surfaces.DrawSurface(kBackgroundSurface, kFrameSurface, 0, 0);
  DrawFreeRegionHighlights(ctx, kFrameSurface, false);
  EXPECT_FALSE(Changed(first.X, first.Y));
}

TEST_F(BoardLayersTest, TimerBarsOfALevelWithoutTimesAreFull) {
  TPlaySession& s = w.Harness.Session;
  s.Level.TimerLose = 0;
  s.Level.DropSection = 0;
  s.Play.NearLose = true;
  s.Play.NearLoseSince = w.Harness.Now();
  s.Play.DropOpen = false;
  s.Extra.Drop.ClosedAt = w.Harness.Now();
  w.Surfaces.DrawSurface(kBackgroundSurface, kFrameSurface, 0, 0);
  TFrameContext ctx = w.Context();
  DrawTrayTimerBar(ctx, kFrameSurface);
  DrawDropTimerBar(ctx, kFrameSurface);
  // Red from the top of the tray bar and over the whole drop bar.
  EXPECT_GT(w.Composed(788, 6).Red, 200);
  EXPECT_LT(w.Composed(788, 6).Green, 40);
  EXPECT_GT(w.Composed(70, 203).Red, 200);
  EXPECT_EQ(w.State.Grid.Cell(39, 0), kCellMarked);
}

TEST_F(BoardLayersTest, TimerBarsRiseWithTime) {
  TPlaySession& s = w.Harness.Session;
  s.Level.TimerLose = 6000;
  s.Play.NearLose = true;
  s.Play.NearLoseSince = w.Harness.Now() - 3000;  // half the time: the bar half up
  w.Surfaces.DrawSurface(kBackgroundSurface, kFrameSurface, 0, 0);
  TFrameContext ctx = w.Context();
  DrawTrayTimerBar(ctx, kFrameSurface);
  EXPECT_GT(w.Composed(788, 60).Red, 200);
  EXPECT_LT(w.Composed(788, 20).Red, 100);
}

TEST_F(BoardLayersTest, ZoneFragsOutsideTheTablesAreSkipped) {
  TPlaySession& s = w.Harness.Session;
  TZon z;
  z.State = kZonFalling;
  z.FragImage = 3;
  z.Frags = {-7, 0, 1, 2, 3, 999999};
  z.FragsCount = 9;  // more than the list holds
  z.X = 70;
  z.Y = 70;
  s.Level.Zons.push_back(z);
  w.Surfaces.DrawSurface(kBackgroundSurface, kFrameSurface, 0, 0);
  TFrameContext ctx = w.Context();
  DrawFallingZones(ctx, kFrameSurface);
  // The four good frags of the cell are drawn at the zone's place.
  EXPECT_TRUE(Changed(85 + 6 + 70 + 17, 92 + 7 + 70 + 17));
}

TEST_F(BoardLayersTest, FallingZonesAreCutAtTheBoardEdgeAndAboveTheFloor) {
  TPlaySession& s = w.Harness.Session;
  // One cell (four frags) of a zone whose frags' anchors lie at a chosen screen y.
  const auto zoneAt = [&](int32_t screenY) {
    TZon z;
    z.State = kZonFalling;
    z.FragImage = 4;
    z.Frags = {0, 1, 2, 3};
    z.FragsCount = 4;
    z.X = 70;
    z.Y = screenY - (92 + s.Level.InsetY);
    s.Level.Zons = {z};
    w.Surfaces.DrawSurface(kBackgroundSurface, kFrameSurface, 0, 0);
    TFrameContext ctx = w.Context();
    DrawFallingZones(ctx, kFrameSurface);
  };
  const int32_t x = 85 + 6 + 70 + 17;
  zoneAt(80);  // 12 rows above the edge: its rows from 11 on are drawn from y = 91
  for (int y = 60; y < 91; ++y) EXPECT_FALSE(Changed(x, y)) << y;
  EXPECT_TRUE(Changed(x, 100));
  zoneAt(40);  // wholly above the edge: nothing
  for (int y = 40; y < 120; ++y) EXPECT_FALSE(Changed(x, y)) << y;
  zoneAt(570);  // near the floor: rows 0 to 25 only, down to y = 595
  EXPECT_TRUE(Changed(x, 580));
  for (int y = 596; y < 600; ++y) EXPECT_FALSE(Changed(x, y)) << y;
  zoneAt(595);  // from the floor on: nothing
  for (int y = 595; y < 600; ++y) EXPECT_FALSE(Changed(x, y)) << y;
}

TEST_F(BoardLayersTest, GhostLiesOnTheFragsThePieceWouldCover) {
  TPlaySession& s = w.Harness.Session;
  ASSERT_TRUE(w.Harness.TakeTrayPiece(0));
  const TFishka* f = w.Harness.Held();
  TIntegers placement;
  ASSERT_TRUE(CanPutFishkaOnLocation(s, s.Game.Locations[0].Frags, f->FishkaType, false, placement));
  std::copy(placement.begin(), placement.end(), s.Play.Placement.begin());
  s.Play.Fits = true;
  w.Surfaces.DrawSurface(kBackgroundSurface, kFrameSurface, 0, 0);
  TFrameContext ctx = w.Context();
  DrawHeldGhost(ctx, kFrameSurface);
  const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
  for (int32_t frag : placement) {
    const TPoint c = BoardToScreen(FragCentre(frag), at);
    EXPECT_TRUE(Changed(c.X, c.Y)) << frag;
    EXPECT_EQ(w.State.Grid.Cell(c.X / 20, c.Y / 20), kCellMarked);
  }
  s.Play.Fits = false;
  w.Surfaces.DrawSurface(kBackgroundSurface, kFrameSurface, 0, 0);
  DrawHeldGhost(ctx, kFrameSurface);
  const TPoint c = BoardToScreen(FragCentre(placement[0]), at);
  EXPECT_FALSE(Changed(c.X, c.Y));
}

TEST(ZoneOutline, OnlyTheSidesNoOtherFragOfTheZoneShares) {
  const TGeometry& g = FrameGeometry();
  struct Case {
    std::vector<int32_t> Frags;
    size_t Edges;
  };
  const Case cases[] = {
      {{0}, 3u},              // a triangle: its three sides
      {{0, 1, 2, 3}, 4u},     // a whole cell: its square
      {{0, 1}, 4u},           // two triangles sharing a side
      {{0, 1, 2, 3, 4, 5, 6, 7}, 6u},  // two cells side by side: a 70 x 35 rectangle in 6 sides
  };
  for (const Case& c : cases) {
    TZon z;
    z.Frags = c.Frags;
    z.FragsCount = static_cast<int32_t>(c.Frags.size());
    EXPECT_EQ(ZoneOutlineEdges(g, z).size(), c.Edges) << c.Frags.size() << " frags";
  }
}

TEST(FadingPictures, FadeOverTheirLife) {
  TFadingPicture p;
  p.Start = 1000;
  p.LifeMs = 1000;
  EXPECT_EQ(FadingPictureAlpha(p, 900), 255);
  EXPECT_EQ(FadingPictureAlpha(p, 1500), 128);
  EXPECT_EQ(FadingPictureAlpha(p, 2000), 0);
  p.LifeMs = 0;
  EXPECT_EQ(FadingPictureAlpha(p, 1001), 0);
}

TEST_F(BoardLayersTest, PiecesOnFallingZonesAreDrawnAndCut) {
  TPlaySession& s = w.Harness.Session;
  const int32_t piece = w.Harness.LayWholeCellPiece(FishkaTypeByName(FrameGeometry().FishkaTypes, "Sqr1"), 3, 4);
  ASSERT_GE(piece, 0);
  TFishka& f = s.Play.Fishkas[static_cast<size_t>(piece)];
  const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
  const TPoint p = BoardToScreen({f.X, f.Y}, at);
  const auto draw = [&] {
    w.Surfaces.DrawSurface(kBackgroundSurface, kFrameSurface, 0, 0);
    TFrameContext ctx = w.Context();
    DrawPiecesOnFallingZones(ctx, kFrameSurface);
  };
  draw();  // lying on the board: the background has it, this layer draws nothing
  EXPECT_FALSE(Changed(p.X + 17, p.Y + 17));
  for (uint8_t state : {kFishkaFallingWithZon, kFishkaOnFallingBonusZon, kFishkaCarriedAway}) {
    f.State = state;
    f.Y += 200;  // it has fallen with its zone
    draw();
    EXPECT_TRUE(Changed(p.X + 17, p.Y + 200 + 17)) << int(state);
    EXPECT_EQ(w.State.Grid.Cell((p.X + 17) / 20, (p.Y + 217) / 20), kCellMarked);
    f.Y -= 200;
  }
  f.State = kFishkaFallingWithZon;
  f.Y = -s.Level.CurrentY - 99 + 80;  // its top at y = 80, above the board's edge
  draw();
  for (int y = 75; y < 92; ++y) EXPECT_FALSE(Changed(p.X + 17, y)) << y;
  EXPECT_TRUE(Changed(p.X + 17, 100));
}

TEST_F(BoardLayersTest, GemsAndFlamesAreDrawnOnTrayPieces) {
  w.Harness.Play.TStack.resize(1);
  TFishka& f = Piece();
  f.PosX = 300;
  f.X = 300;
  const TPoint centre{300 + f.Width / 2, f.Y + f.Height / 2};
  DrawTrayOnly();
  const TPixelColor plain = w.Composed(centre.X, centre.Y);
  f.BonusGem = kBonusGem;
  DrawTrayOnly();
  EXPECT_NE(w.Composed(centre.X, centre.Y).Color, plain.Color);
  f.BonusGem = kNoBonusGem;
  // Flames rise from the piece's middle: its upper part is lit.
  DrawTrayOnly();
  int before = 0, after = 0;
  for (int x = 300; x < 300 + f.Width; ++x) before += w.Composed(x, f.Y + f.Height / 4).Red;
  f.Burning = 1;
  f.BurnAt = w.Harness.Now() + 20000;
  DrawTrayOnly();
  for (int x = 300; x < 300 + f.Width; ++x) after += w.Composed(x, f.Y + f.Height / 4).Red;
  EXPECT_GT(after, before);
}

TEST_F(BoardLayersTest, ZonesOutlinedWhileTheyFallAndVanishInParts) {
  TPlaySession& s = w.Harness.Session;
  TZon z;
  z.State = kZonFalling;
  z.FragImage = 2;
  z.Frags = {0, 1, 2, 3};
  z.FragsCount = 4;
  z.X = 140;
  z.Y = 140;
  s.Level.Zons = {z};
  const int32_t left = 85 + 6 + 140, top = 92 + 7 + s.Level.CurrentY + 140;
  const auto draw = [&](auto layer) {
    w.Surfaces.DrawSurface(kBackgroundSurface, kFrameSurface, 0, 0);
    TFrameContext ctx = w.Context();
    layer(ctx, kFrameSurface);
  };
  draw(DrawZoneOutlines);
  EXPECT_TRUE(Changed(left + 17, top));  // the top side of the cell
  EXPECT_FALSE(Changed(left + 17, top + 17));  // not inside it
  s.Level.Zons[0].State = kZonResting;
  draw(DrawZoneOutlines);
  EXPECT_FALSE(Changed(left + 17, top));
  // Vanishing: nothing before the parts start, the outline turning and widening while a part
  // runs, nothing after the last one.
  s.Level.Zons[0].State = kZonGone;
  s.Level.Zons[0].Parts = VanishingParts(s.Level.Zons[0]);
  ASSERT_EQ(s.Level.Zons[0].Parts.size(), 3u);
  for (size_t p = 0; p < 3; ++p) s.Level.Zons[0].Parts[p].StartAt = w.Harness.Now() + 100 + 200 * int32_t(p);
  const auto changedAround = [&] {
    int n = 0;
    for (int y = top - 20; y < top + 55; ++y)
      for (int x = left - 20; x < left + 55; ++x) n += Changed(x, y);
    return n;
  };
  draw(DrawZoneVanishing);
  EXPECT_EQ(changedAround(), 0);
  w.Harness.Play.Now += 300;
  draw(DrawZoneVanishing);
  EXPECT_GT(changedAround(), 100);
  w.Harness.Play.Now += 2000;
  draw(DrawZoneVanishing);
  EXPECT_EQ(changedAround(), 0);
}

}  // namespace
}  // namespace zv::test
