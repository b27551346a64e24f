// New pieces for the tray: the crowding weights, the search for a type that fits a free
// region, and the new piece's place at the tray's right end.
#include <algorithm>
#include <cmath>
#include <memory>

#include "game/play/board/fit_test.h"
#include "game/play/tray/tray.h"

namespace zv {

namespace {

// Only positive weights add to the sum, and it is kept in 64 bits. A sum of 0 means no type can be
// drawn, which AddFishka checks before choosing.
int64_t WeightSum(const TIntegers& weights) {
  int64_t sum = 0;
  for (int32_t w : weights) sum += std::max(w, 0);
  return sum;
}

// Types outside the list and negative weights both read as 0. A level that lists fewer weights
// than there are fishka types leaves the remaining types unweighted.
int32_t WeightOf(const TIntegers& weights, int32_t type) {
  if (type < 0 || static_cast<size_t>(type) >= weights.size()) return 0;
  return std::max(weights[type], 0);
}

// The frags a new piece should fit: the free regions, or in a bonus level the falling
// zones on the board.
std::vector<const TIntegers*> CandidateRegions(const TPlaySession& s) {
  // The result points into s.Level.Zons or s.Game.Locations, so it is only usable while those
  // vectors are not resized. In a bonus level only falling zones with Y >= 0 and some frags count.
  std::vector<const TIntegers*> regions;
  if (IsBonusLevelPlay(s)) {
    for (const TZon& z : s.Level.Zons)
      if (z.State == kZonFalling && z.Y >= 0 && !z.BoardFrags.empty())
        regions.push_back(&z.BoardFrags);
  } else {
    for (const TLocation& l : s.Game.Locations)
      if (!l.Frags.empty()) regions.push_back(&l.Frags);
  }
  return regions;
}

// The type of the next piece: a weighted type, preferably one that fits somewhere now.
int32_t ChooseNewType(TPlaySession& s, const TIntegers& current) {
  const TFishkaTypes& types = s.Geometry.FishkaTypes;
  const std::vector<const TIntegers*> regions = CandidateRegions(s);
  // Frag sets are built lazily, one per region, the first time a region is drawn. Later attempts
  // on the same region reuse the set.
  std::vector<std::unique_ptr<TFragSet>> sets(regions.size());
  int32_t found = -1;
  TIntegers placement;
  constexpr int kTries = 101;
  constexpr int kRotationsTried = 3;
  // Up to 101 attempts. Each one draws a random region and a weighted type, then tries the drawn
  // type and up to two further rotations. The loop stops at the first fit, or at once when there
  // are no regions.
  for (int attempt = 0; attempt < kTries && found < 0 && !regions.empty(); ++attempt) {
    const size_t r = static_cast<size_t>(s.Random.NextInt(static_cast<int32_t>(regions.size())));
    int32_t type = RandomWeightedIndex(current, s.Random);
    // A negative draw means nothing can be drawn, so further attempts would be pointless.
    if (type < 0) break;
    if (!sets[r]) sets[r] = std::make_unique<TFragSet>(*regions[r]);
    for (int turn = 0; turn < kRotationsTried && type >= 0; ++turn) {
      if (CanPutFishkaOnLocation(s, *regions[r], *sets[r], type, true, placement)) {
        found = type;
        break;
      }
      type = NextRotation(types, type);
    }
  }
  // A fit may have been found in a rotation whose own weight is 0. Turning at most types.size()
  // times moves it to a weighted rotation; if none has weight, the fitting rotation is kept.
  if (found >= 0) {
    // Arrive in a rotation that has a weight of its own.
    for (size_t turns = 0; WeightOf(current, found) == 0 && turns < types.size(); ++turns) {
      const int32_t next = NextRotation(types, found);
      if (next < 0) break;
      found = next;
    }
    return found;
  }
  // Reached when nothing fits or there are no regions. The plain weighted draw may itself give -1,
  // and then AddFishka adds nothing.
  return RandomWeightedIndex(current, s.Random);
}

}  // namespace

double CrowdFactor(int32_t count) {
  if (count <= 1) return 1.0;
  if (count == 2) return 0.9;
  if (count == 3) return 0.7;
  if (count == 4) return 0.5;
  return 0.3;
}

TIntegers CrowdedWeights(const TFishkaTypes& types, const TIntegers& weights,
                         const TFishkas& pieces, const TIntegers& stack, TIntegers* counts) {
  // Only the first types.size() level weights are used; any extra entries are ignored.
  TIntegers current(types.size(), 0);
  for (size_t t = 0; t < types.size(); ++t) current[t] = WeightOf(weights, static_cast<int32_t>(t));
  TIntegers crowd(types.size(), 0);
  for (int32_t index : stack) {
    // Stale or out-of-range stack indices are skipped, as are shadow pieces, so they never crowd a
    // type.
    if (index < 0 || static_cast<size_t>(index) >= pieces.size()) continue;
    const TFishka& f = pieces[index];
    if (f.Shadow) continue;
    // Turn to the rotation that carries the weight; one full turn at most.
    int32_t type = f.FishkaType;
    // Allows one step more than the number of types. A piece whose rotations all lack weight falls
    // out of the loop uncounted, as does one where NextRotation returns -1.
    for (size_t turns = 0; type >= 0 && turns <= types.size(); ++turns) {
      if (WeightOf(current, type) > 0) {
        ++crowd[type];
        break;
      }
      type = NextRotation(types, type);
    }
  }
  // The scaled weight is truncated. Weight 3 with 3 waiting gives 3 × 0.7 = 2.1 → 2. Weight 1 with
  // 2 waiting gives 0.9 → 0, which can zero every weight and is why AddFishka falls back to the
  // unscaled weights.
  for (size_t t = 0; t < types.size(); ++t)
    current[t] = static_cast<int32_t>(current[t] * CrowdFactor(crowd[t]));
  if (counts) *counts = crowd;
  return current;
}

// Example: three tray pieces 60 wide give 3 × 65 = 195, and 195 / 8 = 24, which gives the fast
// adding factor. Pieces at or past kOffScreenX, and pieces not in the tray, add nothing.
int32_t TrayFill(const TFishkas& pieces) {
  int64_t sum = 0;
  for (const TFishka& f : pieces)
    if (f.State == kFishkaInTray && f.X < kOffScreenX) sum += f.Width + 5;
  return static_cast<int32_t>(sum / 8);
}

double AddPeriodFactorFor(int32_t fill) {
  if (fill < 40) return kAddPeriodFast;
  if (fill < 70) return kAddPeriodNormal;
  return kAddPeriodSlow;
}

int32_t AddFishka(TPlaySession& s) {
  int32_t added = -1;
  // A return inside the guarded lambda only leaves the lambda. In that case added stays -1 and no
  // piece is pushed.
  GuardPlay(s, "AddFishka", [&] {
    TLevel& level = s.Level;
    const TFishkaTypes& types = s.Geometry.FishkaTypes;
    if (level.FishkaWeights.empty() || types.empty()) return;
    TFishka f;
    // Shadow pieces occur only when Extra.Rezim is 1 in classic mode. Each new piece is then a
    // shadow with probability TimeShadowFishka.
    const bool shadowPlay = s.Extra.Rezim == 1 && s.Game.LevelMode == kModeClassic;
    f.Shadow = shadowPlay && s.Random.NextDouble() < level.TimeShadowFishka ? 1 : 0;

    int32_t type = -1;
    // A forced type is used once and cleared even when it is out of range, which adds no piece. It
    // bypasses crowding, so CurrentWeights and CrowdCounts keep their previous values.
    if (s.Play.ForcedNextType >= 0) {
      type = s.Play.ForcedNextType < static_cast<int32_t>(types.size()) ? s.Play.ForcedNextType
                                                                        : -1;
      s.Play.ForcedNextType = -1;
    } else {
      level.CurrentWeights =
          CrowdedWeights(types, level.FishkaWeights, s.Play.Fishkas, s.Play.TStack,
                         &level.CrowdCounts);
      // Truncated factors can leave nothing to choose; the level's own weights then count.
      if (WeightSum(level.CurrentWeights) == 0)
        level.CurrentWeights = CrowdedWeights(types, level.FishkaWeights, {}, {}, nullptr);
      if (WeightSum(level.CurrentWeights) == 0) return;
      type = ChooseNewType(s, level.CurrentWeights);
    }
    if (type < 0) return;
    f.FishkaType = type;
    SizeFishkaToPicture(s, f);

    int32_t x = kTrayEntryX;
    // With two or more pieces waiting, the new piece is placed no nearer than kTrayGap past the
    // last piece's rounded PosX plus its width. Otherwise it starts at kTrayEntryX.
    if (s.Play.TStack.size() >= 2) {
      const TFishka* prev = FishkaAt(s, s.Play.TStack.back());
      if (prev)
        x = std::max(x, static_cast<int32_t>(std::lround(prev->PosX)) + prev->Width + kTrayGap);
    }
    f.X = x;
    f.Y = kTrayLine - f.Height;
    f.PosX = f.TargetX = x;
    f.PosY = f.TargetY = f.Y;
    f.State = kFishkaInTray;

    // Example: BonusChance 50 and TimeBonusFishka 0.1 give (1 + 0.5) × 0.1 = 0.15.
    const double gemChance =
        (1 + s.Game.Player.BonusChance / 100.0) * level.TimeBonusFishka;
    if (s.Random.NextDouble() < gemChance) f.BonusGem = kBonusGem;
    f.SparkleEnd = -1;
    f.ElementEffects = {};
    f.BurnAt = 0;
    f.Burning = 0;
    f.BurnPoints.clear();
    f.Alpha = f.Shadow ? kShadowFishkaAlpha : kOpaque;
    f.FallDuration = kFallDuration;
    f.FallStart = -1;
    f.Scored = 0;

    s.Play.Fishkas.push_back(f);
    // The piece's index is its position in Fishkas. TStack holds these indices in tray order, with
    // the newest at the back.
    added = static_cast<int32_t>(s.Play.Fishkas.size()) - 1;
    s.Play.TStack.push_back(added);
    s.Extra.LastAddAt = s.Play.Now;
    // The fill is measured after the new piece is pushed, so the new piece counts toward the next
    // adding period.
    level.AddPeriodFactor = AddPeriodFactorFor(TrayFill(s.Play.Fishkas));
    s.Host.MarkDirty(kTrayRect);
  });
  return added;
}

}  // namespace zv
