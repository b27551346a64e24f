// The amulets a player owns, shown on the screens between levels (the Classic map's plaque,
// below the Stacker screen's panel) as a row of their small pictures under the shop's words
// "Your amulets", so that a player sees what was bought without opening the shop. The labels
// are made the first time a screen shows them.
#include <algorithm>

#include "game/progression/shop.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {

namespace {

// The small amulet pictures (28 px square) are laid every 30 px.
constexpr int32_t kAmuletStep = 30;

struct TAmuletRow {
  const char* Form;
  int32_t Left, Top, PerRow;
};

// The Classic map: right of the next level's number, above Play; the Stacker screen: under its
// panel, across the night scene.
constexpr TAmuletRow kRows[] = {{"WBetweenLevel", 474, 456, 10}, {"WBetweenLevelStacker", 100, 446, 20}};

std::string AmuletLabel(const char* form, size_t i) { return std::string(form) + "_LAmulet" + std::to_string(i + 1); }

// The label, made like the form's own when it is missing; false when it cannot be.
bool EnsureLabel(TKelGameEngine& g, const std::string& name, const char* form) {
  if (g.Ui.GetObjectByName(name) != nullptr) return true;
  try {
    g.Ui.AddObject(name, form, "TKelLabel");
  } catch (const std::exception& e) {
    g.WriteLog(std::string("Error ShowOwnedAmulets: ") + e.what());
    return false;
  }
  if (auto* parent = g.Ui.GetObjectAs<TKelForm>(form)) parent->CollectChildren();
  return true;
}

}  // namespace

void ShowOwnedAmulets(TScreenFlow& flow) {
  TKelGameEngine& g = flow.Game;
  std::vector<TAmuletInShop> owned = ShopPlaces(g.Game);
  const t_Strings& active = g.Game.Player.ActiveAmulets;
  std::erase_if(owned, [&](const TAmuletInShop& p) {
    return p.SmallPicture.empty() || std::find(active.begin(), active.end(), p.Name) == active.end();
  });
  for (const TAmuletInShop& place : owned) flow.Host.LoadPicture(place.SmallPicture);
  const std::string yours = g.Ui.GetObjectByName("WShop_LYours") ? g.Ui.GetObjectValue("WShop_LYours", "Caption").AsText()
                                                                 : std::string("Your amulets");
  for (const TAmuletRow& row : kRows) {
    if (g.Ui.GetObjectByName(row.Form) == nullptr) continue;
    const std::string caption = std::string(row.Form) + "_LAmulets";
    if (!EnsureLabel(g, caption, row.Form)) continue;
    for (const auto& [property, value] :
         {std::pair<const char*, std::string>{"Left", std::to_string(row.Left)}, {"Top", std::to_string(row.Top)},
          {"Width", std::to_string(row.PerRow * kAmuletStep)}, {"Height", "18"}, {"Color", "15780056"},
          {"MouseOverColor", "15780056"}, {"Caption", yours}, {"Visible", owned.empty() ? "False" : "True"}})
      flow.SetWidget(caption, property, value);
    for (size_t i = 0; i < kShopAmulets.size(); ++i) {
      const std::string name = AmuletLabel(row.Form, i);
      const bool shown = i < owned.size();
      if (!shown && g.Ui.GetObjectByName(name) == nullptr) continue;
      if (!EnsureLabel(g, name, row.Form)) break;
      if (shown) {
        const std::string& picture = owned[i].SmallPicture;
        const int32_t column = static_cast<int32_t>(i) % row.PerRow, line = static_cast<int32_t>(i) / row.PerRow;
        for (const auto& [property, value] :
             {std::pair<const char*, std::string>{"AutoSize", "asPicture"}, {"Picture", picture},
              {"MouseOverPicture", picture}, {"MouseDownPicture", picture},
              {"Left", std::to_string(row.Left + column * kAmuletStep)},
              {"Top", std::to_string(row.Top + 20 + line * kAmuletStep)}})
          flow.SetWidget(name, property, value);
      }
      flow.SetWidget(name, "Visible", shown ? "True" : "False");
    }
  }
}

}  // namespace zv
