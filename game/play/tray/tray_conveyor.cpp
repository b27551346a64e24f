// The conveyor: pieces slide left at the level's track speed until they rest against the
// piece before them; a tray that stays packed to its right end is full, and a full tray
// loses the level after TimerLose milliseconds.
#include <algorithm>
#include <cmath>

#include "game/play/session/game_tick.h"
#include "game/play/tray/tray.h"

namespace zv {

namespace {
constexpr double kSnapEpsilon = 1e-7;
constexpr double kConveyorWrap = 63;
}  // namespace

double TrayRestingX(const TFishka& f) { return f.State == kFishkaMoving ? f.TargetX : f.PosX; }

void ConveyorTick(TPlaySession& s, int32_t now) {
  const double dx = s.Level.TrackSpeed * static_cast<double>(now - s.Play.LastTick) / 1000.0;
  bool sliding = false;
  bool moved = false;
  double limit = kTrayLeft;
  for (size_t i = 0; i < s.Play.TStack.size(); ++i) {
    TFishka* f = FishkaAt(s, s.Play.TStack[i]);
    if (!f) continue;
    double& x = f->State == kFishkaMoving ? f->TargetX : f->PosX;
    double next = x - dx;
    if (next < limit || next - limit < kSnapEpsilon) next = limit;
    if (next != x) moved = true;
    x = next;
    if (next != limit) sliding = true;
    if (f->State != kFishkaMoving) f->X = static_cast<int32_t>(std::lround(f->PosX));
    limit = next + f->Width + kTrayGap;
  }
  if (moved) s.Host.MarkDirty(kTrayRect);

  if (!IsBonusLevelPlay(s)) {
    const TFishka* last = s.Play.TStack.empty() ? nullptr : FishkaAt(s, s.Play.TStack.back());
    if (!sliding && last && last->PosX > kTrayEntryX) {
      if (!s.Play.NearLose) s.Play.NearLoseSince = now;
      s.Play.NearLose = true;
    } else {
      s.Play.NearLose = false;
      s.Play.NearLoseSince = 0;
    }
  }

  s.Extra.ConveyorOffset += dx;
  if (s.Extra.ConveyorOffset > kConveyorWrap) s.Extra.ConveyorOffset = 0;
  s.Host.MarkDirty(kConveyorRect);
}

int32_t AddFishkaFast(TPlaySession& s, int32_t now) {
  const int32_t index = AddFishka(s);
  const TFishka* f = FishkaAt(s, index);
  if (f == nullptr) return index;
  if (s.Game.BoostUntil == 0) {
    s.Play.SpeedBoost = kMoreSpeedBoost;
    s.Level.TrackSpeed += kMoreSpeedBoost;
  }
  // Long enough for the new piece to cross the whole tray at the raised speed.
  const double distance = std::max(0.0, f->PosX - kTrayLeft);
  const int32_t ride = static_cast<int32_t>(std::ceil(distance * 1000.0 / std::max(1, s.Level.TrackSpeed)));
  s.Game.BoostUntil = std::max(s.Game.BoostUntil, std::max(now, 1) + ride);
  return index;
}

size_t VisibleTrayPieces(TPlaySession& s) {
  size_t count = 0;
  for (int32_t index : s.Play.TStack) {
    const TFishka* f = FishkaAt(s, index);
    if (f == nullptr || !(TrayRestingX(*f) < kTrayVisibleX && f->PosX < kTrayVisibleX)) break;
    ++count;
  }
  return count;
}

void FullTrayCheck(TPlaySession& s, int32_t now) {
  if (!s.Play.NearLose) return;
  const int64_t waited = static_cast<int64_t>(now) - s.Play.NearLoseSince;
  if (waited % 1000 == 0) s.Host.PlaySound("NearLose");
  if (waited > s.Level.TimerLose) LevelLose(s);
}

}  // namespace zv
