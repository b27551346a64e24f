// The held piece: following the mouse, turning, putting on the board, taking back, and the
// removal of a piece with every index that refers to the pieces after it.
#include "game/play/board/placing.h"

#include <algorithm>

#include "core/lists.h"
#include "game/geometry/board_transform.h"
#include "game/geometry/frag_lookup.h"
#include "game/play/board/fit_test.h"
#include "game/play/board/free_regions.h"
#include "game/play/board/shadow_fishka.h"
#include "game/play/board/zones.h"
#include "game/play/bonuses/bonus_level.h"
#include "game/play/bonuses/bonus_payout.h"

namespace zv {

namespace {

// Bundles the level's offsets and scroll in the form `ScreenToBoard` takes.
TBoardPlacement PlacementOf(const TLevel& level) {
  return {level.DeltaX, level.DeltaY, level.CurrentY};
}

// References to pieces in a list: the removed one goes (or becomes -1), later ones move down.
void ShiftReferences(TIntegers& list, int32_t removed, bool dropEqual) {
  // Walking backwards lets an erase leave the unvisited entries in place. A worked case: {2, 5, 7}
  // with 5 removed becomes {2, 6} when equal entries are dropped, or {2, -1, 6} when they are not.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] == removed) {
      if (dropEqual)
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      else
        list[i] = -1;
    } else if (list[i] > removed) {
      --list[i];
    }
  }
}

// -1 stays -1 for any removed index of 0 or more; indices below the removed one are unchanged.
int32_t ShiftIndex(int32_t value, int32_t removed) {
  if (value == removed) return -1;
  return value > removed ? value - 1 : value;
}

}  // namespace

void FollowMouse(TPlaySession& s, TFishka& f) {
  // Integer halving: a width of 41 shifts X by 20. `PosX` and `PosY` are kept equal to X and Y.
  f.X = s.Extra.Mouse.X - f.Width / 2;
  f.Y = s.Extra.Mouse.Y - f.Height / 2;
  f.PosX = f.X;
  f.PosY = f.Y;
}

void MoveMouse(TPlaySession& s, TPoint screen) {
  s.Extra.Mouse = screen;
  if (TFishka* f = HeldFishka(s)) {
    FollowMouse(s, *f);
    RefreshHeldFit(s);
  }
}

void RefreshHeldFit(TPlaySession& s) {
  TFishka* f = HeldFishka(s);
  // Both results are reset first, so with no held piece the fit reads as none.
  s.Play.Fits = false;
  s.Extra.HeldFitZone = -1;
  if (!f) return;
  TFitResult r;
  // A bonus level takes precedence over the shadow test, which takes precedence over the plain
  // board test.
  if (IsBonusLevelPlay(s))
    r = FishkaOnFallingZon(s, *f, s.Extra.HeldFitZone);
  else if (f->Shadow)
    r = ShadowFits(s, *f);
  else
    r = FishkaAtLevel(s, *f);
  s.Play.Fits = r.Fits;
  // Filling with -1 first stops slots past the new match from keeping frags from an earlier test.
  // Matched frags beyond the array's size are dropped.
  s.Play.Placement.fill(-1);
  for (size_t i = 0; i < r.Placement.size() && i < s.Play.Placement.size(); ++i)
    s.Play.Placement[i] = r.Placement[i];
  s.Extra.HeldSnap = r.Position;
}

bool TurnHeld(TPlaySession& s, bool backwards) {
  TFishka* f = HeldFishka(s);
  if (!f) return false;
  const TFishkaTypes& types = s.Geometry.FishkaTypes;
  const int32_t next =
      backwards ? PreviousRotation(types, f->FishkaType) : NextRotation(types, f->FishkaType);
  // With no rotation in the chain the piece stays as it was.
  if (next < 0) return false;
  f->FishkaType = next;
  // The size must change before `FollowMouse`, which centres the piece using the new width and
  // height.
  SizeFishkaToPicture(s, *f);
  FollowMouse(s, *f);
  RefreshHeldFit(s);
  return true;
}

void PayPutDownScore(TPlaySession& s, TFishka& f) {
  // `Scored` limits the payment to once per piece, even when it is taken back and put down again.
  if (f.Scored) return;
  const TFishkaType* type = FishkaTypeAt(s, f.FishkaType);
  if (!type) return;
  const TBonuses& b = s.Game.Bonuses;
  int32_t score = 0, gold = 0;
  // A worked case: with `FragsCount` 3, `FishkaScore.Frags` {2, 3, 4} and `Score` {10, 20, 30},
  // the score is 20.
  const int32_t si = IndexOfInteger(b.FishkaScore.Frags, type->FragsCount);
  if (si >= 0 && static_cast<size_t>(si) < b.FishkaScore.Score.size()) score = b.FishkaScore.Score[si];
  const int32_t gi = IndexOfInteger(b.BigFishkaBonus.Frags, type->FragsCount);
  if (gi >= 0 && static_cast<size_t>(gi) < b.BigFishkaBonus.Gold.size())
    gold = b.BigFishkaBonus.Gold[gi];
  AddScore(s, score, gold);
  f.Scored = 1;
}

