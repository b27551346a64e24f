// Whether a piece fits: the snapping fit test of a piece hanging over the board
// (FishkaAtLevel), the same matching against a falling zone, and the placement search of a
// piece type within a set of frags (CanPutFishkaOnLocation).
#pragma once

#include <bitset>
#include <cstdint>

#include "core/lists.h"
#include "game/geometry/frag_numbers.h"
#include "game/play/session/play_session.h"

namespace zv {

// A set of board frag numbers with constant-time membership.
class TFragSet {
public:
  TFragSet() = default;
  explicit TFragSet(const TIntegers& frags) { Add(frags); }
  void Add(int32_t frag) {
    if (IsBoardFrag(frag)) bits_.set(static_cast<size_t>(frag));
  }
  void Add(const TIntegers& frags) {
    for (int32_t f : frags) Add(f);
  }
  void Remove(int32_t frag) {
    if (IsBoardFrag(frag)) bits_.reset(static_cast<size_t>(frag));
  }
  bool Has(int32_t frag) const { return IsBoardFrag(frag) && bits_.test(static_cast<size_t>(frag)); }

private:
  std::bitset<kFragCount> bits_;
};

// Snapping tolerance: a piece's corner may lie this far (rounded distance) from the board's.
inline constexpr int32_t kSnapDistance = 17;

// Result of matching a piece's frags to board frags.
struct TFitResult {
  bool Fits = false;
  TIntegers Placement;  // the board frag under each of the piece's frags, in order
  TPoint Position;      // snapped top-left corner of the piece, board pixels
};

// Matches each frag of a piece type whose top-left corner lies at `corner` (board pixels)
// to the first board frag of the same kind (in frag-number order) whose corners lie within
// 17 pixels of the piece frag's corners in order. `free` decides whether a matched frag may
// take the piece. Fits when every frag matched a frag that `free` accepts.
template <class FreeTest>
TFitResult MatchFishkaFrags(const TGeometry& g, const TFishkaType& type, TPoint corner,
                            FreeTest&& free);

// FishkaAtLevel: whether the piece fits the level where it hangs (its X, Y on the screen).
// A matched frag must be a level frag with no piece on it. Errors log "Error FishkaAtLevel"
// and report no fit.
TFitResult FishkaAtLevel(TPlaySession& s, const TFishka& piece);

// CanPutFishkaOnLocation: the first frag f of `frags`, from the last to the first, of the
// type's first frag's kind, such that f + each further frag's offset is in `frags` (and, in
// Stacker play with stackerTop, lies at or below the board's visible top). Placement gets the
// frags the type would cover. Errors log "Error CanPutFishkaOnLocation" and report false.
bool CanPutFishkaOnLocation(TPlaySession& s, const TIntegers& frags, int32_t type,
                            bool stackerTop, TIntegers& placement);
// The same on a prepared set (the list still gives the order of the search).
bool CanPutFishkaOnLocation(TPlaySession& s, const TIntegers& frags, const TFragSet& set,
                            int32_t type, bool stackerTop, TIntegers& placement);

// The top-left corner (board pixels) of a piece of the type lying on `placement`: the
// first frag's drawing anchor minus the type's offset of that frag.
TPoint PlacedFishkaCorner(const TGeometry& g, const TFishkaType& type, const TIntegers& placement);

// ---------------------------------------------------------------------------------------

namespace fit_detail {
bool CornersNear(const TGeometry& g, int32_t frag, const TPoints& polygon);
}

template <class FreeTest>
TFitResult MatchFishkaFrags(const TGeometry& g, const TFishkaType& type, TPoint corner,
                            FreeTest&& free) {
  TFitResult r;
  if (type.Frags.empty()) return r;
  const int32_t fragCount = static_cast<int32_t>(g.Frags.size());
  for (size_t k = 0; k < type.Frags.size(); ++k) {
    const TFishkaFrag& e = type.Frags[k];
    TPoints polygon;
    for (int c = 0; c < e.CornerCount && c < kMaxFishkaFragCorners; ++c)
      polygon.push_back({e.Corners[c].X + corner.X, e.Corners[c].Y + corner.Y});
    if (polygon.empty()) return r;
    int32_t matched = -1;
    for (int32_t n = FragKindOf(e.Kind); n < fragCount && n < kFragCount; n += kFragsPerCell) {
      if (fit_detail::CornersNear(g, n, polygon)) {
        matched = n;
        break;
      }
    }
    if (matched < 0 || FragKindOf(matched) != e.Kind || !free(matched)) return r;
    r.Placement.push_back(matched);
    if (k == 0) {
      TPoint anchor;
      FragAnchor(g, matched, anchor);
      r.Position = {anchor.X - e.DX, anchor.Y - e.DY};
    }
  }
  r.Fits = true;
  return r;
}

}  // namespace zv
