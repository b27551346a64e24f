// The tray: crowding weights, the adding period, where new pieces enter, the conveyor and
// the full-tray loss, taking pieces, and putting the held piece back into the gaps.
#include <gtest/gtest.h>

#include "game/play/session/game_tick.h"
#include "game/play/tray/tray.h"
#include "tests/game/play/play_fixtures.h"

namespace zv::test {
namespace {

TFishka TrayPieceOf(const std::string& type, int32_t width = 35, int32_t x = 100) {
  TFishka f;
  f.FishkaType = TypeNamed(type);
  f.Width = width;
  f.X = x;
  return f;
}

TEST(Crowding, FactorsByCount) {
  const std::pair<int32_t, double> table[] = {{0, 1.0}, {1, 1.0}, {2, 0.9}, {3, 0.7},
                                              {4, 0.5}, {5, 0.3}, {6, 0.3}, {40, 0.3}};
  for (const auto& [count, factor] : table) EXPECT_DOUBLE_EQ(CrowdFactor(count), factor) << count;
}

TEST(Crowding, WaitingPiecesLowerTheWeightOfTheirBaseType) {
  const TFishkaTypes& types = ShippedGeometry().FishkaTypes;
  TIntegers weights(types.size(), 0);
  weights[TypeNamed("Sqr1")] = 10;
  weights[TypeNamed("Half1")] = 10;
  weights[TypeNamed("Rect1")] = 3;
  struct TCase {
    int32_t Squares;
    int32_t SquareWeight;
  };
  for (const TCase& c : {TCase{1, 10}, TCase{2, 9}, TCase{3, 7}, TCase{4, 5}, TCase{6, 3}}) {
    TFishkas pieces;
    TIntegers stack;
    for (int32_t i = 0; i < c.Squares; ++i) {
      pieces.push_back(TrayPieceOf("Sqr1"));
      stack.push_back(i);
    }
    TIntegers counts;
    const TIntegers current = CrowdedWeights(types, weights, pieces, stack, &counts);
    EXPECT_EQ(current[TypeNamed("Sqr1")], c.SquareWeight) << c.Squares << " squares";
    EXPECT_EQ(current[TypeNamed("Half1")], 10);
    EXPECT_EQ(counts[TypeNamed("Sqr1")], c.Squares);
  }
  // Turned pieces count for the rotation that carries the weight; shadow pieces and pieces
  // whose every rotation has no weight count nowhere; a weight of 1 × 0.9 truncates to 0.
  TFishkas pieces = {TrayPieceOf("Half3"), TrayPieceOf("Half2"), TrayPieceOf("Half4"),
                     TrayPieceOf("Tri1"), TrayPieceOf("Rect2"), TrayPieceOf("Rect1")};
  TFishka shadow = TrayPieceOf("Half1");
  shadow.Shadow = 1;
  pieces.push_back(shadow);
  const TIntegers stack = {0, 1, 2, 3, 4, 5, 6};
  TIntegers counts;
  const TIntegers current = CrowdedWeights(types, weights, pieces, stack, &counts);
  EXPECT_EQ(counts[TypeNamed("Half1")], 3);
  EXPECT_EQ(current[TypeNamed("Half1")], 7);
  EXPECT_EQ(counts[TypeNamed("Tri1")], 0);
  EXPECT_EQ(counts[TypeNamed("Rect1")], 2);
  EXPECT_EQ(current[TypeNamed("Rect1")], 2);  // 3 × 0.9 = 2.7
}

TEST(AddFishka, CrowdingThatZeroesEveryWeightFallsBackToTheLevelsWeights) {
  auto h = StartedHarness(MakeLevel({{2, 2, 0}}, {{"Sqr1", 1}}));
  for (int i = 0; i < 3; ++i) ASSERT_GE(AddFishka(h->Session), 0);
  EXPECT_EQ(h->Level.CurrentWeights[TypeNamed("Sqr1")], 1);  // 1 × 0.9 gave 0
  EXPECT_EQ(h->Play.Fishkas.back().FishkaType, TypeNamed("Sqr1"));
  EXPECT_TRUE(h->Host.LogLines.empty());
}

TEST(AddFishka, NoWeightsNoPiece) {
  TLevel level = MakeLevel({{2, 2, 0}}, {});
  auto h = StartedHarness(level);
  EXPECT_EQ(AddFishka(h->Session), -1);
  h->Level.FishkaWeights.clear();
  EXPECT_EQ(AddFishka(h->Session), -1);
  h->Level.FishkaWeights = {-5, 0, -1};
  EXPECT_EQ(AddFishka(h->Session), -1);
  EXPECT_TRUE(h->Play.Fishkas.empty());
}

TEST(AddFishka, PrefersAWeightedTypeThatFitsAFreeRegion) {
  // Only a two-cell piece fits; the tray would otherwise mostly get Long pieces.
  auto h = StartedHarness(MakeLevel({{2, 2, 0}, {2, 3, 0}}, {{"Long1", 20}, {"Rect1", 1}}));
  int32_t rects = 0;
  for (int i = 0; i < 20; ++i) {
    h->Play.Fishkas.clear();
    h->Play.TStack.clear();
    const int32_t f = AddFishka(h->Session);
    ASSERT_GE(f, 0);
    const std::string name = ShippedGeometry().FishkaTypes[h->Play.Fishkas[f].FishkaType].Name;
    EXPECT_TRUE(name == "Rect1" || name == "Long1") << name;  // always a weighted rotation
    rects += name == "Rect1";
  }
  EXPECT_GE(rects, 18);  // 101 tries of the 20:1 choice nearly always find Rect1
}

TEST(AddFishka, NewPiecesEnterAtTheRightEnd) {
  auto h = StartedHarness(MakeLevel({{2, 2, 0}}, {{"Rect1", 1}}));
  const int32_t a = AddTrayPiece(*h, "Rect1");
  const int32_t b = AddTrayPiece(*h, "Rect1");
  EXPECT_EQ(h->Play.Fishkas[a].X, 797);
  EXPECT_EQ(h->Play.Fishkas[b].X, 797);  // the second piece also enters at 797
  EXPECT_EQ(h->Play.Fishkas[a].Y, 80 - 35);
  const int32_t c = AddTrayPiece(*h, "Rect1");
  EXPECT_EQ(h->Play.Fishkas[c].X, 797 + 70 + 3);  // the third queues behind the second
  EXPECT_EQ(h->Play.Fishkas[c].State, kFishkaInTray);
  EXPECT_EQ(h->Play.Fishkas[c].Alpha, kOpaque);
  EXPECT_EQ(h->Play.TStack, (TIntegers{a, b, c}));
}

TEST(AddFishka, ShadowPiecesOnlyInClassicCampaignPlay) {
  TLevel level = MakeLevel({{2, 2, 0}}, {{"Sqr1", 1}});
  level.TimeShadowFishka = 1.0;
  auto classic = StartedHarness(level);
  const int32_t s = AddFishka(classic->Session);
  EXPECT_TRUE(classic->Play.Fishkas[s].Shadow);
  EXPECT_EQ(classic->Play.Fishkas[s].Alpha, kShadowFishkaAlpha);
  level.Kind = kLevelStacker;
  auto stacker = StartedHarness(level);
  const int32_t n = AddFishka(stacker->Session);
  EXPECT_FALSE(stacker->Play.Fishkas[n].Shadow);
}

TEST(AddFishka, BonusGemsByChance) {
  TLevel level = MakeLevel({{2, 2, 0}}, {{"Sqr1", 1}});
  level.TimeBonusFishka = 0;
  auto none = StartedHarness(level);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(none->Play.Fishkas[AddFishka(none->Session)].BonusGem, kNoBonusGem);
  level.TimeBonusFishka = 0.5;
  auto doubled = StartedHarness(level);
  doubled->Game.Player.BonusChance = 100;  // (1 + 100 / 100) × 0.5: every piece
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(doubled->Play.Fishkas[AddFishka(doubled->Session)].BonusGem, kBonusGem);
}

TEST(TrayFill, AddingPeriodFactorByFill) {
  struct TCase {
    int32_t Sum;  // of widths + 5
    double Factor;
  };
  for (const TCase& c : {TCase{0, 0.3}, TCase{319, 0.3}, TCase{320, 1.0}, TCase{559, 1.0},
                         TCase{560, 1.5}}) {
    TFishkas pieces;
    int32_t left = c.Sum;
    while (left > 0) {
      const int32_t width = std::min(left, 100) - 5;
      pieces.push_back(TrayPieceOf("Sqr1", width));
      left -= width + 5;
    }
    TFishka gone = TrayPieceOf("Sqr1", 200, 800);  // outside the screen: not counted
    pieces.push_back(gone);
    TFishka held = TrayPieceOf("Sqr1", 200);
    held.State = kFishkaHeld;
    pieces.push_back(held);
    EXPECT_DOUBLE_EQ(AddPeriodFactorFor(TrayFill(pieces)), c.Factor) << c.Sum;
  }
}

TEST(Conveyor, PiecesSlideLeftUntilTheyRestAgainstEachOther) {
  TLevel level = MakeLevel({{2, 2, 0}}, {{"Rect1", 1}});
  level.TrackSpeed = 100;
  level.AddFishka = 1000000;  // no new pieces by themselves
  auto h = StartedHarness(level);
  const int32_t a = AddTrayPiece(*h, "Rect1", kTrayLeft + 15);
  const int32_t b = AddTrayPiece(*h, "Rect1", 300);
  h->Tick(1100);  // 100 ms: 10 pixels
  EXPECT_DOUBLE_EQ(h->Play.Fishkas[a].PosX, kTrayLeft + 5);
  EXPECT_DOUBLE_EQ(h->Play.Fishkas[b].PosX, 290);
  h->Advance(5000);
  EXPECT_DOUBLE_EQ(h->Play.Fishkas[a].PosX, kTrayLeft);
  EXPECT_DOUBLE_EQ(h->Play.Fishkas[b].PosX, kTrayLeft + 70 + 3);
  EXPECT_EQ(h->Play.Fishkas[b].X, kTrayLeft + 73);
  EXPECT_FALSE(h->Play.NearLose);
}

// A tray packed to its right end: Long1 pieces (105 wide) until one cannot slide in.
std::unique_ptr<TPlayHarness> FullTray(int32_t timerLose) {
  TLevel level = MakeLevel({{2, 2, 0}}, {{"Long1", 1}});
  level.TrackSpeed = 1000;
  level.AddFishka = 1000000;
  level.TimerLose = static_cast<uint16_t>(timerLose);
  auto h = StartedHarness(level);
  for (int i = 0; i < 8; ++i) AddTrayPiece(*h, "Long1");  // seven come in, the eighth waits past 797
  return h;
}

TEST(Conveyor, AFullTrayLosesAfterTimerLose) {
  auto h = FullTray(3000);
  h->Tick(1010);
  EXPECT_FALSE(h->Play.NearLose);  // pieces still slide
  h->Advance(2000);
  ASSERT_TRUE(h->Play.NearLose);
  const int32_t since = h->Play.NearLoseSince;
  EXPECT_GT(h->Play.Fishkas[h->Play.TStack.back()].PosX, 797);
  h->Advance(since + 3000 - h->Now(), 10);
  EXPECT_FALSE(h->Lost());  // exactly TimerLose: not yet
  h->Tick(h->Now() + 10);
  EXPECT_TRUE(h->Lost());
  EXPECT_EQ(h->Host.Forms, (std::vector<std::string>{"WGameOver"}));
  EXPECT_EQ(h->Game.GameState, kStateModal);
  EXPECT_EQ(h->Host.SoundCount("LevelLose"), 1);
  EXPECT_EQ(h->Host.MusicStops, 1);
  EXPECT_GE(h->Host.SoundCount("NearLose"), 1);  // at 0, 1000 and 2000 ms into the wait
}

TEST(Conveyor, TakingAPieceFromAFullTrayEndsTheWait) {
  auto h = FullTray(3000);
  h->Advance(2000);
  ASSERT_TRUE(h->Play.NearLose);
  ASSERT_TRUE(h->TakeTrayPiece(0));
  h->Advance(100);
  EXPECT_FALSE(h->Play.NearLose);
  EXPECT_EQ(h->Play.NearLoseSince, 0);
  h->Advance(5000);
  EXPECT_FALSE(h->Lost());
}

TEST(TakeFishka, UnderTheMouseOrWithinEightPixelsOfAnEdge) {
  TLevel level = MakeLevel({{2, 2, 0}}, {{"Sqr1", 1}});
  level.TrackSpeed = 0;
  auto h = StartedHarness(level);
  const int32_t a = AddTrayPiece(*h, "Sqr1", 100);  // x 100..134, y 45..79
  AddTrayPiece(*h, "Sqr1", 300);
  struct TCase {
    TPoint Mouse;
    int32_t Expected;
  };
  for (const TCase& c : {TCase{{110, 60}, a}, TCase{{92, 60}, a}, TCase{{143, 60}, a},
                         TCase{{91, 60}, -1}, TCase{{110, 40}, -1}}) {
    h->MouseTo(c.Mouse);
    EXPECT_EQ(GetFishka(h->Session), c.Expected) << c.Mouse.X << "," << c.Mouse.Y;
  }
  h->Play.Fishkas[a].Burning = 1;
  h->MouseTo({110, 60});
  h->Click();
  EXPECT_EQ(h->Play.Held, -1);  // a burning piece cannot be taken
  h->Play.Fishkas[a].Burning = 0;
  h->Click();
  EXPECT_EQ(h->Play.Held, a);
  EXPECT_EQ(h->Play.Fishkas[a].State, kFishkaHeld);
  EXPECT_EQ(h->Play.TStack.size(), 1u);
  EXPECT_EQ(h->Host.SoundCount("TakeFishka"), 1);
  EXPECT_EQ(h->Session.Extra.Mouse.X, 110);
}

// The tray: nine Rect1 pieces (70 wide) from 10 pixels right of the tray's left end one
// after the other, plus a Sqr1 when asked: gaps of 10 at the left end and from the last right
// end to 795.
std::unique_ptr<TPlayHarness> PackedTray(bool withSquare) {
  TLevel level = MakeLevel({{2, 2, 0}}, {{"Sqr1", 1}});
  level.TrackSpeed = 0;
  level.AddFishka = 1000000;
  auto h = StartedHarness(level);
  double x = kTrayLeft + 10;
  for (int i = 0; i < 9; ++i) {
    AddTrayPiece(*h, "Rect1", x);
    x += 73;
  }
  if (withSquare) AddTrayPiece(*h, "Sqr1", x);
  // The piece to put back: a Sqr1 (35 wide) taken from nowhere, held.
  h->Play.Fishkas.push_back(h->Play.Fishkas[0]);
  TFishka& held = h->Play.Fishkas.back();
  held.FishkaType = TypeNamed("Sqr1");
  held.Width = held.Height = 35;
  held.State = kFishkaHeld;
  h->Play.Held = static_cast<int32_t>(h->Play.Fishkas.size()) - 1;
  h->Session.Extra.TakenType = held.FishkaType;
  return h;
}

TEST(PutBackInTray, TooLittleRoomPlaysErrorAndKeepsThePieceHeld) {
  auto h = PackedTray(true);  // gaps of 10 and 3 for a piece 35 wide
  const int32_t held = h->Play.Held;
  EXPECT_FALSE(h->ReturnToTray(400));
  EXPECT_EQ(h->Play.Held, held);
  EXPECT_EQ(h->Host.SoundCount("Error.ogg:100"), 1);
  EXPECT_EQ(h->Play.TStack.size(), 10u);
}

TEST(PutBackInTray, TheNearestGapIsWidenedByPushingPiecesRight) {
  auto h = PackedTray(false);  // gaps of 10 (90..100) and 41 (754..795)
  const int32_t held = h->Play.Held;
  ASSERT_TRUE(h->ReturnToTray(kTrayLeft));
  EXPECT_EQ(h->Play.Held, -1);
  ASSERT_EQ(h->Play.TStack.front(), held);
  EXPECT_EQ(h->Host.SoundCount("PutInStack"), 1);
  for (size_t i = 1; i < h->Play.TStack.size(); ++i) {
    const TFishka& f = h->Play.Fishkas[h->Play.TStack[i]];
    EXPECT_EQ(f.State, kFishkaMoving);
    EXPECT_DOUBLE_EQ(f.TargetX, kTrayLeft + 10 + 73.0 * (i - 1) + 25);  // 35 - 10 pixels were missing
  }
  const TFishka& put = h->Play.Fishkas[held];
  EXPECT_DOUBLE_EQ(put.TargetX, kTrayLeft);
  EXPECT_DOUBLE_EQ(put.TargetY, 80 - 35);
  h->Advance(150);
  for (int32_t i : h->Play.TStack) EXPECT_EQ(h->Play.Fishkas[i].State, kFishkaInTray);
  // The conveyor keeps 3 pixels between pieces: the first pushed piece rests 35 + 3 right of
  // the tray's left end.
  EXPECT_EQ(h->Play.Fishkas[h->Play.TStack[1]].X, kTrayLeft + 38);
}

TEST(PutBackInTray, AnEmptyTrayTakesThePieceAtTheMouse) {
  TLevel level = MakeLevel({{2, 2, 0}}, {{"Sqr1", 1}});
  level.TrackSpeed = 0;
  auto h = StartedHarness(level);
  AddTrayPiece(*h, "Sqr1", 300);
  ASSERT_TRUE(h->TakeTrayPiece(0));
  ASSERT_TRUE(h->ReturnToTray(200));
  EXPECT_EQ(h->Play.Fishkas[0].X, 200 - 17);
  EXPECT_EQ(h->Play.Fishkas[0].State, kFishkaInTray);
  ASSERT_TRUE(h->TakeTrayPiece(0));
  ASSERT_TRUE(h->ReturnToTray(kTrayLeft + 5));  // half the piece would stand left of the tray
  EXPECT_EQ(h->Play.Fishkas[0].X, kTrayLeft);
}

TEST(PutBackInTray, ATallPieceIsTurnedToLieDown) {
  TLevel level = MakeLevel({{2, 2, 0}}, {{"Long1", 1}});
  level.TrackSpeed = 0;
  auto h = StartedHarness(level);
  AddTrayPiece(*h, "Long1", 300);
  ASSERT_TRUE(h->TakeTrayPiece(0));
  ASSERT_TRUE(h->Turn());
  ASSERT_EQ(h->Held()->Height, 105);  // upright now
  ASSERT_TRUE(h->ReturnToTray(600));
  EXPECT_LE(h->Play.Fishkas[0].Height, 80);
  EXPECT_EQ(h->Play.Fishkas[0].FishkaType, TypeNamed("Long1"));
}

}  // namespace
}  // namespace zv::test
