// The Fire, Air and Water powers.
#include "game/play/bonuses/element_powers.h"

#include <algorithm>

#include "game/geometry/board_transform.h"
#include "game/play/board/fit_test.h"
#include "game/play/board/free_regions.h"
#include "game/play/board/placing.h"
#include "game/play/board/shadow_fishka.h"
#include "game/play/bonuses/bonus_payout.h"
#include "game/play/bonuses/fire_points.h"

namespace zv {

namespace {

constexpr TPoint kTrayCentre{400, 40};
constexpr int32_t kBoardTop = 92;
constexpr int32_t kScreenBottom = 600;
constexpr int32_t kRainDropHeight = 300;  // a rain piece starts this far above its region
constexpr int32_t kGemDelayRange = 300;
constexpr int32_t kShadowRainMaxFrags = 4;
constexpr int32_t kShadowRainDelayRange = 2500;

int32_t AmuletPower(const TPlaySession& s, const char* name) {
  const TAmulet* a = OwnedAmulet(s.Game, name);
  return a ? a->Power : 0;
}

// Spends one of an element's counter and shows the counter's label. The play background
// shows the elements the player owns, so it is drawn again.
void SpendElement(TPlaySession& s, int32_t element) {
  TPlayer& p = s.Game.Player;
  int32_t& counter = element == kElementFire ? p.Fire : element == kElementWater ? p.Water : p.Air;
  const char* label = element == kElementFire    ? "WGame_LFireCount"
                      : element == kElementWater ? "WGame_LWaterCount"
                                                 : "WGame_LAirCount";
  counter = std::max(counter - 1, 0);
  s.Play.ElementAvailable[element == kElementFire ? 0 : element == kElementAir ? 1 : 2] = counter > 0;
  s.Host.SetProperty(label, "Visible", BoolText(counter > 0));
  s.Host.SetProperty(label, "Caption", std::to_string(counter));
  s.Host.RedrawAll();
}

// Tray pieces (indices into Fishkas) that pass the test.
template <class Test>
TIntegers TrayPieces(const TPlaySession& s, Test&& test) {
  TIntegers found;
  for (int32_t i : s.Play.TStack)
    if (i >= 0 && static_cast<size_t>(i) < s.Play.Fishkas.size() &&
        s.Play.Fishkas[i].State == kFishkaInTray && test(s.Play.Fishkas[i]))
      found.push_back(i);
  return found;
}

bool NotBurningOnScreen(const TFishka& f) { return !f.Burning && f.X < kOffScreenX; }

// A region whose frags all lie on the visible board.
bool RegionVisible(const TPlaySession& s, const TLocation& l) {
  const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
  return std::all_of(l.Frags.begin(), l.Frags.end(), [&](int32_t frag) {
    const TPoint c = BoardToScreen(FragCentre(frag), at);
    return c.Y >= kBoardTop && c.Y < kScreenBottom;
  });
}

// A piece falls onto a region from `from` (screen pixels) over the rain's fall time; its
// frags are taken at once.
void FallOntoRegion(TPlaySession& s, int32_t index, const TIntegers& placement, TPoint from) {
  TFishka& f = s.Play.Fishkas[static_cast<size_t>(index)];
  const TFishkaType& type = s.Geometry.FishkaTypes[static_cast<size_t>(f.FishkaType)];
  const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
  const TPoint target = BoardToScreen(PlacedFishkaCorner(s.Geometry, type, placement), at);
  f.State = kFishkaMoving;
  f.ArriveAction = kArriveOnBoard;
  f.X = from.X;
  f.Y = from.Y;
  f.PosX = f.X;
  f.PosY = f.Y;
  f.TargetX = target.X;
  f.TargetY = target.Y;
  f.MoveEnd = s.Play.Now + kRainFallTime;
  f.Scored = 1;
  SizeFishkaToPicture(s, f);
  for (int32_t frag : placement) {
    const int32_t i = LevelFragIndex(s.Level, frag);
    if (i >= 0 && static_cast<size_t>(i) < s.Level.FragOwner.size()) s.Level.FragOwner[i] = index;
  }
}

// A new piece of a type of `size` frags that fits the region falls onto it from above. False
// when no type of that size fits.
bool RainOnRegion(TPlaySession& s, const TLocation& l, int32_t size) {
  const TFishkaTypes& types = s.Geometry.FishkaTypes;
  if (types.empty()) return false;
  const int32_t first = s.Random.NextInt(static_cast<int32_t>(types.size()));
  for (size_t k = 0; k < types.size(); ++k) {
    const int32_t t = static_cast<int32_t>((first + k) % types.size());
    if (types[t].FragsCount != size) continue;
    TIntegers placement;
    if (!CanPutFishkaOnLocation(s, l.Frags, t, IsStackerPlay(s), placement)) continue;
    const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
    const TPoint target = BoardToScreen(PlacedFishkaCorner(s.Geometry, types[t], placement), at);
    const int32_t index = static_cast<int32_t>(s.Play.Fishkas.size());
    TFishka f;
    f.FishkaType = t;
    s.Play.Fishkas.push_back(f);
    FallOntoRegion(s, index, placement, {target.X, target.Y - kRainDropHeight});
    return true;
  }
  return false;
}

// Water3, the rain from the tray: a tray piece of `size` frags, turned until it fits the
// region, leaves the tray and falls onto it; a gem it carries pays as it goes. False when no
// tray piece of that size fits in any of its turns.
bool RainFromTray(TPlaySession& s, const TLocation& l, int32_t size) {
  const TFishkaTypes& types = s.Geometry.FishkaTypes;
  const TIntegers pieces = TrayPieces(s, [&](const TFishka& f) {
    const TFishkaType* t = FishkaTypeAt(s, f.FishkaType);
    return t && t->FragsCount == size && !f.Burning && !f.Shadow && f.X < kOffScreenX;
  });
  for (int32_t index : pieces) {
    int32_t type = s.Play.Fishkas[static_cast<size_t>(index)].FishkaType;
    for (size_t turn = 0; turn < types.size() && type >= 0; ++turn) {
      TIntegers placement;
      if (CanPutFishkaOnLocation(s, l.Frags, type, IsStackerPlay(s), placement)) {
        const int32_t at = IndexOfInteger(s.Play.TStack, index);
        if (at >= 0) DeleteIntegerAt(at, s.Play.TStack);
        TFishka& f = s.Play.Fishkas[static_cast<size_t>(index)];
        if (f.BonusGem != kNoBonusGem) {
          PayBonusGem(s, index);
          f.BonusGem = kNoBonusGem;
        }
        f.FishkaType = type;
        f.ElementEffects = {};
        FallOntoRegion(s, index, placement, {f.X, f.Y});
        return true;
      }
      type = NextRotation(types, type);
      if (type == s.Play.Fishkas[static_cast<size_t>(index)].FishkaType) break;
    }
  }
  return false;
}

// Water4: a new piece of at most four frags (the larger ones rarely find room beside the
// level), drawn by the level's weights; -1 when the draws find none.
int32_t ShadowRainType(TPlaySession& s) {
  const TFishkaTypes& types = s.Geometry.FishkaTypes;
  const TIntegers& weights = s.Level.CurrentWeights.empty() ? s.Level.FishkaWeights : s.Level.CurrentWeights;
  constexpr int kDraws = 100;
  for (int draw = 0; draw < kDraws; ++draw) {
    int32_t t = weights.empty() ? -1 : RandomWeightedIndex(weights, s.Random);
    if (t < 0 && !types.empty()) t = s.Random.NextInt(static_cast<int32_t>(types.size()));
    if (t >= 0 && static_cast<size_t>(t) < types.size() && types[t].FragsCount <= kShadowRainMaxFrags) return t;
  }
  return -1;
}

// Water4 in Classic: up to ElementPower shadow pieces find a place beside the level and add
// their triangles there after a random delay.
void ShadowRain(TPlaySession& s) {
  for (int32_t k = 0; k < s.Game.Player.ElementPower; ++k) {
    const int32_t type = ShadowRainType(s);
    TIntegers placement;
    if (type < 0 || !FindShadowPlaceBesideLevel(s, type, placement)) continue;
    // Two shadows must not claim the same triangles.
    bool taken = false;
    for (const TPendingShadow& p : s.Extra.PendingShadows)
      for (int32_t f : placement) taken = taken || ContainsInteger(f, p.Placement);
    if (taken) continue;
    s.Extra.PendingShadows.push_back({placement, s.Play.Now + s.Random.NextInt(kShadowRainDelayRange)});
  }
}

}  // namespace

void CollapsStack(TPlaySession& s, int32_t count, int32_t burnCount, bool biggestFirst) {
  try {
    if (TrayPieces(s, NotBurningOnScreen).empty()) return;
    s.Host.PlaySound("CollapsStack");
    s.Host.StartEffect({"Fog", "efFog.xml", kTrayCentre.X, kTrayCentre.Y, "", 0});
    for (int32_t destroyed = 0; destroyed < count; ++destroyed) {
      const TIntegers eligible =
          TrayPieces(s, [](const TFishka& f) { return !f.Burning && f.X < kTrayEntryX; });
      if (eligible.empty()) break;
      int32_t pick = eligible[s.Random.NextInt(static_cast<int32_t>(eligible.size()))];
      if (biggestFirst) {
        pick = *std::max_element(eligible.begin(), eligible.end(), [&](int32_t a, int32_t b) {
          const TFishka& fa = s.Play.Fishkas[a];
          const TFishka& fb = s.Play.Fishkas[b];
          return static_cast<int64_t>(fa.Width) * fa.Height < static_cast<int64_t>(fb.Width) * fb.Height;
        });
      }
      const TPoint c = FishkaScreenCentre(s, s.Play.Fishkas[pick]);
      s.Host.StartEffect({"Explosure", "efExplosure.xml", c.X, c.Y, "", 0});
      DelFishka(s, pick);
    }
    for (int32_t burnt = 0; burnt < burnCount; ++burnt) {
      const TIntegers eligible = TrayPieces(s, [](const TFishka& f) {
        return !f.Burning && !f.Shadow &&
               std::none_of(f.ElementEffects.begin(), f.ElementEffects.end(), [](bool e) { return e; });
      });
      if (eligible.empty()) break;
      TFishka& f = s.Play.Fishkas[eligible[s.Random.NextInt(static_cast<int32_t>(eligible.size()))]];
      f.Burning = 1;
      f.BurnAt = s.Play.Now + kBurnTime;
      PlaceFirePoints(s, f);
    }
    s.Host.MarkDirty(kTrayRect);
  } catch (const std::exception&) {
    s.Host.Log("Error CollapsStack");
    s.Host.PlaySound("Beep");
  }
}

bool UseFire(TPlaySession& s) {
  if (s.Game.Player.Fire <= 0 || s.Host.IsEffectRunning("Fog")) return false;
  if (TrayPieces(s, NotBurningOnScreen).empty()) return false;
  SpendElement(s, kElementFire);
  s.Host.PlaySound(OwnedAmulet(s.Game, "Fire4") ? "FireFishPlusFire" : "FireFish");
  const TAmulet* fire3 = OwnedAmulet(s.Game, "Fire3");
  CollapsStack(s, 3 + AmuletPower(s, "Fire1") + AmuletPower(s, "Fire2"), AmuletPower(s, "Fire4"),
               fire3 && fire3->FireBigFish);
  return true;
}

bool UseAir(TPlaySession& s) {
  if (s.Game.Player.Air <= 0) return false;
  for (const char* effect : {"Air1", "Air2", "Air3"})
    if (s.Host.IsEffectRunning(effect)) return false;
  TIntegers eligible = TrayPieces(
      s, [](const TFishka& f) { return f.BonusGem == kNoBonusGem && f.X < kOffScreenX; });
  if (eligible.empty()) return false;
  SpendElement(s, kElementAir);
  const int32_t count = 3 + AmuletPower(s, "Air1") + AmuletPower(s, "Air2");
  const std::string wind = std::to_string(s.Random.NextInt(3) + 1);
  s.Host.StartEffect({"Air" + wind, "efAir" + wind + ".xml", kTrayCentre.X, kTrayCentre.Y, "", 0});
  const int32_t bigChance = s.Game.Player.BigBonusChance;
  s.Host.PlaySound(bigChance > 0 ? "WindBigBonus" : "WindBonus");
  // Each piece is drawn once: never more gems than pieces without one.
  for (int32_t given = 0; given < count && !eligible.empty(); ++given) {
    const int32_t at = s.Random.NextInt(static_cast<int32_t>(eligible.size()));
    TFishka& f = s.Play.Fishkas[eligible[at]];
    eligible.erase(eligible.begin() + at);
    f.BonusGem = s.Random.NextInt(100) < bigChance ? kBigBonusGem : kBonusGem;
    f.Scored = 0;
    const TFishkaType* type = FishkaTypeAt(s, f.FishkaType);
    const TPoint c = FishkaScreenCentre(s, f);
    s.Host.StartEffect({"", "efSparkleFishka.xml", c.X, c.Y,
                        type ? (f.Shadow ? type->ShadowPicture : type->Picture) : "",
                        s.Random.NextInt(kGemDelayRange)});
  }
  s.Host.MarkDirty(kTrayRect);
  return true;
}

bool UseWater(TPlaySession& s) {
  if (s.Game.Player.Water <= 0) return false;
  for (const char* effect : {"efRain1.xml", "efRain2.xml", "efRain3.xml"})
    if (s.Host.IsEffectRunning(effect)) return false;
  SpendElement(s, kElementWater);
  int32_t count = 3 + AmuletPower(s, "Water1") + AmuletPower(s, "Water2") +
                  (OwnedAmulet(s.Game, "Water4") ? 3 : 0);
  const std::string rain = "efRain" + std::to_string(s.Random.NextInt(3) + 1) + ".xml";
  s.Host.StartEffect({rain, rain, kTrayCentre.X, 300, "", 0});
  const bool fromTray = OwnedAmulet(s.Game, "Water3") != nullptr;
  if (fromTray) s.Host.PlaySound("Rain");
  if (OwnedAmulet(s.Game, "Water4") && !IsStackerPlay(s)) ShadowRain(s);
  bool rained = false;
  for (const int32_t size : {2, 4}) {
    const TLocations regions = s.Game.Locations;
    for (const TLocation& l : regions) {
      if (count <= 0) break;
      if (l.Count != size || !RegionVisible(s, l)) continue;
      if ((fromTray && RainFromTray(s, l, size)) || RainOnRegion(s, l, size)) {
        --count;
        rained = true;
      }
    }
  }
  if (rained) {
    BuildLocations(s);
    // The zones the rain completes count when its pieces have landed.
    s.Play.ZonesCheckAt = s.Play.Now + kRainFallTime;
  }
  s.Host.RedrawAll();
  return true;
}

bool UseElementPower(TPlaySession& s, int32_t element) {
  if (s.Game.GameState != kStatePlaying) return false;
  switch (element) {
    case kElementFire:
      return UseFire(s);
    case kElementWater:
      return UseWater(s);
    case kElementAir:
      return UseAir(s);
    default:
      return false;
  }
}

}  // namespace zv
