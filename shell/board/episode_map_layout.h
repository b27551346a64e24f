// Where the Classic episode map lies on the between-levels screen: the map picture's
// rectangle, the 20 x 13 grid of map places laid over it, and the size of the level tiles
// drawn at the places. Header only, so that the picture generator (which paints the path
// between the places into the map picture) and the screen use the same numbers.
#pragma once

#include <cstdint>

namespace zv {

// The map picture ("Map" of the episode) is drawn at (kMapLeft, kMapTop) and fills
// kMapWidth x kMapHeight: between the episode name at the top and the buttons below.
inline constexpr int32_t kMapGridColumns = 20;
inline constexpr int32_t kMapGridRows = 13;
inline constexpr int32_t kMapCellWidth = 37;
inline constexpr int32_t kMapCellHeight = 29;
inline constexpr int32_t kMapLeft = 30;
inline constexpr int32_t kMapTop = 70;
inline constexpr int32_t kMapWidth = kMapGridColumns * kMapCellWidth;   // 740
inline constexpr int32_t kMapHeight = kMapGridRows * kMapCellHeight;    // 377

// A level's tile on the map: its preview at half size, centred on its place.
inline constexpr int32_t kMapTileWidth = 90;
inline constexpr int32_t kMapTileHeight = 64;

struct TMapSpot {
  int32_t X = 0;
  int32_t Y = 0;
  friend constexpr bool operator==(const TMapSpot&, const TMapSpot&) = default;
};

// The centre of a map place (0-based column and row) in screen pixels.
constexpr TMapSpot MapPlaceCentre(int32_t column, int32_t row) {
  return {kMapLeft + column * kMapCellWidth + kMapCellWidth / 2,
          kMapTop + row * kMapCellHeight + kMapCellHeight / 2};
}

// The same inside the map picture (its top-left corner is (0, 0)).
constexpr TMapSpot MapPlaceInPicture(int32_t column, int32_t row) {
  const TMapSpot s = MapPlaceCentre(column, row);
  return {s.X - kMapLeft, s.Y - kMapTop};
}

// The top-left corner of a level's tile at a map place.
constexpr TMapSpot MapTileCorner(int32_t column, int32_t row) {
  const TMapSpot s = MapPlaceCentre(column, row);
  return {s.X - kMapTileWidth / 2, s.Y - kMapTileHeight / 2};
}

}  // namespace zv
