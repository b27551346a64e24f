// Tests of the level previews (built from a level file: size, alpha, empty against filled,
// the pieces drawn, which pictures are kept and which are made again, levels that cannot be
// read), of shrinking a picture with its alpha, and of the episode map's layout and flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_save.h"
#include "game/catalogues/episode_files.h"
#include "game/geometry/board_transform.h"
#include "game/levels/level_files.h"
#include "render/pixel_format.h"
#include "shell/board/episode_map_layer.h"
#include "shell/board/episode_map_layout.h"
#include "shell/board/level_preview.h"
#include "tests/shell/screens_fixture.h"

namespace zv {
namespace {

using test::TScreensGame;

struct TRgba {
  int R = 0, G = 0, B = 0, A = 0;
};

TRgba PixelAt(const TSurfEngine& surfaces, const TSurface& s, int x, int y) {
  const TPixelColor c = surfaces.GetPixel(s, x, y);
  const int a = s.HasAlphaPlane() ? s.Alpha[static_cast<size_t>(y) * s.Width + x] : 255;
  return {c.Red, c.Green, c.Blue, a};
}

int CoveredPixels(const TSurface& s) {
  return static_cast<int>(std::count_if(s.Alpha.begin(), s.Alpha.end(), [](uint8_t a) { return a > 128; }));
}

bool LogHas(const TKelGameEngine& game, const std::string& text) {
  const auto& lines = game.Log.RecentLines();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// The fixture level "meadow.xml" as the game reads it.
TLevel LoadMeadow(TKelGameEngine& game) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(std::filesystem::path(ZV_TEST_FIXTURES) / "progression" / "meadow.xml", text));
  TLevel level;
  TLevelLoadResult result;
  EXPECT_TRUE(LoadLevelFromText(text, "meadow.xml", game.Geometry, TLevelLoadOptions{}, level, result)) << result.Error;
  return level;
}

TEST(LevelPreview, AnEmptyLevelPreviewIsTheLevelShapeShrunkWithAlpha) {
  ZV_NEED_SHIPPED_ARCHIVE();
  TScreensGame g;
  TSurfEngine& s = g.Game.Surfaces;
  PrepareLevelPreview(g.Game, "previewfragmeadow.png", "meadow.xml");
  const TSurface* p = s.FindSurface("previewfragmeadow.png");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width, kPreviewWidth);
  EXPECT_EQ(p->Height, kPreviewHeight);
  ASSERT_TRUE(p->HasAlphaPlane());
  // The corners lie outside the level and stay clear; the cells are opaque and coloured.
  for (const auto& [x, y] : {std::pair{0, 0}, {179, 0}, {0, 127}, {179, 127}}) EXPECT_EQ(PixelAt(s, *p, x, y).A, 0);
  EXPECT_GT(CoveredPixels(*p), 50);
  EXPECT_LT(CoveredPixels(*p), kPreviewWidth * kPreviewHeight / 2);
}

