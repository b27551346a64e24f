// Moving the level's times on after a pause.
#include "game/play/session/play_pause.h"

namespace zv {

namespace {

// A time where 0 means "not set".
void ShiftSet(int32_t& t, int32_t by) {
  // 0 is "not set" and stays 0.
  if (t != 0) t += by;
}
// A time where a negative value means "not set".
void ShiftNonNegative(int32_t& t, int32_t by) {
  // Here 0 is a real time, and only negative values are "not set".
  if (t >= 0) t += by;
}

}  // namespace

void ShiftPlayTimes(TPlaySession& s, int32_t pausedMs) {
  // A zero or negative pause changes nothing.
  if (pausedMs <= 0) return;
  const int32_t by = pausedMs;
  TPlayFields& play = s.Play;
  ShiftSet(play.LastTick, by);
  ShiftSet(play.Now, by);
  // NearLoseSince is shifted only while NearLose is on.
  if (play.NearLose) ShiftSet(play.NearLoseSince, by);
  ShiftSet(play.CompleteAt, by);
  ShiftSet(play.RedrawAt, by);
  ShiftSet(play.ZonesCheckAt, by);
  ShiftSet(play.NextHintAt, by);
  ShiftSet(play.NextStackerHintAt, by);
  ShiftSet(play.FirstPutAt, by);

  TPlayExtras& extra = s.Extra;
  ShiftSet(extra.LastAddAt, by);
  ShiftSet(extra.LastZonaAt, by);
  ShiftSet(extra.LastExtraAt, by);
  ShiftSet(extra.Drop.ClosedAt, by);
  ShiftSet(extra.Drop.OffShowAt, by);
  for (TPendingShadow& shadow : extra.PendingShadows) ShiftSet(shadow.At, by);

  TGame& game = s.Game;
  ShiftSet(game.BoostUntil, by);
  // Moving LevelStart keeps the bonus clock still. For example, a start of 1000 after a 5000 ms
  // pause becomes 6000, and the same time is left.
  ShiftSet(game.LevelStart, by);
  for (int32_t& mark : game.TimeMarks) ShiftSet(mark, by);

  for (TFishka& f : play.Fishkas) {
    ShiftSet(f.MoveEnd, by);
    ShiftNonNegative(f.SparkleEnd, by);
    // BurnAt is shifted only while the piece burns.
    if (f.Burning) ShiftSet(f.BurnAt, by);
    ShiftNonNegative(f.FallStart, by);
  }
  for (TZon& z : s.Level.Zons) {
    ShiftNonNegative(z.FallStart, by);
    // Zone part start times have no "not set" value, so every one of them shifts.
    for (TZonPart& part : z.Parts) part.StartAt += by;
  }
}

}  // namespace zv
