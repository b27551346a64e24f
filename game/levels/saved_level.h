// What the player record keeps of a campaign beyond its counters: a level saved in
// progress (the board as the player left it, one per mode) and the pieces that finished
// Classic levels left on their cells of the episode maps. Plain records; the progression
// fills and reads them, the players file stores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/lists.h"

namespace zv {

// A piece lying on the board of a saved level ("Fishka" of "FishkasOnLevel").
struct TSavedFishka {
  int32_t Type = 0;     // fishka type index
  int32_t X = 0;        // board pixels
  int32_t Y = 0;
  TIntegers FragsBusy;  // the level frags it covers
  friend bool operator==(const TSavedFishka&, const TSavedFishka&) = default;
};

// A Stacker zone still in play ("Zon" of "Zones"): its place and its frags relative to FFrag.
struct TSavedZon {
  double X = 0;
  double Y = 0;
  int32_t FFrag = 0;
  int32_t FragImage = 0;
  TIntegers Frags;
  friend bool operator==(const TSavedZon&, const TSavedZon&) = default;
};

// "SaveInLevel" + "Classic" / "Stacker": a level left in progress.
struct TSavedLevel {
  bool Present = false;
  std::string LevelFile;   // the campaign level's file
  TIntegers FragsShadow;   // Classic: frags added beside the level by shadow pieces
  TIntegers CompleteZones;  // Classic "ShowCompleteZon": zone numbers already complete
  std::vector<TSavedZon> Zones;  // Stacker: zones neither falling nor complete
  std::vector<TSavedFishka> Fishkas;
  friend bool operator==(const TSavedLevel&, const TSavedLevel&) = default;
};

// A piece a finished Classic level left on its map cell (a triple of "FishkiInMap").
struct TMapFishka {
  int32_t Type = 0;
  int32_t X = 0;  // board pixels
  int32_t Y = 0;
  friend bool operator==(const TMapFishka&, const TMapFishka&) = default;
};

}  // namespace zv
