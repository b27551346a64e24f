// The fit test and the placement search.
#include "game/play/board/fit_test.h"

#include "game/geometry/board_transform.h"

namespace zv {

namespace fit_detail {

namespace {
// A rounded distance of at most 17: the squared distance is below 17.5².
constexpr int64_t kSnapSquare = 306;

// Both coordinates are widened to 64 bits before subtracting, so the squares cannot overflow. A
// worked case: offsets of 12 and 12 give 288, which is near; offsets of 13 and 12 give 313, which
// is not.
bool Near(TPoint a, TOnePoint b) {
  const int64_t dx = static_cast<int64_t>(a.X) - b.X;
  const int64_t dy = static_cast<int64_t>(a.Y) - b.Y;
  return dx * dx + dy * dy <= kSnapSquare;
}
}  // namespace

// Callers must pass a frag below `g.Frags.size()`, because it is indexed without a check. The
// result is false when the frag's kind is missing from `FragTypes`, when its corner count differs
// from the polygon's size or exceeds `kMaxFragCorners`, or when a corner index is out of range.
// Corners are compared pairwise in order, so the same shape listed from a different starting
// corner does not match.
bool CornersNear(const TGeometry& g, int32_t frag, const TPoints& polygon) {
  const TFrag& f = g.Frags[frag];
  if (f.Kind >= g.FragTypes.size()) return false;
  const int corners = g.FragTypes[f.Kind].CornerCount;
  if (corners != static_cast<int>(polygon.size()) || corners > kMaxFragCorners) return false;
  for (int i = 0; i < corners; ++i) {
    if (f.Corners[i] >= g.Points.size()) return false;
    if (!Near(polygon[i], g.Points[f.Corners[i]])) return false;
  }
  return true;
}

}  // namespace fit_detail

// The piece's screen X and Y go through the level's scroll offsets to give its corner in board
// pixels. Only frags that belong to this level and have no owner can be accepted.
TFitResult FishkaAtLevel(TPlaySession& s, const TFishka& piece) {
  TFitResult result;
  GuardPlay(s, "FishkaAtLevel", [&] {
    const TFishkaType* type = FishkaTypeAt(s, piece.FishkaType);
    if (!type) return;
    const TPoint corner =
        ScreenToBoard({piece.X, piece.Y}, {s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY});
    // A frag-number index of the level makes each lookup constant.
    std::vector<int32_t> at(kFragCount, -1);
    // If a frag number appears twice in `Level.Frags`, the later index overwrites the earlier one.
    for (size_t i = 0; i < s.Level.Frags.size(); ++i)
      if (IsBoardFrag(s.Level.Frags[i])) at[s.Level.Frags[i]] = static_cast<int32_t>(i);
    // A frag outside the level keeps -1 in `at` and is rejected, as is any frag whose owner slot
    // is out of range or not -1.
    result = MatchFishkaFrags(s.Geometry, *type, corner, [&](int32_t frag) {
      const int32_t i = at[frag];
      return i >= 0 && static_cast<size_t>(i) < s.Level.FragOwner.size() &&
             s.Level.FragOwner[i] == -1;
    });
  });
  return result;
}

// This overload builds a fresh `TFragSet` on every call. A caller that searches the same list
// repeatedly can build the set once and use the other overload.
bool CanPutFishkaOnLocation(TPlaySession& s, const TIntegers& frags, int32_t type,
                            bool stackerTop, TIntegers& placement) {
  return CanPutFishkaOnLocation(s, frags, TFragSet(frags), type, stackerTop, placement);
}

bool CanPutFishkaOnLocation(TPlaySession& s, const TIntegers& frags, const TFragSet& set,
                            int32_t type, bool stackerTop, TIntegers& placement) {
  bool found = false;
  // Placement is cleared first, so a missing type or a failed search returns with it empty.
  placement.clear();
  GuardPlay(s, "CanPutFishkaOnLocation", [&] {
    const TFishkaType* t = FishkaTypeAt(s, type);
    if (!t || t->Frags.empty()) return;
    // The visibility limit applies only in Stacker play and only when the caller asks for it.
    const bool checkTop = stackerTop && IsStackerPlay(s);
    const int32_t tableSize = static_cast<int32_t>(s.Geometry.Frags.size());
    auto visible = [&](int32_t frag) {
      if (!checkTop) return true;
      TPoint anchor;
      // A frag counts as visible when its anchor, shifted by the level's scroll, is at or below
      // the board's top edge. A frag without an anchor fails whenever the limit applies.
      return FragAnchor(s.Geometry, frag, anchor) && anchor.Y + s.Level.CurrentY >= 0;
    };
    // `i-- > 0` walks an unsigned index from the last entry down to 0 without wrapping. A worked
    // case, if the kinds match: frags {10, 11, 12} and offsets {0, 1}. From 12, frag 13 is not in
    // the set; from 11, frag 12 is, so placement becomes {11, 12}.
    for (size_t i = frags.size(); i-- > 0;) {
      const int32_t f = frags[i];
      if (f < 0 || f >= tableSize || !IsBoardFrag(f)) continue;
      if (FragKindOf(f) != t->Frags[0].Kind) continue;
      bool fits = true;
      for (size_t k = 1; k < t->Frags.size() && fits; ++k) {
        const int32_t other = f + t->Frags[k].FragOffset;
        fits = set.Has(other) && visible(other);
      }
      if (!fits) continue;
      for (const TFishkaFrag& e : t->Frags) placement.push_back(f + e.FragOffset);
      found = true;
      // This leaves only the guarded lambda; `found` is already true.
      return;
    }
  });
  // The list is cleared again in case the guarded body stopped partway after pushing frags.
  if (!found) placement.clear();
  return found;
}

// The result is the inverse of how `MatchFishkaFrags` computes `Position`: the first frag's anchor
// minus that frag's DX and DY. The function returns a default point when either list is empty.
TPoint PlacedFishkaCorner(const TGeometry& g, const TFishkaType& type, const TIntegers& placement) {
  if (placement.empty() || type.Frags.empty()) return {};
  TPoint anchor;
  FragAnchor(g, placement[0], anchor);
  return {anchor.X - type.Frags[0].DX, anchor.Y - type.Frags[0].DY};
}

}  // namespace zv