TEST(LevelPreview, AFilledPreviewShowsTheCompletedLevelAndThePiecesOnIt) {
  ZV_NEED_SHIPPED_ARCHIVE();
  TScreensGame g;
  TSurfEngine& s = g.Game.Surfaces;
  // Preparing a preview has the zone pictures loaded (a filled one is always built: an empty
  // one may come from the preview folder).
  PrepareLevelPreview(g.Game, "previewfishmeadow.png", "meadow.xml");
  const TLevel level = LoadMeadow(g.Game);
  ASSERT_FALSE(g.Game.Geometry.FishkaTypes.empty());
  ASSERT_TRUE(BuildLevelPreview(s, g.Game.Geometry, level, nullptr, "empty"));
  const std::vector<TMapFishka> none;
  ASSERT_TRUE(BuildLevelPreview(s, g.Game.Geometry, level, &none, "completed"));
  // A piece at the board's top-left corner, away from the level's cells, and pieces of
  // types that do not exist (left out).
  const std::vector<TMapFishka> pieces{{0, 0, 0}, {-1, 40, 40}, {100000, 80, 80}};
  ASSERT_TRUE(BuildLevelPreview(s, g.Game.Geometry, level, &pieces, "filled"));
  const TSurface* empty = s.FindSurface("empty");
  const TSurface* completed = s.FindSurface("completed");
  const TSurface* filled = s.FindSurface("filled");
  ASSERT_TRUE(empty && completed && filled);

  // Same shape, other colours: the completed level is gold where the empty one has its zones.
  EXPECT_GT(CoveredPixels(*empty), 50);
  EXPECT_EQ(empty->Alpha, completed->Alpha);
  int differing = 0;
  for (int y = 0; y < kPreviewHeight; ++y)
    for (int x = 0; x < kPreviewWidth; ++x) {
      const TRgba a = PixelAt(s, *empty, x, y), b = PixelAt(s, *completed, x, y);
      if (a.A > 200 && std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B) > 40) ++differing;
    }
  EXPECT_GT(differing, 30);

  // The piece shows where nothing was before.
  const TSurfaceSize size = s.GetSurfaceSize(g.Game.Geometry.FishkaTypes[0].Picture);
  ASSERT_GT(size.Width, 0);
  const int x = (kPreviewMargin + kLevelInset.X + level.DeltaX + size.Width / 2) / kPreviewShrink;
  const int y = (kPreviewMargin + kLevelInset.Y + level.DeltaY + size.Height / 2) / kPreviewShrink;
  EXPECT_EQ(PixelAt(s, *completed, x, y).A, 0);
  EXPECT_GT(PixelAt(s, *filled, x, y).A, 200);
}

TEST(LevelPreview, AnEmptyPreviewIsKeptAndAFilledOneIsMadeAgain) {
  ZV_NEED_SHIPPED_ARCHIVE();
  TScreensGame g;
  TSurfEngine& s = g.Game.Surfaces;
  // The player's pieces on the map can change between two visits; the empty level cannot.
  for (const auto& [name, rebuilt] : {std::pair{"previewfragmeadow.png", false}, {"previewfishmeadow.png", true}}) {
    PrepareLevelPreview(g.Game, name, "meadow.xml");
    TSurface* p = s.FindSurface(name);
    ASSERT_NE(p, nullptr) << name;
    std::fill(p->Alpha.begin(), p->Alpha.end(), uint8_t{7});
    PrepareLevelPreview(g.Game, name, "meadow.xml");
    p = s.FindSurface(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->Alpha[0] != 7, rebuilt) << name;
  }
}

// A built preview is saved as a PNG file of the preview folder and its level recorded in the
// list file; the next start finds the empty level's picture there instead of building it.
TEST(LevelPreview, BuiltPreviewsAreSavedAsPngFilesAndListed) {
  ZV_NEED_SHIPPED_ARCHIVE();
  TScreensGame g;
  const std::filesystem::path folder = PreviewFolder(g.Game);
  std::filesystem::remove_all(folder);
  std::filesystem::remove(PreviewListFile(g.Game, false));
  for (const char* name : {"previewfragmeadow.png", "previewfishmeadow.png"}) {
    SCOPED_TRACE(name);
    PrepareLevelPreview(g.Game, name, "meadow.xml");
    ASSERT_TRUE(std::filesystem::is_regular_file(folder / name));
    std::string list;
    ASSERT_TRUE(ReadWholeFile(PreviewListFile(g.Game, IsFilledPreviewName(name)), list));
    EXPECT_NE(list.find("Name=\"meadow\""), std::string::npos) << list;
  }
  // Recorded once however often it is built.
  PrepareLevelPreview(g.Game, "previewfishmeadow.png", "meadow.xml");
  std::string list;
  ASSERT_TRUE(ReadWholeFile(PreviewListFile(g.Game, true), list));
  EXPECT_EQ(list.find("Name=\"meadow\""), list.rfind("Name=\"meadow\""));
  // The saved picture is the built one, and a new start reads it back from the folder.
  const TSurface built = *g.Game.Surfaces.FindSurface("previewfragmeadow.png");
  g.Game.Surfaces.DeleteSurface("previewfragmeadow.png");
  ASSERT_TRUE(LoadSavedPreview(g.Game, "previewfragmeadow.png"));
  const TSurface* read = g.Game.Surfaces.FindSurface("previewfragmeadow.png");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Width, built.Width);
  EXPECT_EQ(PixelAt(g.Game.Surfaces, *read, 90, 64).A, PixelAt(g.Game.Surfaces, built, 90, 64).A);
}

