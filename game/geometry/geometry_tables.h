// The board's geometry tables, loaded once from the geometry set "SqrTri2": grid points,
// the polygon of every frag, the frag types (corner counts, drawing corners) and the fishka
// types (piece shapes, one per shape and rotation).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry_types.h"
#include "game/geometry/frag_numbers.h"

namespace zv {

inline constexpr int32_t kMaxFragCorners = 10;      // corner slots of a frag record
inline constexpr int32_t kMaxFishkaFrags = 12;      // frags of a piece, 1..12
inline constexpr int32_t kMaxFishkaFragCorners = 5;  // corner slots of a piece's frag entry
inline constexpr size_t kMaxGeometryName = 32;       // names and picture names of fishka types
inline constexpr int32_t kFragTypeCount = 4;         // one frag type per frag kind

// One grid vertex in board pixels.
struct TOnePoint {
  int16_t X = 0;
  int16_t Y = 0;
  friend bool operator==(const TOnePoint&, const TOnePoint&) = default;
};
using TOnePoints = std::vector<TOnePoint>;

// One frag, indexed by frag number: its kind and its polygon as indices into the points.
struct TFrag {
  uint8_t Kind = 0;
  std::array<uint16_t, kMaxFragCorners> Corners{};  // the first CornerCount(kind) are used
  friend bool operator==(const TFrag&, const TFrag&) = default;
};
using TFrags = std::vector<TFrag>;

// One frag type, indexed by frag kind.
struct TFragType {
  uint8_t CornerCount = 3;
  uint8_t DrawXCorner = 0;  // index into the frag's corners whose x is the drawing x
  uint8_t DrawYCorner = 0;  // index into the frag's corners whose y is the drawing y
  friend bool operator==(const TFragType&, const TFragType&) = default;
};
using TFragTypes = std::vector<TFragType>;

// The right triangle is drawn 17 pixels left of its drawing x, the bottom triangle 17 pixels
// above its drawing y, so that every frag picture sits at its cell's corner.
inline constexpr int32_t kHalfCellShift = 17;

// One frag of a piece shape.
struct TFishkaFrag {
  int32_t Kind = 0;
  int32_t DX = 0;  // drawing anchor of the frag minus the piece's top-left corner
  int32_t DY = 0;
  uint8_t CornerCount = 0;
  std::array<TPoint, kMaxFishkaFragCorners> Corners{};  // offsets from the piece's corner
  int32_t FragOffset = 0;  // frag number of this frag minus that of the piece's first frag
  friend bool operator==(const TFishkaFrag&, const TFishkaFrag&) = default;
};

// One piece shape in one rotation.
struct TFishkaType {
  std::string Name;
  std::string NextName;  // the same shape turned one step
  int32_t FragsCount = 0;
  std::string Picture;        // level and bonus files name piece types by this
  std::string ShadowPicture;  // picture of the piece as a shadow piece
  std::vector<TFishkaFrag> Frags;  // FragsCount entries
  friend bool operator==(const TFishkaType&, const TFishkaType&) = default;
};
using TFishkaTypes = std::vector<TFishkaType>;

// The whole set, as the engine keeps it.
struct TGeometry {
  TOnePoints Points;
  TFrags Frags;
  TFragTypes FragTypes;
  TFishkaTypes FishkaTypes;
};

// Lookups on the fishka types; -1 when nothing matches.
int32_t FishkaTypeByName(const TFishkaTypes& types, std::string_view name);
int32_t FishkaTypeByPicture(const TFishkaTypes& types, std::string_view picture);
// The next rotation (the type named by NextName) and the previous one (the type whose
// NextName is this type's Name); -1 when the chain is broken.
int32_t NextRotation(const TFishkaTypes& types, int32_t type);
int32_t PreviousRotation(const TFishkaTypes& types, int32_t type);

// A frag's polygon in board pixels (its corner count from its frag type); empty when the
// frag number or its record is outside the tables.
TPoints FragPolygon(const TGeometry& g, int32_t frag);
// A frag's drawing anchor in board pixels: its drawing-x corner's x and drawing-y corner's y
// (the kind 1 and 2 shifts not applied). {0, 0} and false for a frag outside the tables.
bool FragAnchor(const TGeometry& g, int32_t frag, TPoint& anchor);
// Where a frag's picture goes: the anchor with the right triangle moved 17 left and the
// bottom triangle 17 up, i.e. the cell's top-left corner.
TPoint FragPicturePosition(int32_t kind, TPoint anchor);

// Checks that every index in the tables stays inside its table: frag kinds 0..3, corner
// counts within their slots, point indices below the point count, drawing corners within
// the corner count, piece frag counts 1..12, names of at most 32 characters, NextName naming
// a type. Returns an empty text when the set is sound, otherwise what is wrong.
std::string ValidateGeometry(const TGeometry& g);

}  // namespace zv
