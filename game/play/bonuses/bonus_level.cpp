// The falling zones of bonus levels.
#include "game/play/bonuses/bonus_level.h"

#include <algorithm>
#include <cmath>

#include "core/lists.h"
#include "game/geometry/board_transform.h"
#include "game/play/board/placing.h"
#include "game/play/board/zones.h"
#include "game/play/bonuses/bonus_payout.h"

namespace zv {

namespace {

constexpr int32_t kPlaceTries = 100;
constexpr double kNeverLands = 100000000;

// Makes sure ZoneOwners has a list for every zone, then sizes this zone's list to its BoardFrags
// and fills new entries with -1. Entry i holds the index of the piece covering BoardFrags[i], and
// -1 means free. Callers go through this before indexing, so a zone added without an owners list
// still gets one.
TIntegers& OwnersOf(TPlaySession& s, size_t zone) {
  if (s.Extra.ZoneOwners.size() < s.Level.Zons.size()) s.Extra.ZoneOwners.resize(s.Level.Zons.size());
  TIntegers& owners = s.Extra.ZoneOwners[zone];
  owners.resize(s.Level.Zons[zone].BoardFrags.size(), -1);
  return owners;
}

// Rounds the zone's floating position to whole pixels. Pieces are shifted by this offset into the
// zone's frame and back again.
TPoint ZoneOffset(const TZon& z) {
  return {static_cast<int32_t>(std::lround(z.X)), static_cast<int32_t>(std::lround(z.Y))};
}

// The zone's shape from a piece type: frags from the type's first kind, kept on the board.
void ShapeZone(TZon& z, const TFishkaType& type) {
  // FFrag is the Kind of the type's first frag, or 0 when the type has none. Each zone frag is
  // FFrag plus that frag's FragOffset.
  z.FFrag = type.Frags.empty() ? 0 : type.Frags[0].Kind;
  z.FragsCount = type.FragsCount;
  z.Frags.clear();
  for (const TFishkaFrag& f : type.Frags) z.Frags.push_back(z.FFrag + f.FragOffset);
  // Offsets can point above the first frag. The whole shape moves down one row (kFragsPerRow) at a
  // time until no frag is negative, at most kBoardRows times.
  for (int guard = 0; MinInteger(z.Frags) < 0 && guard < kBoardRows; ++guard)
    for (int32_t& f : z.Frags) f += kFragsPerRow;
  z.BoardFrags = z.Frags;
  // The bounds count only frags that IsBoardFrag accepts. If none does, maxColumn and maxRow stay
  // -1, and Width and Height become 0.
  int32_t minColumn = INT32_MAX, maxColumn = -1, minRow = INT32_MAX, maxRow = -1;
  for (int32_t f : z.Frags) {
    if (!IsBoardFrag(f)) continue;
    minColumn = std::min(minColumn, FragColumn(f));
    maxColumn = std::max(maxColumn, FragColumn(f));
    minRow = std::min(minRow, FragRow(f));
    maxRow = std::max(maxRow, FragRow(f));
  }
  // Width spans the shape's columns, Height its rows.
  z.Width = maxColumn >= 0 ? (maxColumn - minColumn + 1) * kCellSize : 0;
  // For example, a shape over rows 3 to 4 gets Height 2 * kCellSize.
  z.Height = maxRow >= 0 ? (maxRow - minRow + 1) * kCellSize : 0;
}

}  // namespace

int32_t AddRandomZona(TPlaySession& s) {
  int32_t added = -1;
  GuardPlay(s, "AddRandomZona", [&] {
    TLevel& level = s.Level;
    // LastZonaAt is stamped before placement, so it moves even when no zone ends up added.
    s.Extra.LastZonaAt = s.Play.Now;
    TZon z;
    z.State = kZonFalling;
    bool placed = false;
    for (int32_t attempt = 0; attempt < kPlaceTries && !placed; ++attempt) {
      // X is one of 15 columns starting at 70, and Y one of 5 rows starting 140 pixels above the
      // board, both in kCellSize steps.
      z.X = s.Random.NextInt(15) * kCellSize + 70;
      z.Y = s.Random.NextInt(5) * kCellSize - 140;
      placed = std::all_of(level.Zons.begin(), level.Zons.end(), [&](const TZon& other) {
        // Compares rounded distances between zone corners. Every zone in Zons counts, including
        // gone and lost ones.
        return std::lround(std::hypot(z.X - other.X, z.Y - other.Y)) >= kBonusZoneSpacing;
      });
    }
    // After kPlaceTries refused places, the lambda returns early and `added` stays -1.
    if (!placed) return;
    z.Alpha = kOpaque;
    // FallY is set kNeverLands below the start, far past kBonusZoneLostY (508).
    z.FallY = z.Y + kNeverLands;
    z.FallSpeed = level.ZonesSpeed;
    z.FallAccel = 0;
    z.FallStart = -1;
    z.FragImage = s.Random.NextInt(11) + 1;
    const int32_t type = level.ZonesWeights.empty() ? -1 : RandomWeightedIndex(level.ZonesWeights, s.Random);
    // If no type is found, the zone keeps no frags. FishkaOnFallingZon skips zones with empty
    // BoardFrags.
    if (const TFishkaType* t = FishkaTypeAt(s, type)) ShapeZone(z, *t);
    TZonStatus st;
    st.CanFall = 1;
    // Zons and ZonesStatus are pushed together, so a zone's index is also its status index.
    level.Zons.push_back(std::move(z));
    level.ZonesStatus.push_back(std::move(st));
    added = static_cast<int32_t>(level.Zons.size()) - 1;
    OwnersOf(s, static_cast<size_t>(added));
  });
  return added;
}

TFitResult FishkaOnFallingZon(TPlaySession& s, const TFishka& piece, int32_t& zone) {
  zone = -1;
  const TFishkaType* type = FishkaTypeAt(s, piece.FishkaType);
  if (!type) return {};
  // The piece's corner goes to board coordinates, then into each zone's frame by subtracting the
  // zone offset. The fit accepts only frags in BoardFrags whose owner is -1. The first fitting
  // zone in index order wins, and its position is shifted back to board coordinates.
  const TPoint corner =
      ScreenToBoard({piece.X, piece.Y}, {s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY});
  for (size_t zi = 0; zi < s.Level.Zons.size(); ++zi) {
    const TZon& z = s.Level.Zons[zi];
    if (z.State != kZonFalling || z.BoardFrags.empty()) continue;
    const TPoint off = ZoneOffset(z);
    const TIntegers& owners = OwnersOf(s, zi);
    TFitResult r = MatchFishkaFrags(
        s.Geometry, *type, {corner.X - off.X, corner.Y - off.Y}, [&](int32_t frag) {
          const int32_t i = IndexOfInteger(z.BoardFrags, frag);
          return i >= 0 && owners[i] == -1;
        });
    if (!r.Fits) continue;
    r.Position = {r.Position.X + off.X, r.Position.Y + off.Y};
    zone = static_cast<int32_t>(zi);
    return r;
  }
  return {};
}

bool PutFishkaOnFallinZon(TPlaySession& s) {
  bool put = false;
  GuardPlay(s, "PutFishkaOnFallinZon", [&] {
    // The index is read before Held is cleared at the end of this step.
    const int32_t index = s.Play.Held;
    TFishka* f = HeldFishka(s);
    if (!f) return;
    int32_t zi = -1;
    const TFitResult r = FishkaOnFallingZon(s, *f, zi);
    if (!r.Fits) return;
    PayPutDownScore(s, *f);
    s.Host.PlaySound("PutOnLevel");
    f->State = kFishkaOnFallingBonusZon;
    f->X = r.Position.X;
    f->Y = r.Position.Y;
    f->PosX = f->X;
    f->PosY = f->Y;
    TZon& z = s.Level.Zons[zi];
    // Riders lets TakeFromFallinZon lift the piece back and lets a gone or lost zone change its
    // pieces' states.
    z.Riders.push_back(index);
    TIntegers& owners = OwnersOf(s, static_cast<size_t>(zi));
    // Placement frags not found in BoardFrags are ignored.
    for (int32_t frag : r.Placement) {
      const int32_t i = IndexOfInteger(z.BoardFrags, frag);
      if (i >= 0) owners[i] = index;
    }
    s.Play.Held = -1;
    s.Play.Fits = false;
    put = true;
    // Any -1 owner left means the zone is not yet covered; the piece is still put, so the result
    // is true.
    if (std::find(owners.begin(), owners.end(), -1) != owners.end()) return;

    // The zone is covered.
    s.Host.PlaySound("ZonStackerComplete");
    const TZonesBonus& t = s.Game.Bonuses.ZonesBonus;
    // Pays ZonesBonus gold directly. Unlike PayZonesBonus, no Idol element is added here.
    const int32_t e = ChooseBonusEntry(s, t.Weights, t.Gold.size());
    if (e >= 0 && t.Gold[e] > 0) {
      AddScore(s, 0, t.Gold[e]);
      if (static_cast<size_t>(e) < t.Effect.size() && !t.Effect[e].empty()) {
        // The effect is centred on the zone: its offset plus half its Width and Height, converted
        // to screen.
        const TPoint at = BoardToScreen({ZoneOffset(z).X + z.Width / 2, ZoneOffset(z).Y + z.Height / 2},
                                        {s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY});
        s.Host.StartEffect({"", t.Effect[e], at.X, at.Y, "", 0});
      }
    }
    z.State = kZonGone;
    for (int32_t p : z.Riders)
      if (TFishka* rider = FishkaAt(s, p)) rider->State = kFishkaOnVanishingZon;
    if (static_cast<size_t>(zi) < s.Level.ZonesStatus.size()) {
      s.Level.ZonesStatus[zi].Complete = 1;
      s.Level.ZonesStatus[zi].Rewarded = 1;
    }
    // ZonesLeft never goes below 0. CompleteAt is set only if it is still 0, so the level's
    // completion starts once.
    s.Level.ZonesLeft = std::max(0, s.Level.ZonesLeft - 1);
    s.Host.SetProperty("WGame_LZonesCount", "Caption", std::to_string(s.Level.ZonesLeft));
    if (s.Level.ZonesLeft == 0 && s.Play.CompleteAt == 0) s.Play.CompleteAt = s.Play.Now;
  });
  return put;
}

bool TakeFromFallinZon(TPlaySession& s) {
  bool taken = false;
  GuardPlay(s, "Put Fishka On Fallin Zon", [&] {
    // Nothing is lifted while a piece is already held.
    if (s.Play.Held >= 0) return;
    const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
    const TPoint m = ScreenToBoard(s.Extra.Mouse, at);
    for (size_t zi = 0; zi < s.Level.Zons.size(); ++zi) {
      TZon& z = s.Level.Zons[zi];
      if (z.State != kZonFalling) continue;
      for (size_t r = 0; r < z.Riders.size(); ++r) {
        const int32_t p = z.Riders[r];
        TFishka* f = FishkaAt(s, p);
        if (!f || f->State != kFishkaOnFallingBonusZon) continue;
        // A hit test on the piece's rectangle in board coordinates, with the right and bottom
        // edges excluded.
        if (m.X < f->X || m.X >= f->X + f->Width || m.Y < f->Y || m.Y >= f->Y + f->Height) continue;
        // The rider is erased and the search returns at once, so the loop never runs on shifted
        // indices.
        z.Riders.erase(z.Riders.begin() + static_cast<std::ptrdiff_t>(r));
        // Every frag this piece owned becomes free again.
        for (int32_t& owner : OwnersOf(s, zi))
          if (owner == p) owner = -1;
        f->State = kFishkaHeld;
        s.Play.Held = p;
        s.Extra.TakenType = f->FishkaType;
        FollowMouse(s, *f);
        s.Host.PlaySound("TakeFishka");
        RefreshHeldFit(s);
        taken = true;
        return;
      }
    }
  });
  return taken;
}

void LoseBonusZone(TPlaySession& s, int32_t zone) {
  // Indices outside Zons are ignored.
  if (zone < 0 || static_cast<size_t>(zone) >= s.Level.Zons.size()) return;
  TZon& z = s.Level.Zons[zone];
  // The status is closed as complete and rewarded with no payout, and ZonesLeft is not counted
  // down.
  z.State = kZonLost;
  if (static_cast<size_t>(zone) < s.Level.ZonesStatus.size()) {
    s.Level.ZonesStatus[zone].Complete = 1;
    s.Level.ZonesStatus[zone].Rewarded = 1;
  }
  // Only riders still lying on the falling zone are switched.
  for (int32_t p : z.Riders)
    if (TFishka* f = FishkaAt(s, p); f && f->State == kFishkaOnFallingBonusZon)
      f->State = kFishkaCarriedAway;
}

}  // namespace zv