TEST(LevelPreview, APreviewNameWithAFolderWritesNothingOutsideThePreviewFolder) {
  for (const char* name : {"../x.png", "a/b.png", "a\\b.png", "previewfrag..png", ""})
    EXPECT_FALSE(IsSafePreviewName(name)) << name;
  EXPECT_TRUE(IsSafePreviewName("previewfragLevel01.png"));
}

TEST(LevelPreview, ALevelThatCannotBeReadGivesALogLineAndNoPicture) {
  ZV_NEED_SHIPPED_ARCHIVE();
  TScreensGame g;
  const std::filesystem::path broken = test::SharedUserFolder() / "brokenpreview.xml";
  ASSERT_TRUE(SaveFileAtomically(broken, "<NewMirrowLevels><Level Name=\"x\" Frags=\"1 2 oops\""));
  struct TCase {
    const char* Picture;
    const char* Level;
  };
  for (const TCase& c : {TCase{"previewfragnosuchlevel.png", "nosuchlevel.xml"},
                         TCase{"previewfishnosuchlevel.png", "nosuchlevel.xml"},
                         TCase{"previewfragbrokenpreview.png", "brokenpreview.xml"},
                         TCase{"previewfragempty.png", ""}}) {
    PrepareLevelPreview(g.Game, c.Picture, c.Level);
    EXPECT_LT(g.Game.Surfaces.IndexOfSurface(c.Picture), 0) << c.Picture;
  }
  EXPECT_TRUE(LogHas(g.Game, "Error CreatePreview: nosuchlevel.xml"));
  EXPECT_TRUE(LogHas(g.Game, "Error CreatePreview: brokenpreview.xml"));
  std::filesystem::remove(broken);
  // The game goes on: the next level's preview is made as usual.
  PrepareLevelPreview(g.Game, "previewfragmeadow.png", "meadow.xml");
  EXPECT_GE(g.Game.Surfaces.IndexOfSurface("previewfragmeadow.png"), 0);
}

// A test picture of 4 x 2 pixels: the left 2 x 2 block holds one opaque red pixel, the right
// block is opaque blue.
void MakeTestPicture(TSurfEngine& s) {
  ASSERT_TRUE(s.CreateEmptySurface("pic", 4, 2));
  TSurface* p = s.FindSurface("pic");
  const int bytes = s.Format.BytesPerPixel();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint32_t pixel = x < 2 ? RgbToPixel(255, 0, 0, s.Format) : RgbToPixel(0, 0, 255, s.Format);
      std::memcpy(p->Bits() + y * p->Pitch + x * bytes, &pixel, static_cast<size_t>(bytes));
    }
  p->Alpha = {255, 0, 255, 255, 0, 0, 255, 255};
  p->AlphaPitch = 4;
}

TEST(ShrinkSurface, AveragesBlocksWeightedByAlphaInBothPixelFormats) {
  for (const TPixelFormat& format : {PixelFormat32(), PixelFormat565()}) {
    SCOPED_TRACE(format.FormatName);
    TSurfEngine s;
    s.Create(format);
    MakeTestPicture(s);
    ASSERT_TRUE(ShrinkSurface(s, "pic", "half", 2, false));
    const TSurface* h = s.FindSurface("half");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->Width, 2);
    ASSERT_EQ(h->Height, 1);
    // One red pixel of four: still red (transparent pixels give no colour), a quarter opaque.
    const TRgba left = PixelAt(s, *h, 0, 0), right = PixelAt(s, *h, 1, 0);
    EXPECT_GE(left.R, 240);
    EXPECT_LE(left.B, 10);
    EXPECT_EQ(left.A, 63);
    EXPECT_GE(right.B, 240);
    EXPECT_EQ(right.A, 255);

    // With a rim, the partly clear pixel beside an opaque one gets a dark outline under it.
    ASSERT_TRUE(ShrinkSurface(s, "pic", "rimmed", 2, true));
    const TRgba rimmed = PixelAt(s, *s.FindSurface("rimmed"), 0, 0);
    EXPECT_GT(rimmed.A, 63);
    EXPECT_LT(rimmed.R, left.R);
    EXPECT_EQ(PixelAt(s, *s.FindSurface("rimmed"), 1, 0).A, 255);
  }
}