bool PutFishkaOnLevel(TPlaySession& s) {
  bool put = false;
  GuardPlay(s, "PutFishkaOnLevel", [&] {
    // The index is read before anything changes; the sparkle name and the frag owners both use it.
    const int32_t index = s.Play.Held;
    TFishka* f = HeldFishka(s);
    if (!f) return;
    const TFitResult fit = FishkaAtLevel(s, *f);
    if (!fit.Fits) return;
    const int32_t now = s.Play.Now;
    // A value of 0 means no piece has been put yet, so only the first put is recorded.
    if (s.Play.FirstPutAt == 0) s.Play.FirstPutAt = now;
    ShowSaveButtonIfPending(s);
    s.Host.PlaySound("PutOnLevel");
    PayPutDownScore(s, *f);

    f->State = kFishkaOnBoard;
    f->X = fit.Position.X;
    f->Y = fit.Position.Y;
    f->PosX = f->TargetX = f->X;
    f->PosY = f->TargetY = f->Y;
    const TFishkaType* type = FishkaTypeAt(s, f->FishkaType);
    if (f->BonusGem == kNoBonusGem && type) {
      const TPoint c = FishkaScreenCentre(s, *f);
      const int32_t life = s.Host.StartEffect(
          {"SparkleFishka" + std::to_string(index), "efSparkleFishka.xml", c.X, c.Y,
           f->Shadow ? type->ShadowPicture : type->Picture, 0});
      f->SparkleEnd = now + life;
    }
    if (f->BonusGem != kNoBonusGem) {
      PayBonusGem(s, index);
      // The piece is fetched again by index after `PayBonusGem` instead of reusing the earlier
      // pointer.
      f = FishkaAt(s, index);
      f->BonusGem = kNoBonusGem;
    }
    f->ElementEffects = {};
    f->Burning = 0;
    f->BurnAt = 0;
    f->BurnPoints.clear();

    // The owners must be written before `DefZonsStatus`, which counts free frags from `FragOwner`.
    for (int32_t frag : fit.Placement) {
      const int32_t i = LevelFragIndex(s.Level, frag);
      if (i >= 0 && static_cast<size_t>(i) < s.Level.FragOwner.size()) s.Level.FragOwner[i] = index;
    }
    DefZonsStatus(s);
    // The zone check may have cut pieces (Stacker): the put piece's index can have moved.
    if (s.Level.AllZonesComplete)
      if (TFishka* still = HeldFishka(s)) still->SparkleEnd = -1;
    BuildLocations(s);
    // `Held` is cleared only after the zone check, so the `HeldFishka` call above still finds the
    // piece.
    s.Play.Held = -1;
    s.Play.Fits = false;
    s.Host.RedrawAll();
    put = true;
  });
  return put;
}

bool TakeBack(TPlaySession& s) {
  // No piece can be lifted while another is held.
  if (s.Play.Held >= 0) return false;
  const TPoint board = ScreenToBoard(s.Extra.Mouse, PlacementOf(s.Level));
  const int32_t frag = FragAtBoardPoint(s.Geometry, board.X, board.Y);
  const int32_t at = LevelFragIndex(s.Level, frag);
  if (at < 0 || static_cast<size_t>(at) >= s.Level.FragOwner.size()) return false;
  const int32_t owner = s.Level.FragOwner[at];
  TFishka* f = FishkaAt(s, owner);
  if (!f || f->State != kFishkaOnBoard) return false;

  s.Play.Held = owner;
  f->State = kFishkaHeld;
  s.Extra.TakenType = f->FishkaType;
  FollowMouse(s, *f);
  ShowSaveButtonIfPending(s);
  s.Host.PlaySound("TakeFishka");
  const std::string n = std::to_string(owner);
  s.Host.EndEffect("SparkleFishka" + n);
  s.Host.EndEffect("PutBonusFishka" + n);
  s.Host.EndEffect("PutBigBonusFishka" + n);
  f->SparkleEnd = -1;
  // Every frag of this piece is freed, and its zone is marked incomplete so that `CountFreeFrags`
  // counts it again. `Rewarded` stays set, so refilling the zone does not pay its reward a second
  // time.
  for (size_t i = 0; i < s.Level.FragOwner.size(); ++i) {
    if (s.Level.FragOwner[i] != owner) continue;
    s.Level.FragOwner[i] = -1;
    if (i < s.Level.FragZones.size()) {
      const int32_t zone = s.Level.FragZones[i];
      if (zone >= 0 && static_cast<size_t>(zone) < s.Level.ZonesStatus.size())
        s.Level.ZonesStatus[zone].Complete = 0;
    }
  }
  // The fit is tested again because the lifted piece is now held at the mouse.
  RefreshHeldFit(s);
  BuildLocations(s);
  s.Host.RedrawAll();
  DefZonsStatus(s);
  return true;
}

void DelFishka(TPlaySession& s, int32_t index) {
  GuardPlay(s, "DelFishka", [&] {
    if (index < 0 || static_cast<size_t>(index) >= s.Play.Fishkas.size()) return;
    s.Play.Fishkas.erase(s.Play.Fishkas.begin() + index);
    // Lists that hold their own entries (the stack and zone riders) drop the removed index.
    // `FragOwner` and `ZoneOwners` keep their length and get -1, because their positions line up
    // with other arrays.
    s.Host.PieceRemoved(index);
    ShiftReferences(s.Play.TStack, index, true);
    ShiftReferences(s.Level.FragOwner, index, false);
    for (TZon& z : s.Level.Zons) ShiftReferences(z.Riders, index, true);
    for (TIntegers& owners : s.Extra.ZoneOwners) ShiftReferences(owners, index, false);
    s.Play.Held = ShiftIndex(s.Play.Held, index);
    s.Play.EditorFishka = ShiftIndex(s.Play.EditorFishka, index);
  });
}

}  // namespace zv
