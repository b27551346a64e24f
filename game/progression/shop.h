// The shop between levels: the twenty amulets of the catalogue in five rows of four
// (Economy, Earth, Fire, Water, Air; levels 1 to 4), each with its picture; an amulet the
// player owns shows in the player's row of small pictures instead. Asking about an amulet
// opens its info dialog with the buy button when the gold suffices; buying takes its cost
// and adds its name to the player's amulets of the mode, after which the rules of play apply
// it. The operations reach the interface through the play host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/progression/progression.h"

namespace zv {

// One shop place, built when the shop opens.
struct TAmuletInShop {
  std::string Name;          // "Economy1" … "Air4"
  std::string Picture;       // large picture on the shelf (the catalogue's "Pict")
  std::string SmallPicture;  // in the player's row
  std::string Effect;        // the effect shown in the info dialog
  bool Bought = false;
  bool Selected = false;
};

// What the shop screen keeps while it is open.
struct TShopState {
  std::vector<TAmuletInShop> Places;  // in the order of kShopAmulets
  int32_t Selected = -1;               // the place shown in the info dialog, -1 for none
  // The amulet just bought flies from its place to the player's row.
  int32_t Flying = -1;
  int32_t FlyStart = 0;
};

inline constexpr int32_t kAmuletFlightMs = 700;

// The pictures and effect of an amulet: the small picture is "small" + its picture, or
// "SmallAmulet" + name + ".png" for the Air amulets; the effect file follows its family.
std::string AmuletSmallPicture(const TAmulet& amulet);
std::string AmuletEffectFile(const std::string& name);
// The info dialog's panel of an amulet: "WAmuletInfo_TF" + name, where a name that contains
// "SMALL" (in any case) is cut to the part after its first five characters.
std::string AmuletInfoPanel(const std::string& name);
// The places of the shop for the player's amulets.
std::vector<TAmuletInShop> ShopPlaces(const TGame& game);

// OpenShop: "WShop" over the shop's background, game state 5, the gold shown, the owned
// amulets in the player's row and their shelf places empty.
void OpenShop(TProgression& p, TShopState& shop);
// AskAmulet: the click on a shelf place. Nothing for a place already bought or selected;
// otherwise its panel and cost show in "WAmuletInfo" with the buy buttons ("SelectAmulet")
// or the not-enough-gold ones ("NoMoney").
void AskAmulet(TProgression& p, TShopState& shop, int32_t place, int32_t now);
// BuyAmulet: "WAmuletInfo_BBuy". Buys the selected amulet when it is not owned yet and the
// gold suffices (a second click changes nothing): the cost is taken (also from the gold the
// level will start with), the name joins the player's amulets, the shelf place empties and
// the amulet flies to the player's row ("MoveAmulet"); the dialog closes and the player is
// saved. False when nothing was bought.
bool BuyAmulet(TProgression& p, TShopState& shop, int32_t now);
// CloseAmuletInfo: "WAmuletInfo_BClose".
void CloseAmuletInfo(TProgression& p, TShopState& shop);
// CloseShop: "WShop_BClose": back to the between-level screen of the mode with the gold shown.
TCampaignScreen CloseShop(TProgression& p, TShopState& shop);
// The debug keys F9 / F8: gold +/- 10 000 (not below 0), the shop refreshed.
void ChangeShopGold(TProgression& p, TShopState& shop, int32_t delta);
// The flight of a bought amulet ends: its small picture shows in the player's row.
void LandFlyingAmulet(TProgression& p, TShopState& shop, int32_t now);

}  // namespace zv
