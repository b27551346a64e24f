// The game record TGame: the game state that selects the screen, the level mode and play
// source, the player, the catalogues and the free regions. Parts that belong to the screen
// (interface grids, effect lists, sounds, high scores, animation lists) are kept by the
// shell beside it; TGame holds what the rules read and write.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/lists.h"
#include "game/catalogues/catalogues.h"
#include "game/fishka_model.h"
#include "game/player_model.h"

namespace zv {

// TGame.GameState: which screen is up.
enum TGameState : uint8_t {
  kStateTitle = 0,
  kStatePlaying = 1,
  kStateLevelEditor = 2,
  kStateModal = 3,  // a modal screen over play or the editor
  kStateBetweenLevels = 4,
  kStateShop = 5,
  kStateCustomLevelList = 6,
  kStateShapeEditor = 7,
  kStateLevelCompleted = 9,
};

// TGame.LevelMode.
enum TLevelMode : uint8_t {
  kModeClassic = 1,
  kModeStacker = 2,
  kModeBonusLevel = 3,
};

// TGame.PlaySource: where the level being played came from.
enum TPlaySource : uint8_t {
  kPlayCustomLevel = 0,  // a single custom level file
  kPlayCustomPack = 1,
  kPlayCampaign = 2,
  kPlayFromEditor = 4,
  kPlayBonusLevel = 5,
};

// The shop's places, one per amulet, in this order.
inline constexpr std::array<const char*, 20> kShopAmulets = {
    "Economy1", "Economy2", "Economy3", "Economy4", "Earth1", "Earth2", "Earth3",
    "Earth4",   "Fire1",    "Fire2",    "Fire3",    "Fire4",  "Water1", "Water2",
    "Water3",   "Water4",   "Air1",     "Air2",     "Air3",   "Air4"};

struct TShopPlace {
  std::string Name;
  bool NotOwned = true;  // set while the amulet is not owned
};
struct TShop {
  std::array<TShopPlace, kShopAmulets.size()> Places;
};

struct TGame {
  uint8_t GameState = kStateTitle;
  TAllLevels ClassicLevels;
  TAllLevels StackerLevels;
  uint8_t LevelMode = kModeClassic;
  TLocations Locations;  // free regions of the board
  int32_t BoostUntil = 0;  // when a conveyor speed-up ends, 0
  TAmulets Amulets;
  TPlayer Player;
  TShop Shop;
  TEpisods ClassicEpisodes;
  TEpisods StackerEpisodes;
  TIntegers TimeMarks;  // times at which a redraw is due
  TAmulet SelectedAmulet;
  uint8_t PlaySource = kPlayCampaign;
  int32_t LevelStart = 0;  // when the level began
  TBonuses Bonuses;
};

// A shop with every place named after its amulet and not owned.
TShop NewShop();

}  // namespace zv
