// Clearing a level's lists and the play state, and the small lookups on the level.
#include "game/fishka_model.h"
#include "game/game_state.h"
#include "game/levels/level_model.h"

namespace zv {

// Scans level.Frags from the front and returns the position of the first entry equal to frag, or
// -1 when there is none (also for an empty list); for example, Frags {4, 7, 7} and frag 7 give 1.
int32_t LevelFragIndex(const TLevel& level, int32_t frag) {
  for (size_t i = 0; i < level.Frags.size(); ++i)
    if (level.Frags[i] == frag) return static_cast<int32_t>(i);
  return -1;
}

void ClearLevelLists(TLevel& level) {
  level.Frags.clear();
  level.FragZones.clear();
  level.FragZonesCopy.clear();
  level.Zons.clear();
  level.FishkaWeights.clear();
  level.ZonesStatus.clear();
  level.FragOwner.clear();
  level.OuterFrags.clear();
  level.Pictures.clear();
}

// Puts the play fields back to their starting values: both lists are emptied, Held and
// ForcedNextType go to -1, NearLose goes off and DropOpen goes on.
void ClearPlay(TPlayFields& play) {
  play.TStack.clear();
  play.Fishkas.clear();
  play.Held = -1;
  play.NearLose = false;
  play.DropOpen = true;
  play.ForcedNextType = -1;
}

// The two steps work on separate objects, so their order does not change the result.
void ClearLevel(TLevel& level, TPlayFields& play) {
  ClearLevelLists(level);
  ClearPlay(play);
}

// Fills one shop place for each entry of kShopAmulets, at the same index and in the same order,
// and pairs each amulet with true.
TShop NewShop() {
  TShop shop;
  for (size_t i = 0; i < kShopAmulets.size(); ++i) shop.Places[i] = {kShopAmulets[i], true};
  return shop;
}

}  // namespace zv
