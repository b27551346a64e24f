// Small levels built in code for the rules tests: cells by row and column, zones by number,
// piece weights by type name, and a harness started on such a level.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "game/geometry/frag_numbers.h"
#include "game/levels/level_model.h"
#include "game/play/harness/play_harness.h"
#include "game/play/tray/tray.h"
#include "tests/game/geometry/test_geometry.h"

namespace zv::test {

struct TCell {
  int32_t Row = 0;
  int32_t Column = 0;
  int32_t Zone = 0;
};

inline int32_t TypeNamed(const std::string& name) {
  const int32_t t = FishkaTypeByName(ShippedGeometry().FishkaTypes, name);
  EXPECT_GE(t, 0) << "no piece type " << name;
  return t;
}

// The four frags of a cell.
inline TIntegers CellFrags(int32_t row, int32_t column) {
  return {FragNumber(row, column, 0), FragNumber(row, column, 1), FragNumber(row, column, 2),
          FragNumber(row, column, 3)};
}

// A level of whole cells; weights by type name.
inline TLevel MakeLevel(std::initializer_list<TCell> cells,
                        std::initializer_list<std::pair<const char*, int32_t>> weights,
                        uint8_t kind = kLevelClassic) {
  TLevel level;
  level.Kind = kind;
  level.TrackSpeed = 60;
  level.AddFishka = 2000;
  level.TimerLose = 5000;
  level.DropSection = 8000;
  for (const TCell& c : cells)
    for (int32_t f : CellFrags(c.Row, c.Column)) {
      level.Frags.push_back(f);
      level.FragZones.push_back(c.Zone);
    }
  level.FragZonesCopy = level.FragZones;
  level.FishkaWeights.assign(ShippedGeometry().FishkaTypes.size(), 0);
  for (const auto& [name, weight] : weights) level.FishkaWeights[TypeNamed(name)] = weight;
  level.FragOwner.assign(level.Frags.size(), -1);
  level.FragsInLevel = static_cast<int32_t>(level.Frags.size());
  return level;
}

// A Stacker level: each zone is a list of cells; the zone records get X, Y and FFrag of their
// first cell.
inline TLevel MakeStackerLevel(const std::vector<std::vector<std::pair<int32_t, int32_t>>>& zones,
                               std::initializer_list<std::pair<const char*, int32_t>> weights) {
  TLevel level = MakeLevel({}, weights, kLevelStacker);
  for (size_t z = 0; z < zones.size(); ++z) {
    TZon zon;
    const auto [row0, column0] = zones[z].front();
    zon.X = column0 * kCellSize;
    zon.Y = row0 * kCellSize;
    zon.FFrag = FragNumber(row0, column0, 0);
    for (const auto& [row, column] : zones[z])
      for (int32_t f : CellFrags(row, column)) {
        level.Frags.push_back(f);
        level.FragZones.push_back(static_cast<int32_t>(z));
        zon.Frags.push_back(f - zon.FFrag);
        ++zon.FragsCount;
      }
    level.Zons.push_back(zon);
  }
  level.FragZonesCopy = level.FragZones;
  level.FragOwner.assign(level.Frags.size(), -1);
  return level;
}

// An amulet of the catalogue with its power and time.
inline TAmulet Amulet(const std::string& name, int32_t power = 0, int32_t time = 0) {
  TAmulet a;
  a.Name = name;
  a.Power = power;
  a.Time = time;
  return a;
}

// A harness on a level, started at tick 1000.
inline std::unique_ptr<TPlayHarness> StartedHarness(const TLevel& level, uint64_t seed = 7) {
  auto h = std::make_unique<TPlayHarness>(ShippedGeometry(), seed);
  h->SetLevel(level);
  EXPECT_TRUE(h->Start(1000));
  return h;
}

// A piece of a type put into the tray at the tray's right end, as AddFishka would (the
// harness's random choice is not needed).
inline int32_t AddTrayPiece(TPlayHarness& h, const std::string& type, double x = -1) {
  h.Play.ForcedNextType = TypeNamed(type);
  const int32_t added = AddFishka(h.Session);
  EXPECT_GE(added, 0);
  if (added >= 0 && x >= 0) {
    TFishka& f = h.Play.Fishkas[added];
    f.PosX = f.TargetX = x;
    f.X = static_cast<int32_t>(x);
  }
  return added;
}

// Takes tray piece i, turns it to the type and puts it on the frags of the placement.
inline bool PutTrayPiece(TPlayHarness& h, size_t i, const std::string& type,
                         const TIntegers& placement) {
  if (!h.TakeTrayPiece(i)) return false;
  if (!h.TurnTo(TypeNamed(type))) return false;
  return h.PutOnPlacement(placement);
}

}  // namespace zv::test
