// The effects pieces carry, with the shipped effect files: a gem sparkles and a burning piece
// smoulders and burns at its fire points while they last, the effects follow their pieces when one before them leaves
// the game, they are drawn over the tray, and a paused effect goes on where it stood.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/play/bonuses/element_powers.h"
#include "game/play/bonuses/fire_points.h"
#include "game/play/board/placing.h"
#include "shell/effects/particle_screen_effect.h"
#include "shell/effects/piece_effects.h"
#include "tests/frame/frame_world.h"

namespace zv::test {
namespace {

const std::filesystem::path kEffectsDir = std::filesystem::path(ZV_SOURCE_DIR) / "content/archive/effects";

void ReadShippedEffects(TEffectsManager& m) {
  m.ReadEntry = [](const std::string& name, TMemoryStream& out) {
    std::string bytes, error;
    if (!ReadWholeFile(kEffectsDir / name, bytes, &error)) return false;
    out = TMemoryStream(bytes);
    return true;
  };
  m.Loader = MakeParticleEffectLoader(5);
}

// Pixels of the composed frame that differ between two frames in a rectangle (exclusive).
int Differing(const TSurfEngine& e, const TSurface& a, const TSurface& b, const TRect& r) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += e.GetPixel(a, x, y).Color != e.GetPixel(b, x, y).Color;
  return n;
}

TEST(PieceEffects, GemsAndFiresComeAndGoWithTheirPiecesAndAreDrawnOverTheTray) {
  TFrameWorld w;
  ReadShippedEffects(*w.State.Effects);
  ASSERT_TRUE(w.Start("rules/classic_garden.xml"));
  for (int step = 0; step < 400 && w.Harness.TraySize() < 3; ++step) w.Harness.Advance(40, 40);
  ASSERT_GE(w.Harness.TraySize(), 3u);
  // Let the third piece slide fully into view.
  for (int step = 0; step < 400; ++step) {
    const TFishka* third = w.Harness.TrayPiece(2);
    if (third->PosX + third->Width < 780) break;
    w.Harness.Advance(40, 40);
  }
  const TIntegers tray = w.Harness.Play.TStack;
  TFishkas& pieces = w.Harness.Play.Fishkas;
  pieces[tray[0]].BonusGem = kBonusGem;
  pieces[tray[1]].Burning = 1;
  pieces[tray[1]].BurnAt = w.Harness.Now() + 26000;
  PlaceFirePoints(w.Harness.Session, pieces[tray[1]]);
  const int32_t fires = static_cast<int32_t>(pieces[tray[1]].BurnPoints.size());
  ASSERT_GE(fires, 1);
  pieces[tray[2]].BonusGem = kBigBonusGem;

  TPieceEffects carried(*w.State.Effects);
  TEffectsManager& m = *w.State.Effects;
  m.TickOtherEffects = [&](int32_t tick) { carried.Tick(&w.Harness.Session, tick); };
  // Made a moment ago, so that they are drawn (an effect shows from the frame after its start).
  m.TickScreenEffects(w.Harness.Now() - 300);
  EXPECT_TRUE(carried.HasGemEffect(tray[0]));
  EXPECT_TRUE(carried.HasSmoulder(tray[1]));
  EXPECT_FALSE(carried.HasGemEffect(tray[1]));
  EXPECT_TRUE(carried.HasGemEffect(tray[2]));
  EXPECT_EQ(carried.Fires(tray[1]), fires);
  EXPECT_EQ(carried.Fires(tray[0]), 0);
  EXPECT_EQ(carried.Running(), 3 + fires);

  // Drawn over the tray: a frame with the effects differs from one without around the gem,
  // and around each fire point of the burning piece.
  m.TickScreenEffects(w.Harness.Now());
  w.State.Grid.MarkWholeScreen();
  w.Frame();
  const TSurface plain = *w.Surfaces.FindSurface(kFrameSurface);
  w.State.PieceEffects = std::make_unique<TPieceEffects>(std::move(carried));
  w.State.Grid.MarkWholeScreen();
  w.Frame();
  const TFishka& gem = pieces[tray[0]];
  const TRect around{static_cast<int32_t>(gem.PosX), gem.Y, static_cast<int32_t>(gem.PosX) + gem.Width, gem.Y + gem.Height};
  EXPECT_GT(Differing(w.Surfaces, plain, *w.Surfaces.FindSurface(kFrameSurface), around), 20);
  const TFishka& alight = pieces[tray[1]];
  for (const TPoint& p : alight.BurnPoints) {
    const TPoint at{static_cast<int32_t>(alight.PosX) + p.X, alight.Y + p.Y};
    EXPECT_GT(Differing(w.Surfaces, plain, *w.Surfaces.FindSurface(kFrameSurface),
                        {at.X - 6, at.Y - 6, at.X + 6, at.Y + 6}), 5)
        << "the fire at " << p.X << "," << p.Y;
  }
  w.Shot("piece-effects-tray");
  TPieceEffects& drawn = *w.State.PieceEffects;
  m.TickOtherEffects = [&](int32_t tick) { drawn.Tick(&w.Harness.Session, tick); };

  // The burning piece leaves the game: the rules tell the host, and the big gem's effect
  // moves down with its piece.
  const int32_t burning = tray[1];
  DelFishka(w.Harness.Session, burning);
  ASSERT_EQ(w.Harness.Host.RemovedPieces, TIntegers{burning});
  drawn.PieceRemoved(burning);
  m.TickScreenEffects(w.Harness.Now() + 400);
  EXPECT_TRUE(drawn.HasGemEffect(tray[2] - 1));
  EXPECT_EQ(drawn.Running(), 2);

  // A gem that paid out and a fire that went out take their effects with them.
  pieces[tray[0]].BonusGem = kNoBonusGem;
  m.TickScreenEffects(w.Harness.Now() + 500);
  EXPECT_FALSE(drawn.HasGemEffect(tray[0]));
  EXPECT_EQ(drawn.Running(), 1);

  // No level in play: nothing is kept.
  drawn.Tick(nullptr, w.Harness.Now() + 600);
  EXPECT_EQ(drawn.Running(), 0);
}

// Every particle of an effect as it would be drawn.
std::vector<TParticleView> Particles(const IScreenEffect& effect) {
  std::vector<TParticleView> all;
  effect.ForEachSystem([&](const TParticleSystemView& s) { all.insert(all.end(), s.Particles.begin(), s.Particles.end()); });
  return all;
}

TEST(PieceEffects, AnEffectFrozenByAPauseGoesOnWhereItStood) {
  TSurfEngine surfaces;
  TRedrawGrid grid;
  TEffectsManager m(surfaces, grid);
  ReadShippedEffects(m);
  std::unique_ptr<IScreenEffect> smoulder = m.LoadEffectFile(kPieceSmoulderEffect, "test");
  ASSERT_NE(smoulder, nullptr);
  smoulder->SetStartTime(1000);
  smoulder->Start();
  smoulder->Tick(1700);
  const std::vector<TParticleView> before = Particles(*smoulder);
  ASSERT_FALSE(before.empty());
  // Paused for a minute: after the shift, the same moment of its own clock looks the same.
  smoulder->ShiftClock(60000);
  EXPECT_EQ(smoulder->StartTime(), 61000);
  smoulder->Tick(61700);
  const std::vector<TParticleView> after = Particles(*smoulder);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_DOUBLE_EQ(after[i].X, before[i].X);
    EXPECT_DOUBLE_EQ(after[i].Y, before[i].Y);
    EXPECT_DOUBLE_EQ(after[i].Alpha, before[i].Alpha);
  }
  // Without the shift the embers of that moment would have burnt out long ago.
  smoulder->Tick(61800);
  EXPECT_FALSE(smoulder->Ended());
  EXPECT_FALSE(Particles(*smoulder).empty());
}

}  // namespace
}  // namespace zv::test
