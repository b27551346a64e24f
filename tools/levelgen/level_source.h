// Level descriptions: the text sources of the campaign levels (content/levels/*.txt) and
// how they become level files. A description names the level's settings and draws its
// shape as a grid of cells, three characters a cell:
//
//   title    The Lantern                       the level's title
//   type     Classic                           Classic, Stacker or Bonus
//   picture  LevelBack1.jpg                    background picture (in the archive)
//   music    night1.mod                        optional
//   timers   AddFishka 3500 DropSection 8000 TimerLose 9000 TrackSpeed 40
//   chances  TimeShadowFishka 0.00 TimeBonusFishka 0.10
//   grid     Color 16777215 Alpha 60
//   pieces   Sqr1 10 Rect1 4 ...               piece types (by name) and their weights
//   bonus    ZonesSpeed 25 ZonesCount 6 TimerLevel 90 Gold 200 AddZona 3500   (Bonus only)
//   zones    Sqr1 3 Rect1 1                    shapes of the falling zones    (Bonus only)
//   regions  A 3 B 6                           Stacker: colour region of a zone (optional)
//   creature CreatureOwl.png 0 0 96 80         Stacker: the creature on top of the tower, its
//                                              picture and the part shown (optional)
//   shape                                      the rows of the level, up to "end"
//   ...
//   end
//
// A cell of the shape is three characters: "AAA" (or " A ") a whole cell of zone A;
// "A/B" the cell cut along "/", A the upper-left half (top and left triangles), B the
// lower-right half (right and bottom); "A\B" cut along "\", A the lower-left half (bottom
// and left), B the upper-right half (top and right); "." or a blank for nothing, so "A/."
// is half a cell. Zone letters are A-Z, a-z, 0-9 and the symbols of kZoneSymbols; zones are numbered in the order they
// first appear, row by row. Every zone must hang together by its triangles' edges.
//
// Placement: a Classic shape (at most 20 x 14 cells) is centred on the board with DeltaX
// and DeltaY taking up the half cell an odd size leaves; a Stacker shape (at most 20 cells
// wide) stands on the board's last row, centred, and may be taller than the 14 rows on
// screen: the rows above come into view as the zones below vanish. Stacker zones get
// their colour regions so that touching zones differ.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists.h"
#include "game/geometry/geometry_tables.h"
#include "game/levels/level_model.h"

namespace zv::levelgen {

// The part of the board a Classic level may use, and the rows on screen in Stacker.
inline constexpr int32_t kClassicColumns = 20;
inline constexpr int32_t kClassicRows = 14;
inline constexpr int32_t kStackerColumns = 20;
inline constexpr int32_t kStackerVisibleRows = 14;
inline constexpr int32_t kRegionCount = 11;
// Symbols that name zones besides letters and digits (a tall Stacker tower has more than 62).
inline constexpr const char* kZoneSymbols = "!$%&()*+,-:;<=>?@[]^_{}~";

struct TLevelSource {
  std::string Name;  // the level file's base name (the description's file name part)
  uint8_t Kind = kLevelClassic;
  TLevel Level;            // the level as the game reads it
  int32_t ZoneCount = 0;
  TIntegers ZoneRegions;   // colour region (1..11) of each zone, for previews and Stacker
  int32_t ShapeRows = 0;   // size of the drawn shape in cells
  int32_t ShapeColumns = 0;
};

// Reads a description. False with "<file>:<line>: <what is wrong>" for an unknown key, a
// piece name the set lacks, a malformed cell, a shape too large, a zone that falls apart,
// or a setting missing for the level's type.
bool ParseLevelSource(std::string_view text, std::string_view fileName, const TGeometry& geometry,
                      TLevelSource& out, std::string& error);

// The level file's text as the game's level writer makes it (a bonus level gets the
// "Type", "Bonus" and "ZonesWeights" the writer leaves to the editor's Classic and Stacker
// levels).
std::string LevelDocumentText(TLevelSource& source, const TGeometry& geometry);

// The level file's name: Name + ".xml".
std::string LevelFileName(const TLevelSource& source);

}  // namespace zv::levelgen
