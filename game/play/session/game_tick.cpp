// The game tick: burnt pieces, sparkles, moving pieces, the bonus level's clock, hint
// sparkles, the conveyor, new pieces and zones, deferred events, falling zones, the full
// tray and the drop section; and the start and loss of a level.
#include "game/play/session/game_tick.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/geometry/board_transform.h"
#include "game/play/board/free_regions.h"
#include "game/play/board/placing.h"
#include "game/play/board/shadow_fishka.h"
#include "game/play/board/zones.h"
#include "game/play/bonuses/bonus_level.h"
#include "game/play/bonuses/bonus_payout.h"
#include "game/play/stacker/stacker.h"
#include "game/play/tray/drop_section.h"
#include "game/play/tray/tray.h"

namespace zv {

namespace {

// Stacker hints come at most once per this period. BeginPlay sets the first one a full period
// after the start.
constexpr int32_t kStackerHintPeriod = 8000;
// A region centre that lands above this screen y lies under the tray and conveyor, so it gets no
// sparkle.
constexpr int32_t kBoardTopY = 92;

// A time of 0 means not set and never passes. For example, at 5000 has passed when now is 5000 but
// not when now is 4999.
bool Passed(int32_t at, int32_t now) { return at != 0 && now >= at; }

void RemoveBurntPieces(TPlaySession& s, int32_t now) {
  // Walks backward because DelFishka removes index i and the later pieces move down one place. A
  // forward walk would skip the piece after each removed one.
  for (int32_t i = static_cast<int32_t>(s.Play.Fishkas.size()); i-- > 0;) {
    const TFishka& f = s.Play.Fishkas[i];
    // Only a held, tray or moving piece burns away here. A burning piece on the board is not
    // removed by this step.
    const bool inPlay = i == s.Play.Held || f.State == kFishkaInTray || f.State == kFishkaMoving;
    if (inPlay && f.Burning && Passed(f.BurnAt, now)) {
      DelFishka(s, i);
      s.Host.MarkDirty(kTrayRect);
    }
  }
}

void RedrawOnTimeMarks(TPlaySession& s, int32_t now) {
  TIntegers& marks = s.Game.TimeMarks;
  // remove_if keeps the future marks at the front. All marks at or before now are dropped, and one
  // full redraw covers them. For marks {3000, 9000} at now 5000, 3000 goes and 9000 stays.
  const auto passed = std::remove_if(marks.begin(), marks.end(),
                                     [&](int32_t at) { return at <= now; });
  if (passed == marks.end()) return;
  marks.erase(passed, marks.end());
  s.Host.RedrawAll();
}

void EndSparkles(TPlaySession& s, int32_t now) {
  for (size_t i = 0; i < s.Play.Fishkas.size(); ++i) {
    TFishka& f = s.Play.Fishkas[i];
    // A SparkleEnd of -1 means no sparkle. The ended effect is named after the piece's list index,
    // as "efDrop" + i.
    if (f.SparkleEnd < 0 || now < f.SparkleEnd) continue;
    f.SparkleEnd = -1;
    s.Host.EndEffect("efDrop" + std::to_string(i));
  }
}

// The bonus level's clock; false when the time is up and the level is lost.
bool BonusClock(TPlaySession& s, int32_t now) {
  TLevel& level = s.Level;
  // The sum is taken in 64 bits so it cannot overflow. TimerLevel 90000, LevelStart 1000 and now
  // 31500 give 59500 ms, which divides down to 59 seconds, shown as "0 : 59".
  const int64_t left =
      (static_cast<int64_t>(level.TimerLevel) + s.Game.LevelStart - now) / 1000;
  // TimeLeft may go negative, but the caption is clamped so it never shows below "0 : 00".
  level.TimeLeft = static_cast<int32_t>(std::max<int64_t>(left, INT32_MIN));
  char text[32];
  std::snprintf(text, sizeof text, "%d : %02d", static_cast<int>(std::max<int64_t>(left, 0) / 60),
                static_cast<int>(std::max<int64_t>(left, 0) % 60));
  s.Host.SetProperty("WGame_LTimeLeftCount", "Caption", text);
  // Time running out loses the level only while no completion is scheduled. Once CompleteAt is
  // set, the level stays alive.
  if (left > 0 || s.Play.CompleteAt != 0) return true;
  LevelLose(s);
  return false;
}

void SparkleRegions(TPlaySession& s, int32_t largest, bool skipMovingZones) {
  const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
  for (const TLocation& l : s.Game.Locations) {
    // Only free regions of 1 to `largest` frags sparkle.
    if (l.Count < 1 || l.Count > largest) continue;
    for (int32_t frag : l.Frags) {
      // In Stacker only frags of resting zones sparkle. A frag with no zone, or one out of range,
      // still sparkles.
      if (skipMovingZones) {
        const int32_t i = LevelFragIndex(s.Level, frag);
        const int32_t zone = i >= 0 && static_cast<size_t>(i) < s.Level.FragZones.size()
                                 ? s.Level.FragZones[i]
                                 : -1;
        if (zone >= 0 && static_cast<size_t>(zone) < s.Level.Zons.size() &&
            s.Level.Zons[zone].State != kZonResting)
          continue;
      }
      // The frag's board centre is moved to the screen by the level's offset and current scroll.
      const TPoint c = BoardToScreen(FragCentre(frag), at);
      if (c.Y < kBoardTopY) continue;
      s.Host.StartEffect({"", "efSparkleLoc.xml", c.X, c.Y,
                          "SqrFrag" + std::to_string(FragKindOf(frag) + 1) + ".png", 0});
    }
  }
}

void HintSparkles(TPlaySession& s, int32_t now) {
  if (IsStackerPlay(s)) {
    if (now < s.Play.NextStackerHintAt) return;
    SparkleRegions(s, 10, true);
    s.Play.NextStackerHintAt = now + kStackerHintPeriod;
    return;
  }
  // Bonus levels get no region hints.
  if (IsBonusLevelPlay(s)) return;
  const int32_t biggest = s.Play.BiggestLocation;
  // No hint is shown while the biggest free region has more than 8 frags.
  if (biggest > 8 || now < s.Play.NextHintAt) return;
  SparkleRegions(s, 8, false);
  // The wait grows with the biggest region. For example, a biggest region of 4 gives a next hint
  // at now + 1400 + 4000. Sizes 0, 1 and the other odd sizes get 10000.
  const int32_t wait = biggest == 2 ? 2000 : biggest == 4 ? 4000 : biggest == 6 ? 6000
                                                           : biggest == 8 ? 8000 : 10000;
  s.Play.NextHintAt = now + 1400 + wait;
}

void NewPiecesAndZones(TPlaySession& s, int32_t now) {
  // The period between pieces is AddFishka scaled by AddPeriodFactor. For example, 3000 × 0.5
  // gives a new piece every 1500 ms.
  const double period = s.Level.AddFishka * s.Level.AddPeriodFactor;
  // A level's first piece and first falling zone come on its first tick.
  const bool pieceDue = s.Extra.LastAddAt == 0 || now - s.Extra.LastAddAt > period;
  // Regular pieces pause while extra pieces remain. Extras come one per ExtraPeriod, and each one
  // lowers the count.
  if (s.Play.ExtraPieces <= 0 && pieceDue) {
    AddFishka(s);
    s.Extra.LastAddAt = now;
  }
  const bool zoneDue = s.Extra.LastZonaAt == 0 || now - s.Extra.LastZonaAt > s.Level.AddZona;
  // Only a bonus level adds falling zones. One is added when AddZona ms have passed since
  // LastZonaAt, or when none has been added yet.
  if (IsBonusLevelPlay(s) && zoneDue) AddRandomZona(s);
  if (s.Play.ExtraPieces > 0 && now - s.Extra.LastExtraAt > s.Play.ExtraPeriod) {
    AddFishka(s);
    --s.Play.ExtraPieces;
    s.Extra.LastExtraAt = now;
  }
}

void DeferredEvents(TPlaySession& s, int32_t now) {
  // CompleteAt stays set after it passes, so CompleteShown is what keeps LevelWon to a single
  // call.
  if (Passed(s.Play.CompleteAt, now) && !s.Extra.CompleteShown) {
    s.Extra.CompleteShown = true;
    s.Host.LevelWon();
  }
  if (Passed(s.Play.RedrawAt, now)) {
    // Resetting to 0 makes this one-shot; otherwise it would redraw on every later tick.
    s.Play.RedrawAt = 0;
    s.Host.RedrawAll();
  }
  if (Passed(s.Play.ZonesCheckAt, now)) {
    DefZonsStatus(s);
    s.Host.RedrawAll();
    s.Play.ZonesCheckAt = 0;
  }
}

}  // namespace

void BeginPlay(TPlaySession& s, int32_t now) {
  TGame& game = s.Game;
  TLevel& level = s.Level;
  TPlayFields& play = s.Play;
  game.GameState = kStatePlaying;
  level.CurrentY = IsStackerPlay(s) ? kStackerStartY : 0;
  // Pieces already in play (a restored game) stay; the play flags start afresh.
  play.Held = -1;
  play.NearLose = false;
  play.DropOpen = true;
  play.Now = play.LastTick = now;
  play.NearLoseSince = 0;
  play.CompleteAt = play.RedrawAt = play.ZonesCheckAt = 0;
  play.FirstPutAt = 0;
  play.ShowSaveButton =
      game.PlaySource != kPlayFromEditor && game.PlaySource != kPlayBonusLevel;
  // The first region hint may come on the first tick.
  play.NextHintAt = now;
  play.NextStackerHintAt = now + kStackerHintPeriod;
  play.Fits = false;
  game.BoostUntil = 0;
  s.Extra.LastAddAt = s.Extra.LastZonaAt = s.Extra.LastExtraAt = 0;
  s.Extra.CompleteShown = false;
  s.Extra.Drop = {};
  // Sets up one empty owner list per zone of the level.
  s.Extra.ZoneOwners.assign(level.Zons.size(), {});
  s.Extra.TakenType = -1;
  s.Extra.HintPlacement.clear();
  s.Extra.PendingShadows.clear();
  // The save and add button rectangles are read here so that BoardClick can keep tray clicks over
  // them from taking a piece.
  s.Host.WidgetRect("WGame_BSave", s.Extra.SaveButton);
  s.Host.WidgetRect("WGame_BAdd", s.Extra.AddButton);
  // FragOwner is refilled with -1 only when its size disagrees with Frags, so the owners of a
  // restored game are kept.
  if (level.FragOwner.size() != level.Frags.size()) level.FragOwner.assign(level.Frags.size(), -1);
  level.AllZonesComplete = false;
  // LevelStart is the base of the bonus level's clock.
  game.LevelStart = now;
  ApplyAmulets(s);
  CreateZons(s);
  RebuildOuterFrags(level);
  BuildLocations(s);
}

void MoveFishkas(TPlaySession& s, int32_t now) {
  const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
  // Walks backward because an arriving piece may be deleted, which shifts the later pieces down.
  for (int32_t i = static_cast<int32_t>(s.Play.Fishkas.size()); i-- > 0;) {
    TFishka& f = s.Play.Fishkas[i];
    if (f.State != kFishkaMoving) continue;
    // On arrival the piece snaps exactly to its target. It is then removed, turned into a board
    // piece (its screen point converted to board pixels), or returned to the tray.
    if (now >= f.MoveEnd) {
      f.PosX = f.TargetX;
      f.PosY = f.TargetY;
      f.X = static_cast<int32_t>(std::lround(f.PosX));
      f.Y = static_cast<int32_t>(std::lround(f.PosY));
      if (f.ArriveAction == kArriveRemoved) {
        DelFishka(s, i);
        continue;
      }
      if (f.ArriveAction == kArriveOnBoard) {
        const TPoint board = ScreenToBoard({f.X, f.Y}, at);
        f.X = board.X;
        f.Y = board.Y;
        f.PosX = f.X;
        f.PosY = f.Y;
        f.State = kFishkaOnBoard;
      } else {
        f.State = kFishkaInTray;
      }
    } else {
      // The piece covers the share of its remaining way equal to the time since the last tick over
      // the time left. A 20 ms tick with 80 ms left gives 0.25. MoveEnd is after now here, so the
      // divisor is positive.
      const double step = std::min(1.0, static_cast<double>(now - s.Play.LastTick) / (f.MoveEnd - now));
      f.PosX += (f.TargetX - f.PosX) * step;
      f.PosY += (f.TargetY - f.PosY) * step;
      f.X = static_cast<int32_t>(std::lround(f.PosX));
      f.Y = static_cast<int32_t>(std::lround(f.PosY));
    }
    // Every moving piece, arrived or not, marks the tray rectangle for redrawing.
    s.Host.MarkDirty(kTrayRect);
  }
}

void GameTick(TPlaySession& s, int32_t now) {
  const uint8_t state = s.Game.GameState;
  // The completed-level state runs only the common steps and the falling zones.
  if (state != kStatePlaying && state != kStateLevelCompleted) return;
  s.Play.Now = now;
  RemoveBurntPieces(s, now);
  RedrawOnTimeMarks(s, now);
  EndSparkles(s, now);
  MoveFishkas(s, now);
  if (state == kStatePlaying) {
    if (IsBonusLevelPlay(s) && !BonusClock(s, now)) {
      // When the bonus clock loses the level, LastTick is still updated and the rest of the tick
      // is skipped.
      s.Play.LastTick = now;
      return;
    }
    HintSparkles(s, now);
    // When the boost time passes, its speed is taken off the track once and BoostUntil goes back
    // to unset.
    if (Passed(s.Game.BoostUntil, now)) {
      s.Level.TrackSpeed -= s.Play.SpeedBoost;
      s.Game.BoostUntil = 0;
    }
    ConveyorTick(s, now);
    NewPiecesAndZones(s, now);
    DeferredEvents(s, now);
    if (!s.Extra.PendingShadows.empty()) ArrivePendingShadows(s, now);
  }
  if (s.Game.LevelMode == kModeStacker || s.Game.LevelMode == kModeBonusLevel)
    TickFallingZon(s, now);
  // The current state is read again rather than the saved one, because the steps above may have
  // ended the level. FullTrayCheck may end it too, hence the second check.
  if (s.Game.GameState == kStatePlaying) {
    FullTrayCheck(s, now);
    if (s.Game.GameState == kStatePlaying) DropSectionTick(s, now);
  }
  // LastTick is written last because MoveFishkas reads it as the previous tick's time.
  s.Play.LastTick = now;
}

void LevelLose(TPlaySession& s) {
  s.Host.StopMusic();
  s.Host.PlaySound("LevelLose");
  for (const char* effect :
       {"efElementFire.xml", "efElementWater.xml", "efElementAir.xml", "DropFishkaBonus"})
    s.Host.EndEffect(effect);
  s.Host.RedrawAll();
  // The modal state makes GameTick and BoardClick ignore later ticks and clicks. The form is shown
  // before the host hears LevelLost.
  s.Game.GameState = kStateModal;
  s.Host.ShowForm(IsBonusLevelPlay(s) ? "WBonusLevelFailed" : "WGameOver");
  s.Host.LevelLost();
}

}  // namespace zv
