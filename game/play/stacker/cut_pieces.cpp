// Cutting a piece that no longer lies on one zone into pieces that each do, and the table of
// piece types that the cutting uses, derived from the piece set.
#include <algorithm>

#include "core/lists.h"
#include "game/play/board/fit_test.h"
#include "game/play/board/placing.h"
#include "game/play/stacker/stacker.h"

namespace zv {

namespace {

constexpr int32_t kTriesPerSize = 100;

bool IsFalling(const TZon& z) { return z.State == kZonFalling || z.State == kZonWaitingToFall; }

// A new piece of the type lying on `placement`, within zone `zone`.
void AddCutPiece(TPlaySession& s, const TCutTable& table, int32_t type, const TIntegers& placement,
                 int32_t zone, uint8_t scored) {
  TFishka f;
  f.FishkaType = type;
  SizeFishkaToPicture(s, f);
  TPoint anchor;
  FragAnchor(s.Geometry, placement.front(), anchor);
  const TPoint fix = static_cast<size_t>(type) < table.Corrections.size()
                         ? table.Corrections[type]
                         : TPoint{};
  f.X = anchor.X + fix.X;
  f.Y = anchor.Y + fix.Y;
  f.PosX = f.TargetX = f.X;
  f.PosY = f.TargetY = f.Y;
  f.Scored = scored;
  f.ArriveAction = kArriveOnBoard;
  f.State = IsBonusLevelPlay(s) ? kFishkaOnFallingBonusZon : kFishkaOnBoard;
  TZon* z = zone >= 0 && static_cast<size_t>(zone) < s.Level.Zons.size() ? &s.Level.Zons[zone]
                                                                          : nullptr;
  const int32_t index = static_cast<int32_t>(s.Play.Fishkas.size());
  if (z && IsFalling(*z) && !IsBonusLevelPlay(s)) {
    // It rides its zone down to where its frags already are.
    f.State = kFishkaFallingWithZon;
    f.FallTargetY = f.Y;
    f.FallFromY = f.Y;
    f.FallStart = z->FallStart;
    f.PosY = f.FallTargetY - (z->FallY - z->Y);
    f.Y = static_cast<int32_t>(f.PosY);
    z->Riders.push_back(index);
  }
  s.Play.Fishkas.push_back(f);
  for (int32_t frag : placement) {
    const int32_t i = LevelFragIndex(s.Level, frag);
    if (i >= 0 && static_cast<size_t>(i) < s.Level.FragOwner.size()) s.Level.FragOwner[i] = index;
  }
}

// Fills the frags with new pieces: the first-try type, then random types of each size, then
// a single triangle for every frag left.
void Refill(TPlaySession& s, const TCutTable& table, TIntegers frags, int32_t zone,
            uint8_t scored) {
  TIntegers placement;
  auto place = [&](int32_t type) {
    if (!CanPutFishkaOnLocation(s, frags, type, false, placement)) return false;
    AddCutPiece(s, table, type, placement, zone, scored);
    for (int32_t f : placement) {
      const int32_t i = IndexOfInteger(frags, f);
      if (i >= 0) DeleteIntegerAt(i, frags);
    }
    return true;
  };
  if (table.FirstTry >= 0)
    while (!frags.empty() && place(table.FirstTry)) {
    }
  for (size_t k = 0; k < table.Sizes.size(); ++k) {
    const std::vector<int32_t>& types = table.TypesBySize[k];
    if (types.empty()) continue;
    for (int32_t t = 0; t < kTriesPerSize; ++t) {
      if (static_cast<int32_t>(frags.size()) < table.Sizes[k]) break;
      place(types[static_cast<size_t>(s.Random.NextInt(static_cast<int32_t>(types.size())))]);
    }
  }
  for (int32_t f : TIntegers(frags)) {
    const int32_t tri = table.Tri[FragKindOf(f)];
    if (tri >= 0) AddCutPiece(s, table, tri, {f}, zone, scored);
  }
}

}  // namespace

TCutTable BuildCutTable(const TFishkaTypes& types) {
  TCutTable table;
  table.FirstTry = FishkaTypeByName(types, "Sqr1");
  table.Sizes = {6, 4, 2};
  table.TypesBySize.resize(table.Sizes.size());
  for (size_t t = 0; t < types.size(); ++t)
    for (size_t k = 0; k < table.Sizes.size(); ++k)
      if (types[t].FragsCount == table.Sizes[k])
        table.TypesBySize[k].push_back(static_cast<int32_t>(t));
  for (int32_t kind = 0; kind < kFragsPerCell; ++kind) {
    const int32_t tri = FishkaTypeByName(types, "Tri" + std::to_string(kind + 1));
    // Only a one-frag type of the right kind can take a single frag.
    if (tri >= 0 && types[tri].Frags.size() == 1 && types[tri].Frags[0].Kind == kind)
      table.Tri[kind] = tri;
  }
  for (const TFishkaType& t : types)
    table.Corrections.push_back(t.Frags.empty() ? TPoint{}
                                                : TPoint{-t.Frags[0].DX, -t.Frags[0].DY});
  return table;
}

void PicesFishka(TPlaySession& s, int32_t piece, int32_t zone) {
  GuardPlay(s, "PicesFishka", [&] {
    const TFishka* f = FishkaAt(s, piece);
    if (!f) return;
    const TFishkaType* type = FishkaTypeAt(s, f->FishkaType);
    const int32_t pieceFrags = type ? type->FragsCount : 0;
    const uint8_t scored = f->Scored;
    TLevel& level = s.Level;
    TCutTable table;  // built when a cut is needed
    const size_t n = std::min({level.Frags.size(), level.FragZones.size(), level.FragOwner.size()});
    for (size_t zi = 0; zi < level.ZonesStatus.size(); ++zi) {
      const int32_t other = static_cast<int32_t>(zi);
      if (other == zone || level.ZonesStatus[zi].Complete) continue;
      TIntegers collected;
      for (size_t i = 0; i < n; ++i)
        if (level.FragOwner[i] == piece && level.FragZones[i] == other)
          collected.push_back(level.Frags[i]);
      if (static_cast<int32_t>(collected.size()) == pieceFrags) return;
      if (collected.empty()) continue;
      if (table.Corrections.empty()) table = BuildCutTable(s.Geometry.FishkaTypes);
      Refill(s, table, collected, other, scored);
    }
    DelFishka(s, piece);
  });
}

}  // namespace zv
