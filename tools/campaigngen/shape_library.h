// The level shapes of the generated campaigns (content/campaigns/shapes.txt): pictures a
// player recognises, each made of zones painted with simple figures on a grid of cells, and
// turned into the rows of a level description (tools/levelgen/level_source.h).
//
//   shape Lantern 12 13        name, width and height in cells (at most 20 x 14)
//     A rect 5 0 7 1           zone A: a figure; later lines paint over earlier ones
//     B ellipse 6 7 5 5
//     C rect 0 6 12 8 on B     "on X": only where zone X lies so far (to cut a zone)
//     . circle 6 7 1.5         "." cuts a hole
//   end
//
// Figures (numbers in cells, fractions allowed; y grows downwards):
//   rect X0 Y0 X1 Y1 | ellipse CX CY RX RY | circle CX CY R | poly X,Y X,Y X,Y ...
//   star CX CY R r POINTS [TURN°] | ring CX CY R r
//
// Every cell is cut into four triangles (top, right, bottom, left); a triangle belongs to
// the zone whose figure holds its centre. A cell becomes whole, or half a cell along a
// diagonal where a figure's edge runs slantwise (or, with whole cells only, whole or empty
// by the majority of its triangles). A zone that falls apart keeps its largest part; the
// other parts join the zone they touch most (or are left out when they touch none).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zv::campaigngen {

struct TFigure {
  std::string Kind;
  std::vector<double> Numbers;
};

struct TPaint {
  char Zone = '.';  // '.' cuts a hole
  char On = 0;      // paint only over this zone (0: everywhere)
  TFigure Figure;
};

struct TShape {
  std::string Name;
  int Width = 0;
  int Height = 0;
  std::vector<TPaint> Paints;
};

using TShapeLibrary = std::map<std::string, TShape>;

// Reads the library. False with "<file>:<line>: <what is wrong>".
bool ReadShapeLibrary(std::string_view text, std::string_view fileName, TShapeLibrary& out,
                      std::string& error);

struct TRasterOptions {
  bool WholeCells = false;  // no half cells (an episode of square pieces only)
  bool Mirror = false;      // left and right swapped
  int BrickWidth = 0;       // Stacker: the shape is laid in stones this many cells wide and two
                            // rows high, each course shifted half a stone (0: the painted zones)
};

// Shapes stacked top to bottom, each centred on the widest, as one shape (a Stacker tower of
// several parts).
TShape StackShapes(const std::vector<const TShape*>& parts);

// The shape's rows in the level description's cell syntax, zones lettered A, B, ... in the
// order they first appear. Rows and columns left empty at the edges are dropped.
std::vector<std::string> RasteriseShape(const TShape& shape, const TRasterOptions& options);

// The most stones a Stacker shape may be laid in (the zone letters of a description, less one).
inline constexpr int kMostStones = 85;

// The number of zones of rasterised rows.
int ZoneCount(const std::vector<std::string>& rows);

}  // namespace zv::campaigngen
