// Zone statuses, the zone check with its rewards and sounds, and score and gold.
#include "game/play/board/zones.h"

#include <algorithm>

#include "core/kel_exception.h"
#include "core/lists.h"
#include "game/geometry/board_transform.h"
#include "game/levels/level_files.h"
#include "game/play/board/free_regions.h"
#include "game/play/bonuses/bonus_payout.h"
#include "game/play/stacker/stacker.h"

namespace zv {

namespace {

// Zone numbers outside 0 to `kMaxZoneNumber` are ignored when sizing and filling the statuses.
bool ZoneNumberOk(int32_t zone) { return zone >= 0 && zone <= kMaxZoneNumber; }

// Step 1: free frags of every zone not yet complete.
void CountFreeFrags(TPlaySession& s) {
  // A zone already complete keeps its status until it is reset elsewhere, as `TakeBack` does.
  // `LastFree` changes only while a zone has a free frag. A worked case: zone 2 has free frags at
  // indices 4 and 7, and index 7 holds frag 30, giving `FreeCount` 2 and `LastFree` 30. Once both
  // frags are filled, `FreeCount` is 0, `Complete` is 1 and `LastFree` is still 30.
  TLevel& level = s.Level;
  std::vector<int32_t> free(level.ZonesStatus.size(), 0);
  std::vector<int32_t> lastFree(level.ZonesStatus.size(), -1);
  const size_t n = std::min({level.Frags.size(), level.FragZones.size(), level.FragOwner.size()});
  for (size_t i = 0; i < n; ++i) {
    const int32_t zone = level.FragZones[i];
    // Zone numbers outside the statuses and frags with an owner are skipped.
    if (zone < 0 || static_cast<size_t>(zone) >= free.size() || level.FragOwner[i] != -1) continue;
    ++free[zone];
    lastFree[zone] = level.Frags[i];
  }
  for (size_t z = 0; z < level.ZonesStatus.size(); ++z) {
    TZonStatus& st = level.ZonesStatus[z];
    if (st.Complete) continue;
    st.FreeCount = free[z];
    if (lastFree[z] >= 0) st.LastFree = lastFree[z];
    st.Complete = st.FreeCount == 0 ? 1 : 0;
  }
}

TPoint FragScreenCentre(const TPlaySession& s, int32_t frag) {
  return BoardToScreen(FragCentre(frag), {s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY});
}

void EndHeldSparkle(TPlaySession& s) {
  // The effect name matches the one `PutFishkaOnLevel` starts with the held index.
  if (s.Play.Held >= 0) s.Host.EndEffect("SparkleFishka" + std::to_string(s.Play.Held));
}

// Step 2, Classic: rewards for zones completed since the last check.
int32_t RewardCompletedZones(TPlaySession& s) {
  // Each completed zone is handled once, through `Rewarded`. A zone with no frags, like the
  // complete creature zone `CreateZons` may add, is marked but not counted.
  int32_t completedNow = 0;
  for (size_t z = 0; z < s.Level.ZonesStatus.size(); ++z) {
    TZonStatus& st = s.Level.ZonesStatus[z];
    if (!st.Complete || st.Rewarded) continue;
    if (st.FragsCount > 0) {
      ++completedNow;
      EndHeldSparkle(s);
    }
    st.Rewarded = 1;
    const TIntegers pieces = PiecesOnZone(s, static_cast<int32_t>(z));
    for (int32_t p : pieces) {
      const TFishka& f = s.Play.Fishkas[p];
      const TFishkaType* type = FishkaTypeAt(s, f.FishkaType);
      const TPoint c = FishkaScreenCentre(s, f);
      s.Host.StartEffect({"", "efSparkleZone.xml", c.X, c.Y,
                          type ? (f.Shadow ? type->ShadowPicture : type->Picture) : "",
                          s.Random.NextInt(100)});
    }
    if (pieces.empty()) continue;
    // The bonus shows at the zone's last free frag, or at its last frag, or at the mouse when
    // neither is a board frag.
    int32_t at = st.LastFree;
    if (!IsBoardFrag(at) && !st.Frags.empty()) at = st.Frags.back();
    PayZonesBonus(s, IsBoardFrag(at) ? FragScreenCentre(s, at) : s.Extra.Mouse);
  }
  return completedNow;
}

void PlayCompletionSound(TPlaySession& s, int32_t count) {
  if (count <= 0) return;
  const std::string base = IsStackerPlay(s) ? "ZonStackerComplete" : "ZonComplete";
  // A count of 1 plays the base sound, 2 appends "2", and 3 or more append "3": 4 zones play
  // "ZonComplete3".
  s.Host.PlaySound(count == 1 ? base : count == 2 ? base + "2" : base + "3");
  EndHeldSparkle(s);
}

void PayMultipleZones(TPlaySession& s, int32_t count) {
  if (count < 2) return;
  const TMuitipleZones& m = s.Game.Bonuses.MuitipleZones;
  // A worked case: `CountZones` {2, 3} and a count of 3 give index 1. Missing score or gold
  // entries pay 0.
  const int32_t i = IndexOfInteger(m.CountZones, count);
  if (i < 0) return;
  const size_t at = static_cast<size_t>(i);
  AddScore(s, at < m.Score.size() ? m.Score[at] : 0, at < m.ExtraGold.size() ? m.ExtraGold[at] : 0);
  if (at >= m.Effect.size() || m.Effect[at].empty()) return;
  // One effect less than the number of zones, each scattered around the mouse by `NextInt(20) -
  // 10` on each axis.
  for (int32_t k = 0; k < count - 1; ++k) {
    const int32_t dx = s.Random.NextInt(20) - 10;
    const int32_t dy = s.Random.NextInt(20) - 10;
    s.Host.StartEffect({"", m.Effect[at], s.Extra.Mouse.X + dx, s.Extra.Mouse.Y + dy, "", 0});
  }
}

void EndAllPieceSparkles(TPlaySession& s) {
  for (size_t i = 0; i < s.Play.Fishkas.size(); ++i)
    s.Host.EndEffect("SparkleFishka" + std::to_string(i));
}

}  // namespace

// Owner indices appear once each and are sorted ascending. Owners outside `Fishkas` are skipped.
TIntegers PiecesOnZone(const TPlaySession& s, int32_t zone) {
  TIntegers pieces;
  const TLevel& level = s.Level;
  const size_t n = std::min({level.Frags.size(), level.FragZones.size(), level.FragOwner.size()});
  for (size_t i = 0; i < n; ++i) {
    const int32_t owner = level.FragOwner[i];
    if (level.FragZones[i] != zone || owner < 0 ||
        static_cast<size_t>(owner) >= s.Play.Fishkas.size())
      continue;
    if (!ContainsInteger(owner, pieces)) pieces.push_back(owner);
  }
  std::sort(pieces.begin(), pieces.end());
  return pieces;
}

// The statuses are rebuilt from scratch and sized by the largest valid zone number, so unused
// numbers below it get empty statuses. With no valid zone there are none.
void CreateZons(TPlaySession& s) {
  GuardPlay(s, "CreateZons", [&] {
    TLevel& level = s.Level;
    level.ZonesStatus.clear();
    int32_t largest = -1;
    for (int32_t z : level.FragZones)
      if (ZoneNumberOk(z)) largest = std::max(largest, z);
    level.ZonesStatus.resize(static_cast<size_t>(largest + 1));
    // -2 keeps frags outside the level apart from frags whose zone is -1.
    std::vector<int32_t> zoneAt(kFragCount, -2);  // -2: not a level frag
    const size_t n = std::min(level.Frags.size(), level.FragZones.size());
    for (size_t i = 0; i < n; ++i)
      if (IsBoardFrag(level.Frags[i])) zoneAt[level.Frags[i]] = level.FragZones[i];
    for (size_t i = 0; i < n; ++i) {
      const int32_t f = level.Frags[i], zone = level.FragZones[i];
      if (!ZoneNumberOk(zone) || !IsBoardFrag(f)) continue;
      TZonStatus& st = level.ZonesStatus[zone];
      ++st.FragsCount;
      st.Frags.push_back(f);
      const int32_t below = f + kFragsPerRow;
      // A frag counts as a bottom frag when the frag below it is off the board, outside the level,
      // or in another zone.
      if (!IsBoardFrag(below) || zoneAt[below] != zone) st.Bottom.push_back(f);
    }
    const bool creature = !level.Creature.empty() && s.Game.GameState == kStatePlaying;
    // The creature's zone gets a status already complete only when `Zons` has exactly one more
    // entry than the statuses.
    if (creature && level.Zons.size() == level.ZonesStatus.size() + 1) {
      TZonStatus st;
      st.Complete = 1;
      st.Bottom = level.Zons.back().BottomFrags;
      level.ZonesStatus.push_back(st);
    }
    // A bonus level collapses to one empty zone and returns before `DefZonsStatus`.
    if (IsBonusLevelPlay(s)) {
      level.ZonesLeft = level.ZonesCount;
      s.Host.SetProperty("WGame_LZonesCount", "Caption", std::to_string(level.ZonesLeft));
      level.Zons.assign(1, TZon{});
      level.ZonesStatus.assign(1, TZonStatus{});
      s.Extra.ZoneOwners.assign(1, TIntegers{});
      return;
    }
    DefZonsStatus(s);
  });
}

// This runs while playing, or in the Stacker editor, and never in a bonus level. Counting comes
// first; Stacker then vanishes completed zones and applies gravity, while other play pays rewards.
// Sound and the multiple-zone bonus use the resulting count.
void DefZonsStatus(TPlaySession& s) {
  GuardPlay(s, "DefZonsStatus", [&] {
    const bool playing = s.Game.GameState == kStatePlaying;
    const bool stackerEditor = s.Game.GameState == kStateLevelEditor && IsStackerPlay(s);
    if (!(playing || stackerEditor) || IsBonusLevelPlay(s)) return;
    CountFreeFrags(s);
    int32_t completedNow = 0;
    if (IsStackerPlay(s)) {
      completedNow = VanishCompletedZones(s);
      ApplyGravity(s);
    } else {
      completedNow = RewardCompletedZones(s);
    }
    PlayCompletionSound(s, completedNow);
    PayMultipleZones(s, completedNow);

    bool all = true;
    // With no statuses at all the level counts as complete.
    for (const TZonStatus& st : s.Level.ZonesStatus) all = all && st.Complete;
    s.Level.AllZonesComplete = all;
    // The regions are rebuilt after Stacker may have moved or removed pieces.
    BuildLocations(s);
    s.Host.RedrawAll();
    if (all && playing) {
      EndAllPieceSparkles(s);
      // `CompleteAt` is set once, at the first time the level is complete.
      if (s.Play.CompleteAt == 0) s.Play.CompleteAt = s.Play.Now;
    }
  });
}

void AddScore(TPlaySession& s, int32_t score, int32_t gold) {
  try {
    // Play started from the editor pays neither score nor gold.
    if (s.Game.PlaySource == kPlayFromEditor) return;
    int64_t extraScore = 0, extraGold = 0;
    for (const char* name : {"Economy1", "Economy2"})
      if (const TAmulet* a = OwnedAmulet(s.Game, name))
        extraScore += static_cast<int64_t>(score) * a->Power / 100;
    for (const char* name : {"Economy3", "Economy4"})
      if (const TAmulet* a = OwnedAmulet(s.Game, name))
        extraGold += static_cast<int64_t>(gold) * a->Power / 100;
    TPlayer& p = s.Game.Player;
    // Sums beyond the 32-bit range are clamped instead of wrapping.
    p.Score = static_cast<int32_t>(std::clamp<int64_t>(
        static_cast<int64_t>(p.Score) + score + extraScore, INT32_MIN, INT32_MAX));
    p.Money = static_cast<int32_t>(std::clamp<int64_t>(
        static_cast<int64_t>(p.Money) + gold + extraGold, INT32_MIN, INT32_MAX));
    // Only the score is written to the screen here.
    s.Host.SetProperty("WGame_LScoreCount", "Caption", std::to_string(p.Score));
  } catch (const std::exception&) {
    // Any standard exception becomes a `TKelException` with this fixed message.
    throw TKelException("Exception error in TKelGameEngine.AddScore!");
  }
}

}  // namespace zv
