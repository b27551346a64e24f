// Bonus gems, zone rewards and element counters paid from the bonus tables.
#include "game/play/bonuses/bonus_payout.h"

#include <algorithm>

#include "game/play/board/zones.h"

namespace zv {

namespace {

// Per element: its sound, its counter's label, and its flying effect.
struct TElementNames {
  const char* Sound;
  const char* Label;
  const char* Effect;
};

const TElementNames* NamesOf(int32_t element) {
  static const TElementNames names[] = {
      {"PlusToFire", "WGame_LFireCount", "efPowerToFire.xml"},
      {"PlusToWater", "WGame_LWaterCount", "efPowerToWater.xml"},
      {"PlusToAir", "WGame_LAirCount", "efPowerToAir.xml"},
  };
  if (element < kElementFire || element > kElementAir) return nullptr;
  // The table order matches the elements 1 to 3, so element - 1 is the row.
  return &names[element - 1];
}

// An index outside the list gives a default value, so shorter Effect or Idol lists yield "" or 0.
template <class List>
auto ValueAt(const List& list, int32_t i) -> typename List::value_type {
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return {};
  return list[i];
}

// A table's Idol feeds its element; values outside 1..3 feed none.
void AddTableIdol(TPlaySession& s, TPoint at, int32_t idol) {
  if (idol >= kElementFire && idol <= kElementAir) AddToIdol(s, at.X, at.Y, idol);
}

}  // namespace

void ApplyAmulets(TPlaySession& s) {
  TPlayer& p = s.Game.Player;
  // Earth is reset before summing, so calling ApplyAmulets again does not add twice.
  p.Earth = 0;
  for (const char* name : {"Earth1", "Earth2"})
    if (const TAmulet* a = OwnedAmulet(s.Game, name)) p.Earth += a->Time;
  const TAmulet* air3 = OwnedAmulet(s.Game, "Air3");
  p.BonusChance = air3 ? air3->Time : 0;
  const TAmulet* air4 = OwnedAmulet(s.Game, "Air4");
  p.BigBonusChance = air4 ? air4->BigBonusFishka : 0;
  const TAmulet* water4 = OwnedAmulet(s.Game, "Water4");
  p.ElementPower = water4 ? water4->Power : 0;
}

int32_t ChooseBonusEntry(TPlaySession& s, const TIntegers& weights, size_t length) {
  const size_t n = std::min(length, weights.size());
  if (n == 0) return -1;
  // Weights are cut to `length` so the chosen index is valid in Gold. For example, weights {5, 0,
  // 3} with two Gold entries choose only from {5, 0}.
  const TIntegers used(weights.begin(), weights.begin() + static_cast<std::ptrdiff_t>(n));
  return RandomWeightedIndex(used, s.Random);
}

void PayBonusGem(TPlaySession& s, int32_t index) {
  const TFishka* f = FishkaAt(s, index);
  if (!f || f->BonusGem == kNoBonusGem) return;
  const TPoint c = FishkaScreenCentre(s, *f);
  const std::string n = std::to_string(index);
  // A big gem pays gold only when it is above 0, while its Idol element is tried whatever the
  // gold.
  if (f->BonusGem == kBigBonusGem) {
    s.Host.PlaySound("GetBigBonus");
    s.Host.PlaySound("Coints");
    s.Host.StartEffect({"PutBigBonusFishka" + n, "efPutBigBonusFishka.xml", c.X, c.Y, "", 0});
    const TFishkaBonusBig& t = s.Game.Bonuses.FishkaBonusBig;
    const int32_t e = ChooseBonusEntry(s, t.Weights, t.Gold.size());
    if (e < 0) return;
    if (t.Gold[e] > 0) {
      AddScore(s, 0, t.Gold[e]);
      const std::string effect = ValueAt(t.Effect, e);
      if (!effect.empty()) s.Host.StartEffect({"", effect, c.X, c.Y, "", 0});
    }
    AddTableIdol(s, c, ValueAt(t.Idol, e));
    return;
  }
  s.Host.PlaySound("GetBonus");
  s.Host.PlaySound("Coints");
  s.Host.StartEffect({"PutBonusFishka" + n, "efPutBonusFishka.xml", c.X, c.Y, "", 0});
  const TFishkaBonus& t = s.Game.Bonuses.FishkaBonus;
  const int32_t e = ChooseBonusEntry(s, t.Weights, t.Gold.size());
  if (e < 0) return;
  // A normal gem has no above-0 check and passes Gold[e] to AddScore as it is.
  AddScore(s, 0, t.Gold[e]);
  const std::string effect = ValueAt(t.Effect, e);
  if (!effect.empty()) s.Host.StartEffect({"", effect, c.X, c.Y, "", 0});
}

void PayZonesBonus(TPlaySession& s, TPoint at) {
  const TZonesBonus& t = s.Game.Bonuses.ZonesBonus;
  const int32_t e = ChooseBonusEntry(s, t.Weights, t.Gold.size());
  if (e < 0) return;
  if (t.Gold[e] > 0) {
    AddScore(s, 0, t.Gold[e]);
    const std::string effect = ValueAt(t.Effect, e);
    if (!effect.empty()) s.Host.StartEffect({"", effect, at.X, at.Y, "", 0});
  }
  AddTableIdol(s, at, ValueAt(t.Idol, e));
}

void AddToIdol(TPlaySession& s, int32_t x, int32_t y, int32_t element) {
  GuardPlay(s, "AddToIdol", [&] {
    // 0 becomes a random element from 1 to 3, before the name lookup rejects other values.
    if (element == kElementNone) element = s.Random.NextInt(3) + 1;
    const TElementNames* names = NamesOf(element);
    if (!names) return;
    TPlayer& p = s.Game.Player;
    // A reference to the counter for the element; the range was already checked by NamesOf.
    int32_t& counter = element == kElementFire ? p.Fire : element == kElementWater ? p.Water : p.Air;
    s.Host.PlaySound(names->Sound);
    ++counter;
    // ElementAvailable runs fire, air, water.
    s.Play.ElementAvailable[element == kElementFire ? 0 : element == kElementAir ? 1 : 2] = true;
    // The effect flies from (x, y) to the counter's label.
    s.Host.StartFlyingEffect({"", names->Effect, x, y, "", 0}, names->Label);
    s.Host.SetProperty(names->Label, "Visible", BoolText(counter > 0));
    s.Host.SetProperty(names->Label, "Caption", std::to_string(counter));
  });
}

}  // namespace zv
