// Pausing play: after a pause every time the level keeps has moved on by the pause, so the
// conveyor, the full-tray timer and the next piece go on as if no time had passed; times that
// mean "not set" stay unset.
#include <gtest/gtest.h>

#include "game/play/session/game_tick.h"
#include "game/play/session/play_pause.h"
#include "game/play/tray/tray.h"
#include "tests/game/play/play_fixtures.h"

namespace zv {
namespace {

TEST(PlayPause, TimesMoveOnAndUnsetTimesStayUnset) {
  TPlayHarness h(test::ShippedGeometry());
  h.SetLevel(test::MakeLevel({{3, 3, 0}, {3, 4, 0}}, {{"Sqr1", 1}}));
  ASSERT_TRUE(h.Start(1000));
  h.Advance(500);
  TPlaySession& s = h.Session;
  ASSERT_FALSE(s.Play.TStack.empty());
  TFishka& piece = s.Play.Fishkas[static_cast<size_t>(s.Play.TStack[0])];
  piece.SparkleEnd = -1;
  piece.FallStart = 1400;
  s.Play.NearLose = true;
  s.Play.NearLoseSince = 1300;
  s.Play.CompleteAt = 0;
  s.Play.RedrawAt = 1450;
  const int32_t lastTick = s.Play.LastTick;
  const int32_t lastAdd = s.Extra.LastAddAt;
  const int32_t start = s.Game.LevelStart;

  ShiftPlayTimes(s, 10000);
  EXPECT_EQ(s.Play.LastTick, lastTick + 10000);
  EXPECT_EQ(s.Extra.LastAddAt, lastAdd + 10000);
  EXPECT_EQ(s.Game.LevelStart, start + 10000);
  EXPECT_EQ(s.Play.NearLoseSince, 11300);
  EXPECT_EQ(s.Play.RedrawAt, 11450);
  EXPECT_EQ(piece.FallStart, 11400);
  EXPECT_EQ(s.Play.CompleteAt, 0) << "not set stays not set";
  EXPECT_EQ(piece.SparkleEnd, -1);

  ShiftPlayTimes(s, 0);
  ShiftPlayTimes(s, -5);
  EXPECT_EQ(s.Play.LastTick, lastTick + 10000) << "no pause, no change";
}

// Ten seconds of pause do not reach the conveyor: the tray's first piece moves one tick's
// worth after play goes on.
TEST(PlayPause, TheConveyorGoesOnFromWhereItStood) {
  TPlayHarness h(test::ShippedGeometry());
  h.SetLevel(test::MakeLevel({{3, 3, 0}}, {{"Sqr1", 1}}));
  ASSERT_TRUE(h.Start(1000));
  h.Advance(200);
  TPlaySession& s = h.Session;
  ASSERT_FALSE(s.Play.TStack.empty());
  const TFishka& piece = s.Play.Fishkas[static_cast<size_t>(s.Play.TStack[0])];
  const double before = piece.PosX;
  const size_t pieces = s.Play.TStack.size();
  const int32_t pausedAt = h.Now();
  ShiftPlayTimes(s, 10000);
  h.Tick(pausedAt + 10000 + 20);
  EXPECT_LT(before - piece.PosX, 3.0);
  EXPECT_EQ(s.Play.TStack.size(), pieces) << "no burst of pieces";
}

}  // namespace
}  // namespace zv
