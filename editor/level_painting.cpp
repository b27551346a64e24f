// Painting a Classic level frag by frag.
#include "editor/level_painting.h"

#include <algorithm>
#include <vector>

#include "game/geometry/frag_numbers.h"

namespace zv {

namespace {

// Frags and regions as pairs, sorted by frag; the level's lists written back from them.
struct TPaintedFrag {
  int32_t Frag;
  int32_t Region;
};

// A frag with no matching FragZones entry is paired with region 0.
std::vector<TPaintedFrag> PaintedFrags(const TLevel& level) {
  std::vector<TPaintedFrag> out;
  out.reserve(level.Frags.size());
  for (size_t i = 0; i < level.Frags.size(); ++i)
    out.push_back({level.Frags[i], i < level.FragZones.size() ? level.FragZones[i] : 0});
  return out;
}

void StorePainted(TLevel& level, std::vector<TPaintedFrag> frags) {
  // The stable sort keeps the earlier of two equal frags first, and unique keeps that one.
  // Example: (5,1),(3,0),(5,2) becomes (3,0),(5,1). Afterwards Frags is sorted and every derived
  // list matches it, with every owner reset to -1.
  std::stable_sort(frags.begin(), frags.end(),
                   [](const TPaintedFrag& a, const TPaintedFrag& b) { return a.Frag < b.Frag; });
  // A frag is in the level once: the first of two that met keeps its region.
  frags.erase(std::unique(frags.begin(), frags.end(),
                          [](const TPaintedFrag& a, const TPaintedFrag& b) { return a.Frag == b.Frag; }),
              frags.end());
  level.Frags.clear();
  level.FragZones.clear();
  for (const TPaintedFrag& p : frags) {
    level.Frags.push_back(p.Frag);
    level.FragZones.push_back(p.Region);
  }
  level.FragZonesCopy = level.FragZones;
  level.FragOwner.assign(level.Frags.size(), -1);
  level.FragsInLevel = static_cast<int32_t>(level.Frags.size());
}

}  // namespace

TFitResult BrushFit(const TGeometry& g, const TLevel& level, int32_t type, TPoint corner) {
  if (type < 0 || static_cast<size_t>(type) >= g.FishkaTypes.size()) return {};
  // The brush may only fit over frags the level does not have yet.
  const TFragSet present(level.Frags);
  return MatchFishkaFrags(g, g.FishkaTypes[static_cast<size_t>(type)], corner,
                          [&](int32_t f) { return !present.Has(f); });
}

int32_t AddFragsToLevel(TLevel& level, const TIntegers& frags, int32_t region) {
  std::vector<TPaintedFrag> painted = PaintedFrags(level);
  TFragSet present(level.Frags);
  int32_t added = 0;
  for (int32_t f : frags) {
    // Frags off the board are skipped. So are repeats, including repeats within frags itself,
    // because each added frag joins present at once.
    if (!IsBoardFrag(f) || present.Has(f)) continue;
    present.Add(f);
    painted.push_back({f, region});
    ++added;
  }
  // When nothing was added the level's lists are left untouched.
  if (added > 0) StorePainted(level, std::move(painted));
  return added;
}

// A flood fill: starting at the clicked frag, neighbours that share its old region take the new
// one. It returns false when the frag is not painted in the level or already has that region.
bool PaintConnectedRegion(TLevel& level, int32_t frag, int32_t region) {
  const int32_t start = LevelFragIndex(level, frag);
  if (start < 0 || static_cast<size_t>(start) >= level.FragZones.size()) return false;
  const int32_t from = level.FragZones[static_cast<size_t>(start)];
  if (from == region) return false;
  // indexOf maps a frag number to its position in level.Frags, or -1 when the frag is not painted.
  std::vector<int32_t> indexOf(kFragCount, -1);
  for (size_t i = 0; i < level.Frags.size(); ++i)
    if (IsBoardFrag(level.Frags[i])) indexOf[static_cast<size_t>(level.Frags[i])] = static_cast<int32_t>(i);
  std::vector<int32_t> toRecolour{frag};
  // Each frag is recoloured before it is pushed. Its region then no longer equals from, so no frag
  // is pushed twice.
  level.FragZones[static_cast<size_t>(start)] = region;
  while (!toRecolour.empty()) {
    const int32_t f = toRecolour.back();
    toRecolour.pop_back();
    for (int32_t n : FragNeighbours(f)) {
      if (n < 0) continue;
      const int32_t i = indexOf[static_cast<size_t>(n)];
      if (i < 0 || level.FragZones[static_cast<size_t>(i)] != from) continue;
      level.FragZones[static_cast<size_t>(i)] = region;
      toRecolour.push_back(n);
    }
  }
  level.FragZonesCopy = level.FragZones;
  return true;
}

// An empty list leaves Frags, the zone lists and owners empty, and FragsInLevel at 0.
void ClearPaintedLevel(TLevel& level) { StorePainted(level, {}); }

void FlattenRegions(TLevel& level) {
  // Only the regions change. The painted frags stay.
  std::fill(level.FragZones.begin(), level.FragZones.end(), 0);
  level.FragZonesCopy = level.FragZones;
}

void ShiftPaintedLevel(TLevel& level, int32_t delta) {
  std::vector<TPaintedFrag> painted = PaintedFrags(level);
  for (TPaintedFrag& p : painted)
    p.Frag = ((p.Frag + delta + kEditorBoardFrags) % kEditorBoardFrags + kEditorBoardFrags) % kEditorBoardFrags;
  StorePainted(level, std::move(painted));
}

int32_t NextZoneNumber(const TLevel& level) {
  const auto highest = std::max_element(level.FragZones.begin(), level.FragZones.end());
  // Example: zones {0,2,1} give 3. A level with no frags gives 0.
  return highest == level.FragZones.end() ? 0 : *highest + 1;
}

void StartStackerZone(TLevel& level, int32_t zone, int32_t region) {
  if (zone < 0) return;
  if (level.Zons.size() <= static_cast<size_t>(zone)) level.Zons.resize(static_cast<size_t>(zone) + 1);
  level.Zons[static_cast<size_t>(zone)] = TZon{};
  // FragImage is the region plus one: region 0 gives image 1.
  level.Zons[static_cast<size_t>(zone)].FragImage = region + 1;
}

void AnchorStackerZones(TLevel& level) {
  // A zone in Zons that no frag names ends with empty Frags and BottomFrags and a FragsCount of 0.
  // Its anchor keeps its old values.
  std::vector<bool> anchored(level.Zons.size(), false);
  for (TZon& zon : level.Zons) {
    zon.Frags.clear();
    zon.BottomFrags.clear();
  }
  // Frags are sorted: the first frag met of a zone is its smallest.
  for (size_t i = 0; i < level.Frags.size() && i < level.FragZones.size(); ++i) {
    // A negative zone converts to a huge size_t, and the bound check skips it.
    const auto z = static_cast<size_t>(level.FragZones[i]);
    if (z >= level.Zons.size() || anchored[z]) continue;
    anchored[z] = true;
    TZon& zon = level.Zons[z];
    zon.FFrag = level.Frags[i];
    zon.X = FragColumn(zon.FFrag) * kCellSize;
    zon.Y = FragRow(zon.FFrag) * kCellSize;
  }
  // The zone's frags relative to its anchor, as the column is drawn and played.
  for (size_t i = 0; i < level.Frags.size() && i < level.FragZones.size(); ++i) {
    const auto z = static_cast<size_t>(level.FragZones[i]);
    if (z < level.Zons.size()) level.Zons[z].Frags.push_back(level.Frags[i] - level.Zons[z].FFrag + FragKindOf(level.Zons[z].FFrag));
  }
  for (TZon& zon : level.Zons) {
    zon.FragsCount = static_cast<int32_t>(zon.Frags.size());
    // A frag is a bottom frag when its zone has no frag one row below it (r + kFragsPerRow).
    for (int32_t r : zon.Frags)
      if (std::find(zon.Frags.begin(), zon.Frags.end(), r + kFragsPerRow) == zon.Frags.end()) zon.BottomFrags.push_back(r);
  }
}

}  // namespace zv
