// The shop between levels.
#include "game/progression/shop.h"

#include <algorithm>
#include <cctype>

#include "core/lists.h"
#include "game/progression/progression_steps.h"

namespace zv {

namespace {

// The amount one debug key press adds or takes away in ChangeShopGold; only the sign of its delta
// is used, never its size.
constexpr int32_t kDebugGold = 10000;

// Linear search of the catalogue by exact name, returning the first match, or nullptr when no
// entry has that name.
const TAmulet* CatalogueEntry(const TGame& game, const std::string& name) {
  for (const TAmulet& a : game.Amulets)
    if (a.Name == name) return &a;
  return nullptr;
}

// Ownership is judged by name in the player's amulet list, not by a place's Bought flag, so
// BuyAmulet can check both.
bool Owns(const TGame& game, const std::string& name) {
  return std::find(game.Player.ActiveAmulets.begin(), game.Player.ActiveAmulets.end(), name) !=
         game.Player.ActiveAmulets.end();
}

std::string Upper(std::string text) {
  // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values,
  // which would be undefined behaviour.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void ShowGold(TProgression& p) {
  SetCaption(p, "WShop_LMoneyCount", std::to_string(p.Session.Game.Player.Money));
}

// The shelf and the player's row as the places stand.
void ShowPlaces(TProgression& p, const TShopState& shop) {
  for (size_t i = 0; i < shop.Places.size(); ++i) {
    const TAmuletInShop& place = shop.Places[i];
    // A bought amulet still in flight stays out of the row; for example, with place 3 bought and
    // Flying 3, its shelf button and small picture are both hidden until LandFlyingAmulet shows
    // it.
    const bool inRow = place.Bought && static_cast<int32_t>(i) != shop.Flying;
    SetVisible(p, "WShop_B" + place.Name, !place.Bought);
    if (inRow) p.Session.Host.SetProperty("WShop_L" + place.Name, "Picture", place.SmallPicture);
    SetVisible(p, "WShop_L" + place.Name, inRow);
  }
}

void HideInfoPanels(TProgression& p) {
  // Hides the panel of every shop amulet, so AskAmulet can then show exactly one.
  for (const char* name : kShopAmulets) SetVisible(p, AmuletInfoPanel(name), false);
}

}  // namespace

std::string AmuletSmallPicture(const TAmulet& amulet) {
  // rfind(…, 0) == 0 is a starts-with test: "Air2" gives "SmallAmuletAir2.png", while another
  // amulet with Pict "x.png" gives "smallx.png", and an empty Pict gives an empty name.
  if (amulet.Name.rfind("Air", 0) == 0) return "SmallAmulet" + amulet.Name + ".png";
  return amulet.Pict.empty() ? std::string() : "small" + amulet.Pict;
}

std::string AmuletEffectFile(const std::string& name) {
  static const std::pair<const char*, const char*> families[] = {
      {"Economy", "efRing"}, {"Earth", "efEarth"}, {"Fire", "efFire"}, {"Water", "efBowl"}, {"Air", "efAirAmulet"}};
  for (const auto& [element, effect] : families) {
    const std::string prefix = element;
    // The name must be the family word plus exactly one digit: "Fire3" gives "efFire3.xml", but
    // "Fire12" or "Firex" match no family and get an empty string.
    if (name.size() == prefix.size() + 1 && name.rfind(prefix, 0) == 0 && std::isdigit(static_cast<unsigned char>(name.back())))
      return effect + name.substr(prefix.size()) + ".xml";
  }
  return {};
}

std::string AmuletInfoPanel(const std::string& name) {
  // The search for "SMALL" ignores case; for example, "SmallEarth2" becomes "Earth2", giving
  // "WAmuletInfo_TFEarth2".
  const std::string shown = Upper(name).find("SMALL") != std::string::npos && name.size() > 5 ? name.substr(5) : name;
  return "WAmuletInfo_TF" + shown;
}

std::vector<TAmuletInShop> ShopPlaces(const TGame& game) {
  std::vector<TAmuletInShop> places;
  // One place per kShopAmulets name in that order, so a place's index is the same in every call; a
  // name without a catalogue entry keeps empty pictures but still gets its effect and Bought flag.
  for (const char* name : kShopAmulets) {
    TAmuletInShop place;
    place.Name = name;
    if (const TAmulet* a = CatalogueEntry(game, name)) {
      place.Picture = a->Pict;
      place.SmallPicture = AmuletSmallPicture(*a);
    }
    place.Effect = AmuletEffectFile(name);
    place.Bought = Owns(game, name);
    places.push_back(std::move(place));
  }
  return places;
}

void OpenShop(TProgression& p, TShopState& shop) {
  TGame& game = p.Session.Game;
  // Resetting the whole state sets Selected and Flying back to -1, so nothing from an earlier
  // visit stays selected or in flight.
  shop = TShopState{};
  shop.Places = ShopPlaces(game);
  // The mosaic piece of the level just won has flown already: coming back does not repeat it.
  p.State.FinishedLevel = -1;
  for (const TAmuletInShop& place : shop.Places) {
    p.Host.LoadPicture(place.Picture);
    p.Host.LoadPicture(place.SmallPicture);
  }
  game.GameState = kStateShop;
  // The other forms close before "WShop" shows, then the gold and places are set and one redraw
  // covers them all.
  p.Host.CloseAllForms();
  p.Session.Host.ShowForm("WShop");
  ShowGold(p);
  ShowPlaces(p, shop);
  p.Session.Host.RedrawAll();
}

void AskAmulet(TProgression& p, TShopState& shop, int32_t place, int32_t now) {
  (void)now;
  if (place < 0 || static_cast<size_t>(place) >= shop.Places.size()) return;
  TAmuletInShop& asked = shop.Places[static_cast<size_t>(place)];
  // Refusing an already selected place keeps a repeated click from restarting its effect and
  // sound.
  if (asked.Bought || asked.Selected) return;
  TGame& game = p.Session.Game;
  const TAmulet* amulet = CatalogueEntry(game, asked.Name);
  if (amulet == nullptr) return;  // a place without a catalogue entry sells nothing
  // Clearing every other place first keeps at most one place selected.
  for (TAmuletInShop& other : shop.Places) other.Selected = false;
  asked.Selected = true;
  shop.Selected = place;
  game.SelectedAmulet = *amulet;
  HideInfoPanels(p);
  SetVisible(p, AmuletInfoPanel(asked.Name), true);
  if (!asked.Effect.empty()) p.Session.Host.StartEffect({"AmuletInfo", asked.Effect, 400, 230, "", 0});
  // Affordable includes the exact amount: 500 gold buys an amulet costing 500, and the two button
  // sets are shown one or the other, never both.
  const bool affordable = game.Player.Money >= amulet->Cost;
  SetVisible(p, "WAmuletInfo_TFButtons1", affordable);
  SetVisible(p, "WAmuletInfo_TFButtons2", !affordable);
  p.Session.Host.PlaySound(affordable ? "SelectAmulet" : "NoMoney");
  SetCaption(p, "WAmuletInfo_LCostCount", std::to_string(amulet->Cost));
  p.Session.Host.ShowForm("WAmuletInfo");
}

bool BuyAmulet(TProgression& p, TShopState& shop, int32_t now) {
  if (shop.Selected < 0 || static_cast<size_t>(shop.Selected) >= shop.Places.size()) return false;
  TAmuletInShop& place = shop.Places[static_cast<size_t>(shop.Selected)];
  TGame& game = p.Session.Game;
  TPlayer& player = game.Player;
  const TAmulet* amulet = CatalogueEntry(game, place.Name);
  // The dialog offers the button only when the amulet can be bought; a second click before it
  // closes must not buy it twice.
  if (amulet == nullptr || place.Bought || Owns(game, place.Name) || player.Money < amulet->Cost) return false;
  p.Session.Host.PlaySound("BuyAmulet");
  player.ActiveAmulets.push_back(place.Name);
  // The check above guarantees Money >= Cost, so Money stays non-negative, whereas PrevMoney is
  // clamped: 300 less a cost of 500 gives 0.
  player.Money -= amulet->Cost;
  // A level lost later gives back the gold it started with: that is what is left now.
  player.PrevMoney = std::max(0, player.PrevMoney - amulet->Cost);
  place.Bought = true;
  ShowGold(p);
  SetVisible(p, "WShop_B" + place.Name, false);
  // Flying must copy Selected before CloseAmuletInfo, which resets Selected to -1.
  shop.Flying = shop.Selected;
  shop.FlyStart = now;
  p.Session.Host.PlaySound("MoveAmulet");
  CloseAmuletInfo(p, shop);
  // The player is saved in the between-levels state, so the purchase is kept.
  SaveCampaignPlayer(p, kStateBetweenLevels);
  p.Session.Host.RedrawAll();
  return true;
}

void LandFlyingAmulet(TProgression& p, TShopState& shop, int32_t now) {
  // Meant to be called repeatedly with the current time; with FlyStart 1000, nothing happens at
  // 1699, and the amulet lands at 1700 (700 ms later).
  if (shop.Flying < 0 || now - shop.FlyStart < kAmuletFlightMs) return;
  const TAmuletInShop& place = shop.Places[static_cast<size_t>(shop.Flying)];
  shop.Flying = -1;
  p.Session.Host.SetProperty("WShop_L" + place.Name, "Picture", place.SmallPicture);
  SetVisible(p, "WShop_L" + place.Name, true);
  p.Session.Host.RedrawAll();
}

void CloseAmuletInfo(TProgression& p, TShopState& shop) {
  // Clearing the selection lets AskAmulet select any unbought place again.
  for (TAmuletInShop& place : shop.Places) place.Selected = false;
  shop.Selected = -1;
  p.Session.Host.EndEffect("AmuletInfo");
  HideInfoPanels(p);
}

TCampaignScreen CloseShop(TProgression& p, TShopState& shop) {
  p.Session.Host.EndEffect("AmuletInfo");
  // The state is reset before leaving, and the between-level screen is chosen by whether the
  // Stacker campaign is played.
  shop = TShopState{};
  if (StackerCampaignPlayed(p)) return ShowStackerBetweenLevels(p);
  return ShowBetweenLevels(p);
}

void ChangeShopGold(TProgression& p, TShopState& shop, int32_t delta) {
  TPlayer& player = p.Session.Game.Player;
  // Any delta that is not positive, including 0, subtracts; 3000 gold with delta -1 gives max(0,
  // -7000) = 0.
  player.Money = std::max(0, player.Money + (delta > 0 ? kDebugGold : -kDebugGold));
  ShowGold(p);
  ShowPlaces(p, shop);
}

}  // namespace zv
