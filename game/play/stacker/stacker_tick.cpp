// The falling-zone tick: zones waiting to fall start, falling zones accelerate and move
// with the pieces riding them, lost bonus zones fade, and zones that reach their target rest.
#include <algorithm>
#include <cmath>

#include "game/geometry/board_transform.h"
#include "game/play/board/placing.h"
#include "game/play/bonuses/bonus_level.h"
#include "game/play/stacker/stacker.h"

namespace zv {

namespace {

// A falling zone lands, snapping to FallY, once less than 10 pixels of its fall remain.
constexpr double kLandingDistance = 10;
// The landing click plays only when the zone's top is below screen Y 80.
constexpr int32_t kClickBelowY = 80;

void MoveRiders(TPlaySession& s, TZon& z, double dy) {
  for (int32_t p : z.Riders) {
    TFishka* f = FishkaAt(s, p);
    if (!f) continue;
    if (f->State == kFishkaFallingWithZon) {
      // Keeps the piece at its final offset from the zone, so it reaches FallTargetY when the zone
      // reaches FallY. For example, target 170, FallY 200 and Y 150 give PosY 120.
      f->PosY = f->FallTargetY - (z.FallY - z.Y);
      f->Y = static_cast<int32_t>(std::lround(f->PosY));
    } else if (f->State == kFishkaOnFallingBonusZon || f->State == kFishkaCarriedAway) {
      f->PosY += dy;
      f->Y = static_cast<int32_t>(std::lround(f->PosY));
    }
  }
}

void Land(TPlaySession& s, TZon& z) {
  z.Y = z.FallY;
  z.State = kZonResting;
  z.FallSpeed = 0;
  const TPoint top = BoardToScreen({0, static_cast<int32_t>(std::lround(z.Y))},
                                   {s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY});
  if (top.Y > kClickBelowY) s.Host.PlaySound("Click");
  if (z.IsCreature) {
    const TPoint at = BoardToScreen({static_cast<int32_t>(z.X), static_cast<int32_t>(z.Y)},
                                    {s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY});
    s.Host.StartEffect({"SparklePicture", "efSparkleFishka.xml", at.X, at.Y, s.Level.Creature, 0});
  }
  for (int32_t p : z.Riders) {
    TFishka* f = FishkaAt(s, p);
    if (!f || f->State != kFishkaFallingWithZon) continue;
    // Arrived pieces end on the board or in the tray, according to ArriveAction.
    f->State = f->ArriveAction == kArriveOnBoard ? kFishkaOnBoard : kFishkaInTray;
    f->Y = f->FallTargetY;
    f->PosY = f->Y;
    f->FallStart = -1;
  }
  // Riders is emptied, including pieces in other states.
  z.Riders.clear();
}

}  // namespace

void TickFallingZon(TPlaySession& s, int32_t now) {
  GuardPlay(s, "TickFallingZon", [&] {
    // Elapsed time since LastTick, which this tick does not update.
    const double dt = now - s.Play.LastTick;
    const bool bonus = IsBonusLevelPlay(s);
    if (bonus) RefreshHeldFit(s);
    bool changed = false;
    for (size_t zi = 0; zi < s.Level.Zons.size(); ++zi) {
      TZon& z = s.Level.Zons[zi];
      if (z.State == kZonWaitingToFall && z.FallStart >= 0 && now >= z.FallStart) {
        z.State = kZonFalling;
        z.FallStart = -1;
        changed = true;
      }
      if (z.State == kZonLost) {
        const int32_t alpha =
            std::max<int32_t>(0, z.Alpha - static_cast<int32_t>(255 * dt / 1000));
        z.Alpha = static_cast<uint8_t>(alpha);
        for (int32_t p : z.Riders)
          if (TFishka* f = FishkaAt(s, p); f && f->State == kFishkaCarriedAway)
            f->Alpha = z.Alpha;
        if (alpha < 1) {
          z.State = kZonGone;
          for (int32_t p : z.Riders)
            if (TFishka* f = FishkaAt(s, p); f && f->State == kFishkaCarriedAway) {
              f->State = kFishkaOnVanishingZon;
              f->Alpha = 0;
            }
        }
        changed = true;
      }
      if (z.State == kZonFalling || z.State == kZonLost) {
        const double before = z.Y;
        // FallSpeed is in pixels per second. Each tick adds FallAccel × dt / 1000, cut to a whole
        // number.
        z.FallSpeed += static_cast<int32_t>(z.FallAccel * dt / 1000);
        z.Y += z.FallSpeed * dt / 1000;
        // On bonus levels, a falling zone whose bottom passes kBonusZoneLostY is lost. Lost zones
        // keep moving through this branch while they fade.
        if (bonus && z.State == kZonFalling && z.Y + z.Height > kBonusZoneLostY)
          LoseBonusZone(s, static_cast<int32_t>(zi));
        MoveRiders(s, z, z.Y - before);
        changed = true;
      }
      // Checked after the move, so a zone can land in the same tick it gets close enough.
      if (z.State == kZonFalling && z.FallY - z.Y < kLandingDistance) {
        Land(s, z);
        changed = true;
      }
    }
    // Redraws only while playing.
    if (changed && s.Game.GameState == kStatePlaying) s.Host.RedrawAll();
  });
}

}  // namespace zv
