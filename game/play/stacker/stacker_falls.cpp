// Stacker's zone check: vanishing of completed zones and gravity.
#include <algorithm>
#include <set>

#include "core/lists.h"
#include "game/geometry/board_transform.h"
#include "game/play/board/zones.h"
#include "game/play/bonuses/bonus_payout.h"
#include "game/play/stacker/stacker.h"

namespace zv {

namespace {

// One row of fall: FallOneRow adds this to a zone's FallY and to each riding piece's FallTargetY,
// while the frag numbers advance by kFragsPerRow.
constexpr int32_t kRowHeight = kCellSize;  // 35 pixels per row of fall
// Zones that start falling in the same check get FallStart base + 50, base + 100, … in the order
// they are first marked. The counter is shared by FallOneRow and LowerCreature.
constexpr int32_t kFallStagger = 50;       // ms between zones starting to fall

// Base time for fall starts and vanishing parts: Now + 1000 while playing, Now + 100 otherwise.
// For example, Now 5000 while playing gives 6000, so the first zone marked to fall starts at 6050.
int32_t CheckBaseTime(const TPlaySession& s) {
  return s.Play.Now + (s.Game.GameState == kStatePlaying ? 1000 : 100);
}

// Board frag number to zone, -1 where no level frag lies. Only the first min(Frags, FragZones)
// entries count, and frags off the board are skipped.
std::vector<int32_t> ZoneMap(const TLevel& level) {
  std::vector<int32_t> zoneAt(kFragCount, -1);
  const size_t n = std::min(level.Frags.size(), level.FragZones.size());
  for (size_t i = 0; i < n; ++i)
    if (IsBoardFrag(level.Frags[i])) zoneAt[level.Frags[i]] = level.FragZones[i];
  return zoneAt;
}

// A waiting zone counts as falling, so a piece across a waiting zone and a falling zone is judged
// by distance, not by state.
bool IsFalling(const TZon& z) { return z.State == kZonFalling || z.State == kZonWaitingToFall; }

// Null for a negative or out-of-range zone, so a status index with no matching TZon is tolerated
// by every caller here.
TZon* ZonOf(TPlaySession& s, int32_t zone) {
  if (zone < 0 || static_cast<size_t>(zone) >= s.Level.Zons.size()) return nullptr;
  return &s.Level.Zons[zone];
}

// Moves a zone one row down: its frags, its status and the pieces on it.
void FallOneRow(TPlaySession& s, int32_t zone, int32_t base, int32_t& startedFalls,
                std::vector<int32_t>& zoneAt) {
  TLevel& level = s.Level;
  TZonStatus& st = level.ZonesStatus[zone];
  const TIntegers pieces = PiecesOnZone(s, zone);
  TZon* z = ZonOf(s, zone);
  if (z) {
    // A resting zone starts from where it is. A zone already waiting or falling keeps its
    // FallFromY and gets one more row added to its FallY, so rows accumulate over passes.
    if (z->State == kZonResting) {
      z->FallFromY = z->Y;
      z->FallY = z->Y;
    }
    // A zone already falling keeps falling. Any other zone waits for its FallStart.
    if (z->State != kZonFalling) z->State = kZonWaitingToFall;
    z->FallY += kRowHeight;
    z->FallAccel = kZonFallAccel;
    z->FFrag += kFragsPerRow;
    // FallStart is set only once per zone, the first time it is marked; later passes keep it.
    if (z->FallStart < 0 && z->State == kZonWaitingToFall)
      z->FallStart = kFallStagger * (++startedFalls) + base;
  }
  for (int32_t p : pieces) {
    TFishka& f = s.Play.Fishkas[p];
    if (f.State == kFishkaHeld) continue;
    // On its first row a piece's target starts at its current Y. Each later row adds 35, so a
    // piece at Y 100 moved in two passes gets FallTargetY 170.
    if (f.State != kFishkaFallingWithZon) {
      f.FallFromY = f.Y;
      f.FallTargetY = f.Y;
    }
    f.State = kFishkaFallingWithZon;
    f.ArriveAction = kArriveOnBoard;
    // The piece shares its zone's start so both begin moving together. It is -1 when the zone has
    // no TZon.
    f.FallStart = z ? z->FallStart : -1;
    f.FallTargetY += kRowHeight;
    f.FallDuration = kFallDuration;
    f.PosX = f.X;
    // Riders gets no duplicates when the same zone falls again in a later pass.
    if (z && !ContainsInteger(p, z->Riders)) z->Riders.push_back(p);
  }
  for (int32_t& f : st.Bottom) f += kFragsPerRow;
  for (int32_t& f : st.Frags) f += kFragsPerRow;
  const size_t n = std::min(level.Frags.size(), level.FragZones.size());
  // Old positions are all cleared before any new one is written. In a single loop, a frag moving
  // into the old cell of another frag of the same zone would be wiped when that other frag's old
  // position was cleared.
  for (size_t i = 0; i < n; ++i)
    if (level.FragZones[i] == zone && IsBoardFrag(level.Frags[i])) zoneAt[level.Frags[i]] = -1;
  for (size_t i = 0; i < n; ++i)
    if (level.FragZones[i] == zone) {
      level.Frags[i] += kFragsPerRow;
      // A frag moved off the board stays in the level but is not entered in zoneAt.
      if (IsBoardFrag(level.Frags[i])) zoneAt[level.Frags[i]] = zone;
    }
}

// A Pushed zone may only be moved while every frag stays on the board.
bool StaysOnBoard(const TZonStatus& st) {
  // FragOneRowDown is negative below the last row, so one frag on the bottom row stops a Pushed
  // zone.
  return std::all_of(st.Frags.begin(), st.Frags.end(),
                     [](int32_t f) { return FragOneRowDown(f) >= 0; });
}

// After a fall: pieces lying on zones that now fall differently are cut.
void CutPiecesAcrossFalls(TPlaySession& s) {
  // Walks from the last piece down, so pieces that PicesFishka appends at the end are not visited
  // in this sweep.
  for (int32_t p = static_cast<int32_t>(s.Play.Fishkas.size()); p-- > 0;) {
    const TFishka& f = s.Play.Fishkas[p];
    if (f.State != kFishkaOnBoard && f.State != kFishkaOnFallingBonusZon &&
        f.State != kFishkaFallingWithZon)
      continue;
    std::set<int32_t> zones;
    const size_t n = std::min({s.Level.Frags.size(), s.Level.FragZones.size(),
                               s.Level.FragOwner.size()});
    for (size_t i = 0; i < n; ++i)
      if (s.Level.FragOwner[i] == p) zones.insert(s.Level.FragZones[i]);
    // A piece on a single zone moves with it and is never cut.
    if (zones.size() < 2) continue;
    int32_t falling = 0;
    // Remaining fall distances (FallY - Y) of the falling zones under the piece. Zones without a
    // TZon count as not falling.
    double nearest = 1e300, farthest = -1e300;
    for (int32_t zone : zones) {
      const TZon* z = ZonOf(s, zone);
      if (!z || !IsFalling(*z)) continue;
      ++falling;
      nearest = std::min(nearest, z->FallY - z->Y);
      farthest = std::max(farthest, z->FallY - z->Y);
    }
    // Cut when some but not all of its zones fall, or when all fall but their remaining distances
    // differ by more than 10. For example, 70 and 35 cuts, while 35 and 35 keeps the piece.
    const bool cut = (falling > 0 && falling < static_cast<int32_t>(zones.size())) ||
                     (falling == static_cast<int32_t>(zones.size()) && farthest - nearest > 10);
    // -1 excludes no zone, so every incomplete zone under the piece is refilled.
    if (cut) PicesFishka(s, p, -1);
  }
}

// The creature sits on the tower: once the zones under it have vanished or fallen it falls
// onto what is left in the columns it covers (the board's floor when nothing is).
void LowerCreature(TPlaySession& s, int32_t base, int32_t& startedFalls) {
  TLevel& level = s.Level;
  for (TZon& z : level.Zons) {
    if (!z.IsCreature) continue;
    const TCreatureRect& r = level.CreatureRect;
    const int32_t height = r.Bottom - r.Top, width = r.Right - r.Left;
    if (height <= 0 || width <= 0) continue;
    const double left = z.X, right = z.X + width;
    // Starts at the floor and rises to the highest cell top among board frags that overlap the
    // creature horizontally.
    int32_t top = kBoardRows * kCellSize;  // the floor
    for (int32_t f : level.Frags) {
      if (!IsBoardFrag(f)) continue;
      const TPoint cell = FragCellCorner(f);
      // The cell and the creature must overlap in [left, right). Touching edges do not count.
      if (cell.X + kCellSize <= left || cell.X >= right) continue;
      top = std::min(top, cell.Y);
    }
    // Target Y puts the creature's bottom on that top.
    const double target = top - height;
    const double resting = z.State == kZonResting ? z.Y : z.FallY;
    // The creature is only moved down. Its destination is Y when resting, or FallY when it is
    // already on the way, with half a pixel of tolerance.
    if (target <= resting + 0.5) continue;
    if (z.State == kZonResting) z.FallFromY = z.Y;
    if (z.State != kZonFalling) z.State = kZonWaitingToFall;
    // Unlike zones, the creature is sent to its target in one step, not row by row.
    z.FallY = target;
    z.FallAccel = kZonFallAccel;
    if (z.FallStart < 0 && z.State == kZonWaitingToFall) z.FallStart = kFallStagger * (++startedFalls) + base;
  }
}

}  // namespace

std::vector<TZonPart> VanishingParts(const TZon& z) {
  // All three parts use the zone's first frag, or 0 when the zone has no frags. Only the angle
  // differs: 20, -30 and 45.
  const int32_t frag = z.Frags.empty() ? 0 : z.Frags.front();
  std::vector<TZonPart> parts;
  for (int32_t angle : {20, -30, 45}) parts.push_back({frag, 0, 0, 0, angle});
  return parts;
}

bool BottomFragBlocked(const std::vector<int32_t>& zoneAt, int32_t frag, int32_t zone) {
  const int32_t below = FragOneRowDown(frag);
  // Off the board below counts as blocked.
  if (below < 0) return true;
  // Any level frag directly below blocks, whatever zone holds it.
  if (zoneAt[below] != -1) return true;
  auto other = [&](int32_t f) { return IsBoardFrag(f) && zoneAt[f] != -1 && zoneAt[f] != zone; };
  const int32_t kind = FragKindOf(frag);
  // A top triangle is also held by the other three frags of its cell, when another zone holds
  // them.
  if (kind == kFragTop) return other(frag + 1) || other(frag + 2) || other(frag + 3);
  // A bottom triangle is held by the triangles of the cell below when another zone holds them.
  // Other kinds are only blocked directly below.
  if (kind == kFragBottom)
    return other(frag + 93) || other(frag + 91) || other(frag + 90) || other(frag + 92);
  return false;
}

int32_t VanishCompletedZones(TPlaySession& s) {
  TLevel& level = s.Level;
  const int32_t base = CheckBaseTime(s);
  int32_t completedNow = 0;
  for (size_t zi = 0; zi < level.ZonesStatus.size(); ++zi) {
    const int32_t zone = static_cast<int32_t>(zi);
    // Step 4 empties Frags, so a complete zone pays and vanishes only once.
    if (!level.ZonesStatus[zi].Complete || level.ZonesStatus[zi].Frags.empty()) continue;
    const int32_t first = level.ZonesStatus[zi].Frags.front();
    // 1. The zone's reward, at its first frag's cell + (35, 35).
    const TPoint cell = FragCellCorner(first);
    PayZonesBonus(s, BoardToScreen({cell.X + kCellSize, cell.Y + kCellSize},
                                   {level.DeltaX, level.DeltaY, level.CurrentY}));
    // 2. The zone fades away part by part.
    const int32_t at = LevelFragIndex(level, first);
    // The TZon number comes from the FragZones entry of the first frag. It falls back to the
    // status index when that frag is not in the level.
    const int32_t zonNumber = at >= 0 ? level.FragZones[at] : zone;
    if (TZon* z = ZonOf(s, zonNumber)) {
      z->State = kZonGone;
      // Parts are built once; existing parts are kept and only retimed.
      if (z->Parts.empty()) z->Parts = VanishingParts(*z);
      for (size_t p = 0; p < z->Parts.size(); ++p)
        z->Parts[p].StartAt = base + 400 * completedNow + 200 * static_cast<int32_t>(p) - 800;
    }
    ++completedNow;
    // 3. Its frags leave the level; the pieces on them fade and are cut.
    const TIntegers pieces = PiecesOnZone(s, zone);
    // Frags, FragZones and FragOwner are parallel. Erasing the same index in each, from the back,
    // keeps them aligned and the unvisited indices valid.
    for (size_t i = level.Frags.size(); i-- > 0;) {
      if (i >= level.FragZones.size() || level.FragZones[i] != zone) continue;
      const auto at_i = static_cast<std::ptrdiff_t>(i);
      level.Frags.erase(level.Frags.begin() + at_i);
      level.FragZones.erase(level.FragZones.begin() + at_i);
      if (i < level.FragOwner.size()) level.FragOwner.erase(level.FragOwner.begin() + at_i);
    }
    for (size_t k = pieces.size(); k-- > 0;) {
      const int32_t p = pieces[k];
      const TFishka& f = s.Play.Fishkas[p];
      const TFishkaType* type = FishkaTypeAt(s, f.FishkaType);
      // The shadow picture is used for shadow pieces, and an empty name when the type is unknown.
      const std::string picture = type ? (f.Shadow ? type->ShadowPicture : type->Picture) : "";
      const TPoint c = BoardToScreen({f.X, f.Y}, {level.DeltaX, level.DeltaY, level.CurrentY});
      const std::string suffix = std::to_string(zone) + "_" + std::to_string(p);
      // Two fading copies per piece, named by zone and piece. For example, zone 3 and piece 12
      // give "ZZ3_12" and "Z3_12".
      s.Host.StartFadingPicture("ZZ" + suffix, picture, c.X, c.Y);
      s.Host.StartFadingPicture("Z" + suffix, picture, c.X, c.Y);
      // This zone is excluded. Because its frags were already erased, only the piece's frags in
      // other incomplete zones are refilled.
      PicesFishka(s, p, zone);
    }
    // 4. The status keeps no frags.
    TZonStatus& st = level.ZonesStatus[zi];
    st.Frags.clear();
    st.Bottom.clear();
    st.FragsCount = 0;
    st.Rewarded = 1;
  }
  return completedNow;
}

void ApplyGravity(TPlaySession& s) {
  // Only Stacker play has gravity.
  if (!IsStackerPlay(s)) return;
  TLevel& level = s.Level;
  const int32_t base = CheckBaseTime(s);
  // Built once and kept current by FallOneRow, so zones checked later in a pass see the moves made
  // earlier.
  std::vector<int32_t> zoneAt = ZoneMap(level);
  int32_t startedFalls = 0;
  bool anyFell = false;
  for (int32_t pass = 0; pass < kBoardRows; ++pass) {
    bool moved = false;
    for (size_t zi = 0; zi < level.ZonesStatus.size(); ++zi) {
      TZonStatus& st = level.ZonesStatus[zi];
      // Complete zones stay put unless Pushed.
      if (st.Complete && !st.Pushed) continue;
      if (st.Frags.empty()) continue;
      const int32_t zone = static_cast<int32_t>(zi);
      bool canFall = true;
      for (int32_t f : st.Bottom)
        if (BottomFragBlocked(zoneAt, f, zone)) {
          canFall = false;
          break;
        }
      st.CanFall = canFall ? 1 : 0;
      // A Pushed zone moves whenever it stays on the board, even when blocked. CanFall is still
      // recorded for it.
      if ((canFall && !st.Pushed) || (st.Pushed && StaysOnBoard(st))) {
        FallOneRow(s, zone, base, startedFalls, zoneAt);
        moved = true;
      }
    }
    if (!moved) break;
    anyFell = true;
  }
  // The creature is lowered even when no zone fell, for example after zones under it vanished.
  LowerCreature(s, base, startedFalls);
  // Cutting and the full redraw happen only when some zone fell.
  if (!anyFell) return;
  CutPiecesAcrossFalls(s);
  s.Host.RedrawAll();
}

}  // namespace zv
