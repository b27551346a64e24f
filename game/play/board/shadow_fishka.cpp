// Shadow pieces put beside the level.
#include "game/play/board/shadow_fishka.h"

#include <algorithm>

#include "game/geometry/board_transform.h"
#include "game/play/board/free_regions.h"
#include "game/play/board/placing.h"
#include "game/play/board/zones.h"
#include "game/play/bonuses/bonus_payout.h"

namespace zv {

// Two bitmaps over all frag numbers remove duplicates, and the final scan from 0 upward makes the
// result ascending. A neighbour already in the level is never marked.
TIntegers OuterFragsOf(const TLevel& level) {
  std::vector<uint8_t> inLevel(kFragCount, 0), outer(kFragCount, 0);
  for (int32_t f : level.Frags)
    if (IsBoardFrag(f)) inLevel[f] = 1;
  for (int32_t f : level.Frags)
    for (int32_t n : FragNeighbours(f))
      if (n >= 0 && !inLevel[n]) outer[n] = 1;
  TIntegers result;
  for (int32_t f = 0; f < kFragCount; ++f)
    if (outer[f]) result.push_back(f);
  return result;
}

// This has to be called again whenever the level's frags change, as `AddShadowZone` does.
void RebuildOuterFrags(TLevel& level) { level.OuterFrags = OuterFragsOf(level); }

// The piece is matched like a board piece, but every frag must lie outside the level and within
// the column and number limits. At least one matched frag must be in `OuterFrags`, so a piece
// floating apart from the level does not fit.
TFitResult ShadowFits(TPlaySession& s, const TFishka& piece) {
  TFitResult r;
  const TFishkaType* type = FishkaTypeAt(s, piece.FishkaType);
  if (!type) return r;
  const TPoint corner =
      ScreenToBoard({piece.X, piece.Y}, {s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY});
  TFragSet level(s.Level.Frags);
  TFragSet outer(s.Level.OuterFrags);
  r = MatchFishkaFrags(s.Geometry, *type, corner, [&](int32_t frag) {
    return !level.Has(frag) && frag % kFragsPerRow < kShadowColumns * kFragsPerCell &&
           frag <= kShadowLastFrag;
  });
  if (r.Fits)
    r.Fits = std::any_of(r.Placement.begin(), r.Placement.end(),
                         [&](int32_t f) { return outer.Has(f); });
  return r;
}

namespace {

constexpr int32_t kShadowPlaceTries = 10;

// A frag a shadow piece may cover: outside the level, in a column below 20, at most 1288.
bool ShadowFragAllowed(const TFragSet& level, int32_t frag) {
  return IsBoardFrag(frag) && !level.Has(frag) && frag % kFragsPerRow < kShadowColumns * kFragsPerCell &&
         frag <= kShadowLastFrag;
}

}  // namespace

// The new zone's number is the current count of statuses, so it is appended last. `Frags`,
// `FragZones`, `FragZonesCopy` and `FragOwner` grow in lockstep, because other code walks them as
// parallel arrays.
void AddShadowZone(TPlaySession& s, const TIntegers& placement) {
  TLevel& level = s.Level;
  const int32_t zone = static_cast<int32_t>(level.ZonesStatus.size());
  TZonStatus st;
  st.IsShadow = 1;
  st.FragsCount = static_cast<int32_t>(placement.size());
  st.Frags = placement;
  for (int32_t frag : placement) {
    level.Frags.push_back(frag);
    level.FragZones.push_back(zone);
    level.FragZonesCopy.push_back(zone);
    level.FragOwner.push_back(-1);
  }
  // This runs after the frags are appended, so `LevelFragIndex` can find a frag of the new zone
  // directly below. A frag counts as a bottom frag when the frag under it is off the board,
  // outside the level, or in another zone.
  for (int32_t frag : placement) {
    const int32_t below = frag + kFragsPerRow;
    const int32_t i = IsBoardFrag(below) ? LevelFragIndex(level, below) : -1;
    if (i < 0 || level.FragZones[i] != zone) st.Bottom.push_back(frag);
  }
  level.ZonesStatus.push_back(std::move(st));
  // The new zone has only empty frags, so the level can no longer be complete.
  level.AllZonesComplete = false;

  s.Host.PlaySound("PutShadowOnLevel");
  AddScore(s, 0, s.Game.Bonuses.ShadowFishka.Gold);
  const TBoardPlacement at{level.DeltaX, level.DeltaY, level.CurrentY};
  for (int32_t frag : placement) {
    const TPoint c = BoardToScreen(FragCentre(frag), at);
    s.Host.StartEffect({"", "efSparkleFrag.xml", c.X, c.Y,
                        "SqrFrag" + std::to_string(FragKindOf(frag) + 1) + ".png", 0});
  }
  // Both derived lists depend on `Frags`, which just grew.
  BuildLocations(s);
  RebuildOuterFrags(level);
  s.Host.RedrawAll();
}

bool PutShadowOnLevel(TPlaySession& s) {
  // The index is read before `DelFishka` removes the piece; `PayBonusGem` still needs it.
  const int32_t index = s.Play.Held;
  TFishka* f = HeldFishka(s);
  if (!f || !f->Shadow) return false;
  const TFitResult fit = ShadowFits(s, *f);
  if (!fit.Fits) return false;
  ShowSaveButtonIfPending(s);
  const TPoint c = FishkaScreenCentre(s, *f);
  if (!s.Game.Bonuses.ShadowFishka.Effect.empty())
    s.Host.StartEffect({"", s.Game.Bonuses.ShadowFishka.Effect, c.X, c.Y, "", 0});
  if (f->BonusGem != kNoBonusGem) PayBonusGem(s, index);
  // `DelFishka` shifts `Held`, so it turns to -1 for the removed piece.
  DelFishka(s, index);
  s.Play.Held = -1;
  s.Play.Fits = false;
  AddShadowZone(s, fit.Placement);
  return true;
}

// Each try takes a random frag beside the level. For each frag of the type in turn, it places the
// type so that frag lands there: with offsets {0, 1, 2} and frag 50, it tries first frags 50, 49
// and 48. Any placement found covers an outer frag, so it touches the level. Tries can repeat a
// frag, so false does not prove that no place exists.
bool FindShadowPlaceBesideLevel(TPlaySession& s, int32_t type, TIntegers& placement) {
  const TFishkaType* t = FishkaTypeAt(s, type);
  if (!t || t->Frags.empty() || s.Level.OuterFrags.empty()) return false;
  const TFragSet level(s.Level.Frags);
  for (int32_t attempt = 0; attempt < kShadowPlaceTries; ++attempt) {
    const int32_t beside =
        s.Level.OuterFrags[s.Random.NextInt(static_cast<int32_t>(s.Level.OuterFrags.size()))];
    if (!ShadowFragAllowed(level, beside)) continue;
    // Each of the piece's frags in turn lies on the chosen frag.
    for (const TFishkaFrag& on : t->Frags) {
      const int32_t first = beside - on.FragOffset;
      TIntegers frags;
      for (const TFishkaFrag& e : t->Frags) {
        const int32_t frag = first + e.FragOffset;
        // Each covered frag must pass the shadow limits and match the kind the type expects at
        // that position.
        if (!ShadowFragAllowed(level, frag) || FragKindOf(frag) != e.Kind) break;
        frags.push_back(frag);
      }
      if (frags.size() == t->Frags.size()) {
        placement = std::move(frags);
        return true;
      }
    }
  }
  return false;
}

void ArrivePendingShadows(TPlaySession& s, int32_t now) {
  std::vector<TPendingShadow>& pending = s.Extra.PendingShadows;
  // A level already won gets no new triangles.
  if (s.Play.CompleteAt != 0) {
    pending.clear();
    return;
  }
  // `i` advances only when nothing is erased, because an erase moves the next entry into slot `i`.
  for (size_t i = 0; i < pending.size();) {
    if (now < pending[i].At) {
      ++i;
      continue;
    }
    // The placement is moved out before `erase` destroys the entry.
    const TIntegers placement = std::move(pending[i].Placement);
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    // The set is rebuilt for each arrival, because `AddShadowZone` grows `Frags`. A later pending
    // piece overlapping an earlier arrival is then dropped.
    const TFragSet level(s.Level.Frags);
    if (std::all_of(placement.begin(), placement.end(), [&](int32_t f) { return ShadowFragAllowed(level, f); }))
      AddShadowZone(s, placement);
  }
}

}  // namespace zv
