// Builds the geometry set from the board grid and a text description of the piece shapes:
// the grid points, the frag polygons, the frag types and every rotation of every piece as a
// fishka type. The build's generator writes the result as the set's four files; tests build
// it the same way.
//
// Piece description, one shape a line ("#" starts a comment):
//   piece <Base>: <cell> <cell> ...
// where a cell is "row,column:KINDS" with KINDS made of T, R, B, L (top, right, bottom, left
// triangle). The shape is turned clockwise a quarter at a time until it repeats; rotation i
// (from 1) is the fishka type named Base + i with the picture Base + i + ".png" and the shadow
// picture Base + i + "s.png", and each type's NextName is the following rotation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/geometry/geometry_tables.h"

namespace zv {

// One frag of a shape description: the cell it lies in (relative) and its kind.
struct TShapeFrag {
  int32_t Row = 0;
  int32_t Column = 0;
  int32_t Kind = 0;
  friend auto operator<=>(const TShapeFrag&, const TShapeFrag&) = default;
};

struct TPieceShape {
  std::string Base;
  std::vector<TShapeFrag> Frags;
  int32_t Line = 0;  // line of the description, for messages
};

// Reads the piece description; false with "line N: ..." in error when it is malformed (an
// unknown kind letter, a repeated frag, more than 12 frags, frags that do not share edges,
// a name that would be longer than 32 characters, a base used twice).
bool ParsePieceShapes(std::string_view text, std::vector<TPieceShape>& out, std::string& error);

// The shape turned a quarter clockwise and moved so that its smallest row and column are 0.
std::vector<TShapeFrag> TurnShapeClockwise(const std::vector<TShapeFrag>& frags);

// The grid of the board: corner points (row-major, 91 rows of 24) then the cell centres
// (row-major, 90 rows of 23); each frag's polygon runs clockwise from a cell corner: top
// (top-left, top-right, centre), right (top-right, bottom-right, centre), bottom
// (bottom-right, bottom-left, centre), left (bottom-left, top-left, centre).
TOnePoints BuildGridPoints();
TFrags BuildGridFrags();
TFragTypes BuildFragTypes();

// Every rotation of every shape, in description order.
TFishkaTypes BuildFishkaTypes(const std::vector<TPieceShape>& shapes, const TGeometry& grid);

// The whole set from the piece description; false with the reason when it cannot be built.
bool BuildGeometry(std::string_view piecesText, TGeometry& out, std::string& error);

}  // namespace zv