TEST(ShrinkSurface, RefusesWhatCannotBeShrunk) {
  TSurfEngine s;
  s.Create(PixelFormat32());
  ASSERT_TRUE(s.CreateEmptySurface("small", 3, 3));
  EXPECT_FALSE(ShrinkSurface(s, "missing", "out", 2, false));
  EXPECT_FALSE(ShrinkSurface(s, "small", "out", 4, false));
  EXPECT_FALSE(ShrinkSurface(s, "small", "out", 0, false));
  EXPECT_LT(s.IndexOfSurface("out"), 0);
  // A picture without alpha counts as opaque; the last partial block is left out.
  ASSERT_TRUE(ShrinkSurface(s, "small", "out", 2, false));
  const TSurface* out = s.FindSurface("out");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->Width, 1);
  EXPECT_EQ(out->Alpha, std::vector<uint8_t>{255});
}

TEST(EpisodeMapLayout, TheShippedPlacesLieOnTheMapAndTheirTilesDoNotTouch) {
  std::string text, error;
  const auto file = std::filesystem::path(ZV_SOURCE_DIR) / "content" / "archive" / "AllLevelsByEpisodClassic.xml";
  ASSERT_TRUE(ReadWholeFile(file, text, &error)) << error;
  TEpisodeFile episodes;
  ASSERT_TRUE(ReadEpisodeText(text, "AllLevelsByEpisodClassic.xml", kModeClassic, episodes, error)) << error;
  ASSERT_FALSE(episodes.Episodes.empty());
  // A place's plaque (tile with its rim) and the number's disc below it.
  constexpr int kPlaqueW = kMapTileWidth + 8, kPlaqueH = kMapTileHeight + 8 + 12;
  for (const TEpisod& e : episodes.Episodes) {
    std::vector<TRect> taken;
    for (const TEpisodLevel& l : e.Levels) {
      if (l.Bonus) continue;
      ASSERT_NE(l.MapColumn, kNoMapCell) << l.FileName;
      const TMapSpot c = MapPlaceCentre(l.MapColumn, l.MapRow);
      const TRect r{c.X - kPlaqueW / 2, c.Y - (kMapTileHeight + 8) / 2, c.X + kPlaqueW / 2, c.Y - (kMapTileHeight + 8) / 2 + kPlaqueH};
      EXPECT_GE(r.Left, kMapLeft) << l.FileName;
      EXPECT_GE(r.Top, kMapTop) << l.FileName;
      EXPECT_LE(r.Right, kMapLeft + kMapWidth) << l.FileName;
      EXPECT_LE(r.Bottom, kMapTop + kMapHeight) << l.FileName;
      for (const TRect& o : taken)
        EXPECT_FALSE(r.Left < o.Right && o.Left < r.Right && r.Top < o.Bottom && o.Top < r.Bottom)
            << l.FileName << " overlaps another level's place";
      taken.push_back(r);
    }
  }
}

TEST(EpisodeMapLayout, TheLevelJustWonFliesFromTheBoardToItsPlaceAndStaysThere) {
  const TPoint target{300, 120};
  const TPoint start{kMapFlightStart.X - kMapTileWidth / 2, kMapFlightStart.Y - kMapTileHeight / 2};
  EXPECT_EQ(MapFlightCorner(target, 0), start);
  EXPECT_EQ(MapFlightCorner(target, -50), start);
  EXPECT_EQ(MapFlightCorner(target, kMapFlightMs), target);
  EXPECT_EQ(MapFlightCorner(target, kMapFlightMs * 5), target);
  // Easing out: past halfway at half time, and every step closer than the one before.
  const TPoint half = MapFlightCorner(target, kMapFlightMs / 2);
  EXPECT_LT(std::abs(half.X - target.X), std::abs(start.X - target.X) / 2);
  int last = 1 << 30;
  for (int t = 0; t <= kMapFlightMs; t += 100) {
    const TPoint p = MapFlightCorner(target, t);
    const int d = std::abs(p.X - target.X) + std::abs(p.Y - target.Y);
    EXPECT_LE(d, last) << t;
    last = d;
  }
}

}  // namespace
}  // namespace zv
