// Capturing a level in progress into the player record and rebuilding it from there.
#include "game/progression/saved_level_play.h"

#include <algorithm>
#include <map>

#include "core/lists.h"
#include "game/geometry/frag_numbers.h"
#include "game/play/board/zones.h"

namespace zv {

namespace {

// A Stacker level saves whole zones; any other level mode takes the shadow-frag path.
bool IsStackerLevel(const TPlaySession& s) { return s.Game.LevelMode == kModeStacker; }

// Frags and FragOwner are parallel arrays, and only their common length is read. The result holds
// frag numbers, not indices.
TIntegers FragsCoveredBy(const TLevel& level, int32_t piece) {
  TIntegers frags;
  const size_t n = std::min(level.Frags.size(), level.FragOwner.size());
  for (size_t i = 0; i < n; ++i)
    if (level.FragOwner[i] == piece) frags.push_back(level.Frags[i]);
  return frags;
}

// Frags of the list split into groups joined by shared edges, in the list's order.
std::vector<TIntegers> ConnectedGroups(const TIntegers& frags) {
  // A flood fill: each frag not yet taken starts a group, and every member added is checked
  // against all untaken frags, so each group is a whole connected set. For frags A, B and C where
  // only A and C touch, the groups are {A, C} and {B}.
  std::vector<TIntegers> groups;
  std::vector<bool> taken(frags.size(), false);
  for (size_t start = 0; start < frags.size(); ++start) {
    if (taken[start]) continue;
    TIntegers group{frags[start]};
    taken[start] = true;
    for (size_t g = 0; g < group.size(); ++g)
      for (size_t i = 0; i < frags.size(); ++i)
        if (!taken[i] && AreFragNeighbours(group[g], frags[i])) {
          taken[i] = true;
          group.push_back(frags[i]);
        }
    groups.push_back(std::move(group));
  }
  return groups;
}

void RestoreShadowFrags(TLevel& level, const TIntegers& saved) {
  // Only board frags that are not already in the level are kept, each once.
  TIntegers fresh;
  for (int32_t f : saved)
    if (IsBoardFrag(f) && LevelFragIndex(level, f) < 0 && !ContainsInteger(f, fresh))
      fresh.push_back(f);
  // New zones are numbered after the highest existing zone. With FragZones {0, 0, 1}, the groups
  // get 2, 3 and so on; with no zones at all, numbering starts at 0. An owner of -1 marks a free
  // frag.
  int32_t zone = -1;
  for (int32_t z : level.FragZones) zone = std::max(zone, z);
  for (const TIntegers& group : ConnectedGroups(fresh)) {
    ++zone;
    for (int32_t f : group) {
      level.Frags.push_back(f);
      level.FragZones.push_back(zone);
      level.FragZonesCopy.push_back(zone);
      level.FragOwner.push_back(-1);
    }
  }
}

void RestoreStackerZones(TLevel& level, const std::vector<TSavedZon>& saved) {
  // Creature zones are set aside and appended at the end, so board zones take numbers 0 and up in
  // saved order, matching the numbers written to FragZones.
  std::vector<TZon> creature;
  for (const TZon& z : level.Zons)
    if (z.IsCreature) creature.push_back(z);
  level.Zons.clear();
  level.Frags.clear();
  level.FragZones.clear();
  level.FragZonesCopy.clear();
  std::vector<bool> used(kFragCount, false);
  for (const TSavedZon& sz : saved) {
    if (!IsBoardFrag(sz.FFrag)) continue;
    TZon zon;
    zon.X = sz.X;
    zon.Y = sz.Y;
    zon.FFrag = sz.FFrag;
    zon.FragImage = sz.FragImage;
    const int32_t number = static_cast<int32_t>(level.Zons.size());
    for (int32_t rel : sz.Frags) {
      // Saved frags are stored relative to the zone's first frag: absolute = rel + FFrag -
      // FragKindOf(FFrag). Frags out of range, or already claimed by an earlier zone, are skipped,
      // so no frag lands in two zones.
      const int64_t f = static_cast<int64_t>(rel) + sz.FFrag - FragKindOf(sz.FFrag);
      if (f < 0 || f >= kFragCount || used[static_cast<size_t>(f)]) continue;
      used[static_cast<size_t>(f)] = true;
      zon.Frags.push_back(rel);
      level.Frags.push_back(static_cast<int32_t>(f));
      level.FragZones.push_back(number);
    }
    // A zone with no frag left is dropped, and its number goes to the next zone because numbers
    // come from Zons.size().
    if (zon.Frags.empty()) continue;
    zon.FragsCount = static_cast<int32_t>(zon.Frags.size());
    for (int32_t rel : zon.Frags)
      if (!ContainsInteger(rel + kFragsPerRow, zon.Frags)) zon.BottomFrags.push_back(rel);
    level.Zons.push_back(std::move(zon));
  }
  level.FragZonesCopy = level.FragZones;
  SortIntegers(level.Frags, true, level.FragZones, true);
  // Every restored frag starts free, and FragsInLevel counts them all.
  level.FragOwner.assign(level.Frags.size(), -1);
  level.FragsInLevel = static_cast<int32_t>(level.Frags.size());
  for (TZon& z : creature) level.Zons.push_back(std::move(z));
}

}  // namespace

// In Stacker, resting zones that are neither creature zones nor complete are kept. In Classic, the
// frags from FragsInLevel onward are kept: with FragsInLevel 40 and 46 frags, the last 6 are
// saved, along with the indices of complete zones. Only pieces on the board are saved, each with
// the frags it covers.
TSavedLevel CaptureSavedLevel(const TPlaySession& s, const std::string& levelFile) {
  const TLevel& level = s.Level;
  TSavedLevel saved;
  saved.Present = true;
  saved.LevelFile = levelFile;
  if (IsStackerLevel(s)) {
    for (size_t z = 0; z < level.Zons.size(); ++z) {
      const TZon& zon = level.Zons[z];
      if (zon.IsCreature || zon.State != kZonResting) continue;
      if (z < level.ZonesStatus.size() && level.ZonesStatus[z].Complete) continue;
      saved.Zones.push_back({zon.X, zon.Y, zon.FFrag, zon.FragImage, zon.Frags});
    }
  } else {
    const size_t first = static_cast<size_t>(std::clamp<int32_t>(
        level.FragsInLevel, 0, static_cast<int32_t>(level.Frags.size())));
    saved.FragsShadow.assign(level.Frags.begin() + static_cast<std::ptrdiff_t>(first),
                             level.Frags.end());
    for (size_t z = 0; z < level.ZonesStatus.size(); ++z)
      if (level.ZonesStatus[z].Complete) saved.CompleteZones.push_back(static_cast<int32_t>(z));
  }
  for (size_t i = 0; i < s.Play.Fishkas.size(); ++i) {
    const TFishka& f = s.Play.Fishkas[i];
    if (f.State != kFishkaOnBoard) continue;
    saved.Fishkas.push_back({f.FishkaType, f.X, f.Y, FragsCoveredBy(level, static_cast<int32_t>(i))});
  }
  return saved;
}

void RestoreSavedBoard(TPlaySession& s, const TSavedLevel& saved) {
  if (!saved.Present) return;
  TLevel& level = s.Level;
  // Owners are reset to all free when their count does not match Frags, before any frags are
  // added.
  if (level.FragOwner.size() != level.Frags.size()) level.FragOwner.assign(level.Frags.size(), -1);
  if (IsStackerLevel(s))
    RestoreStackerZones(level, saved.Zones);
  else
    RestoreShadowFrags(level, saved.FragsShadow);
}

// A saved piece comes back only when its type exists and every frag it covered is in the level,
// free, and listed once; otherwise it is skipped whole. Its new index is the piece count before
// the push, and that index becomes the owner of its frags. The result is the number of pieces
// restored.
int32_t RestoreSavedPieces(TPlaySession& s, const TSavedLevel& saved) {
  if (!saved.Present) return 0;
  TLevel& level = s.Level;
  int32_t restored = 0;
  for (const TSavedFishka& sf : saved.Fishkas) {
    const TFishkaType* type = FishkaTypeAt(s, sf.Type);
    if (!type || sf.FragsBusy.empty()) continue;
    std::vector<size_t> at;
    bool ok = true;
    for (int32_t frag : sf.FragsBusy) {
      const int32_t i = IsBoardFrag(frag) ? LevelFragIndex(level, frag) : -1;
      if (i < 0 || static_cast<size_t>(i) >= level.FragOwner.size() || level.FragOwner[i] != -1 ||
          std::find(at.begin(), at.end(), static_cast<size_t>(i)) != at.end()) {
        ok = false;
        break;
      }
      at.push_back(static_cast<size_t>(i));
    }
    if (!ok) continue;
    const int32_t index = static_cast<int32_t>(s.Play.Fishkas.size());
    TFishka f;
    f.FishkaType = sf.Type;
    f.State = kFishkaOnBoard;
    f.ArriveAction = kArriveOnBoard;
    f.X = sf.X;
    f.Y = sf.Y;
    f.PosX = f.TargetX = sf.X;
    f.PosY = f.TargetY = sf.Y;
    f.Scored = 1;  // its put-down was paid before the save
    SizeFishkaToPicture(s, f);
    s.Play.Fishkas.push_back(f);
    for (size_t i : at) level.FragOwner[i] = index;
    ++restored;
  }
  // A zone the pieces cover completely was complete and paid when the game was saved.
  if (!IsStackerLevel(s)) {
    // Each zone starts as full, and the flag is ANDed with each of its frags' ownership. A zone
    // with owners {0, -1} stays not complete.
    std::map<int32_t, bool> covered;
    const size_t n = std::min({level.Frags.size(), level.FragZones.size(), level.FragOwner.size()});
    for (size_t i = 0; i < n; ++i) {
      auto [it, added] = covered.try_emplace(level.FragZones[i], true);
      it->second = it->second && level.FragOwner[i] >= 0;
    }
    for (const auto& [zone, full] : covered) {
      if (!full || zone < 0 || static_cast<size_t>(zone) >= level.ZonesStatus.size()) continue;
      TZonStatus& st = level.ZonesStatus[static_cast<size_t>(zone)];
      st.Complete = st.Rewarded = 1;
      st.FreeCount = 0;
    }
  }
  // Zone statuses are worked out again only after the pieces and the completed zones are in place.
  DefZonsStatus(s);
  return restored;
}

}  // namespace zv
