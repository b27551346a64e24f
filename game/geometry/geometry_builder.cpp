// The geometry set from the board grid and the piece description.
#include "game/geometry/geometry_builder.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

#include "game/geometry/frag_numbers.h"

namespace zv {

namespace {

// Corner points are one more than cells in each direction, since every cell edge needs both end
// points.
constexpr int32_t kCornerColumns = kBoardColumns + 1;  // 24 corner points to a row
constexpr int32_t kCornerRows = kBoardRows + 1;        // 91 rows of corner points
// 35 / 2 rounded down: each cell's centre point lies at (17, 17) from its top-left corner.
constexpr int32_t kCentreShift = 17;                   // the centre point inside a cell

// Row-major over 24 columns: row 1, column 0 is point 24. The largest index, 91 × 24 + 90 × 23 - 1
// = 4253, fits in 16 bits.
uint16_t CornerIndex(int32_t row, int32_t column) {
  return static_cast<uint16_t>(row * kCornerColumns + column);
}
// Centre points follow all 2184 corner points, so cell (0, 0) has its centre at index 2184.
uint16_t CentreIndex(int32_t row, int32_t column) {
  return static_cast<uint16_t>(kCornerRows * kCornerColumns + row * kBoardColumns + column);
}

// Any byte up to and including the space, control characters among them, counts as blank at either
// end.
std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return std::string(s.substr(a, b - a));
}

// Rejects empty text, any trailing character and values outside int32; std::from_chars also
// refuses a leading "+".
bool ReadNumber(std::string_view s, int32_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Frag numbers of a shape laid at the board's top-left, each cell moved by `at` cells.
std::vector<int32_t> PlaceShape(const std::vector<TShapeFrag>& frags, int32_t at) {
  std::vector<int32_t> placed;
  for (const TShapeFrag& f : frags) placed.push_back(FragNumber(f.Row + at, f.Column + at, f.Kind));
  return placed;
}

bool Connected(const std::vector<TShapeFrag>& frags) {
  // ParsePieceShapes calls this only after checking that the shape has frags, so placed[0] exists.
  const std::vector<int32_t> placed = PlaceShape(frags, 1);
  // Breadth-first search from the first frag; seen grows while it is walked by index, which stays
  // valid when push_back reallocates.
  std::vector<int32_t> seen{placed[0]};
  for (size_t i = 0; i < seen.size(); ++i)
    for (int32_t n : FragNeighbours(seen[i]))
      if (std::find(placed.begin(), placed.end(), n) != placed.end() &&
          std::find(seen.begin(), seen.end(), n) == seen.end())
        seen.push_back(n);
  return seen.size() == placed.size();
}

// Shifts the shape so its smallest row and column are 0, then sorts by row, column and kind, so
// two equal shapes compare equal whatever order their frags were given in; the list must not be
// empty.
std::vector<TShapeFrag> Normalised(std::vector<TShapeFrag> frags) {
  int32_t minRow = frags.front().Row, minColumn = frags.front().Column;
  for (const TShapeFrag& f : frags) {
    minRow = std::min(minRow, f.Row);
    minColumn = std::min(minColumn, f.Column);
  }
  for (TShapeFrag& f : frags) {
    f.Row -= minRow;
    f.Column -= minColumn;
  }
  std::sort(frags.begin(), frags.end());
  return frags;
}

}  // namespace

bool ParsePieceShapes(std::string_view text, std::vector<TPieceShape>& out, std::string& error) {
  out.clear();
  std::istringstream lines{std::string(text)};
  std::string raw;
  int32_t lineNo = 0;
  std::set<std::string> bases;
  while (std::getline(lines, raw)) {
    ++lineNo;
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    // A "#" anywhere cuts the rest of the line before trimming, so a line holding only a comment
    // is skipped.
    const std::string line = Trim(raw.substr(0, raw.find('#')));
    if (line.empty()) continue;
    if (!line.starts_with("piece ")) {
      error = where + "expected \"piece <Base>: <cells>\"";
      return false;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      error = where + "no \":\" after the piece's name";
      return false;
    }
    TPieceShape shape;
    shape.Line = lineNo;
    // The line starts with "piece ", which holds no colon, so colon is at least 6 and the name is
    // the trimmed text between them.
    shape.Base = Trim(std::string_view(line).substr(6, colon - 6));
    if (shape.Base.empty() || shape.Base.find_first_of(" \t\"<>&") != std::string::npos ||
        shape.Base.size() + 6 > kMaxGeometryName) {  // Base + rotation + "s.png" fits 32
      error = where + "bad piece name \"" + shape.Base + "\"";
      return false;
    }
    // The set keeps every base seen so far; a second line with the same base fails.
    if (!bases.insert(shape.Base).second) {
      error = where + "piece \"" + shape.Base + "\" described twice";
      return false;
    }
    std::istringstream cells(line.substr(colon + 1));
    std::string cell;
    // Cells are separated by whitespace; "0,1:TR" adds the frags (0, 1, top) and (0, 1, right).
    while (cells >> cell) {
      const size_t comma = cell.find(','), kinds = cell.find(':');
      int32_t row = 0, column = 0;
      // kinds < comma rejects forms such as "1:2,3", and kinds + 1 == cell.size() rejects a cell
      // with no kind letters; rows and columns must lie in 0..10.
      if (comma == std::string::npos || kinds == std::string::npos || kinds < comma ||
          !ReadNumber(std::string_view(cell).substr(0, comma), row) ||
          !ReadNumber(std::string_view(cell).substr(comma + 1, kinds - comma - 1), column) ||
          row < 0 || column < 0 || row > 10 || column > 10 || kinds + 1 == cell.size()) {
        error = where + "bad cell \"" + cell + "\" (expected row,column:KINDS)";
        return false;
      }
      for (char k : cell.substr(kinds + 1)) {
        // A letter's position in "TRBL" is its frag kind, matching TFragKind 0 to 3.
        const size_t kind = std::string_view("TRBL").find(k);
        if (kind == std::string_view::npos) {
          error = where + "unknown frag kind '" + std::string(1, k) + "' (use T, R, B, L)";
          return false;
        }
        const TShapeFrag frag{row, column, static_cast<int32_t>(kind)};
        if (std::find(shape.Frags.begin(), shape.Frags.end(), frag) != shape.Frags.end()) {
          error = where + "frag " + cell + " given twice";
          return false;
        }
        shape.Frags.push_back(frag);
      }
    }
    if (shape.Frags.empty() || shape.Frags.size() > static_cast<size_t>(kMaxFishkaFrags)) {
      error = where + "a piece has 1 to 12 frags, \"" + shape.Base + "\" has " +
              std::to_string(shape.Frags.size());
      return false;
    }
    if (!Connected(shape.Frags)) {
      error = where + "the frags of \"" + shape.Base + "\" do not all share edges";
      return false;
    }
    // Normalised only after the connectivity test, which works on the frags as given.
    shape.Frags = Normalised(shape.Frags);
    out.push_back(std::move(shape));
  }
  if (out.empty()) {
    error = "no pieces described";
    return false;
  }
  return true;
}

std::vector<TShapeFrag> TurnShapeClockwise(const std::vector<TShapeFrag>& frags) {
  // With y pointing down, a quarter turn clockwise takes (x, y) to (-y, x): the cell
  // (row, column) goes to (column, -row - 1) and each triangle to the next kind.
  std::vector<TShapeFrag> turned;
  for (const TShapeFrag& f : frags)
    turned.push_back({f.Column, -f.Row - 1, (f.Kind + 1) % kFragsPerCell});
  return Normalised(turned);
}

// Corner points come first, then the cell centres, which is the layout CornerIndex and CentreIndex
// assume; the largest coordinate, 90 × 35 = 3150, fits in int16.
TOnePoints BuildGridPoints() {
  TOnePoints points;
  for (int32_t r = 0; r < kCornerRows; ++r)
    for (int32_t c = 0; c < kCornerColumns; ++c)
      points.push_back({static_cast<int16_t>(c * kCellSize), static_cast<int16_t>(r * kCellSize)});
  for (int32_t r = 0; r < kBoardRows; ++r)
    for (int32_t c = 0; c < kBoardColumns; ++c)
      points.push_back({static_cast<int16_t>(c * kCellSize + kCentreShift),
                        static_cast<int16_t>(r * kCellSize + kCentreShift)});
  return points;
}

TFrags BuildGridFrags() {
  // Indexed by frag number, one entry for each of the 8280 frags.
  TFrags frags(kFragCount);
  for (int32_t n = 0; n < kFragCount; ++n) {
    const int32_t r = FragRow(n), c = FragColumn(n), kind = FragKindOf(n);
    // Example: frag 97 (row 1, column 1, right) takes tr = 26, br = 50 and centre = 2184 + 23 + 1
    // = 2208, giving the corners {26, 50, 2208}.
    const uint16_t tl = CornerIndex(r, c), tr = CornerIndex(r, c + 1);
    const uint16_t br = CornerIndex(r + 1, c + 1), bl = CornerIndex(r + 1, c);
    const uint16_t centre = CentreIndex(r, c);
    TFrag& f = frags[n];
    f.Kind = static_cast<uint8_t>(kind);
    switch (kind) {
      case kFragTop: f.Corners = {tl, tr, centre}; break;
      case kFragRight: f.Corners = {tr, br, centre}; break;
      case kFragBottom: f.Corners = {br, bl, centre}; break;
      default: f.Corners = {bl, tl, centre}; break;
    }
  }
  return frags;
}

TFragTypes BuildFragTypes() {
  // Drawing corners: top (top-left, top-left), right (centre x, top-right y), bottom
  // (bottom-left x, centre y), left (bottom-left x, top-left y). The right and bottom
  // triangles are drawn 17 pixels back, so every frag picture sits at its cell's corner.
  return {{3, 0, 0}, {3, 2, 0}, {3, 1, 2}, {3, 0, 1}};
}

TFishkaTypes BuildFishkaTypes(const std::vector<TPieceShape>& shapes, const TGeometry& grid) {
  TFishkaTypes types;
  for (const TPieceShape& shape : shapes) {
    std::vector<std::vector<TShapeFrag>> rotations{Normalised(shape.Frags)};
    // Turns until the first rotation comes back; four quarter turns restore any shape, so a shape
    // yields 1, 2 or 4 rotations.
    for (;;) {
      std::vector<TShapeFrag> next = TurnShapeClockwise(rotations.back());
      if (next == rotations.front()) break;
      rotations.push_back(std::move(next));
    }
    for (size_t i = 0; i < rotations.size(); ++i) {
      TFishkaType t;
      t.Name = shape.Base + std::to_string(i + 1);
      // Rotation numbers wrap: with 4 rotations Base4's next is Base1, and a shape with a single
      // rotation names itself as its next.
      t.NextName = shape.Base + std::to_string((i + 1) % rotations.size() + 1);
      t.Picture = t.Name + ".png";
      t.ShadowPicture = t.Name + "s.png";
      t.FragsCount = static_cast<int32_t>(rotations[i].size());
      // Lay the rotation at the board's top-left and take its polygons from the grid, so
      // that the piece's corners are exactly the board's.
      const std::vector<int32_t> placed = PlaceShape(rotations[i], 0);
      std::vector<std::vector<TPoint>> polygons;
      // The smallest x and y over every polygon corner of the rotation; all frag positions and
      // corners are stored relative to this point.
      TPoint topLeft{INT32_MAX, INT32_MAX};
      for (int32_t frag : placed) {
        polygons.push_back(FragPolygon(grid, frag));
        for (const TPoint& p : polygons.back()) {
          topLeft.X = std::min(topLeft.X, p.X);
          topLeft.Y = std::min(topLeft.Y, p.Y);
        }
      }
      for (size_t k = 0; k < placed.size(); ++k) {
        TFishkaFrag f;
        f.Kind = FragKindOf(placed[k]);
        TPoint anchor;
        FragAnchor(grid, placed[k], anchor);
        f.DX = anchor.X - topLeft.X;
        f.DY = anchor.Y - topLeft.Y;
        f.CornerCount = static_cast<uint8_t>(polygons[k].size());
        for (size_t c = 0; c < polygons[k].size() && c < f.Corners.size(); ++c)
          f.Corners[c] = {polygons[k][c].X - topLeft.X, polygons[k][c].Y - topLeft.Y};
        // Rotations are sorted by row, column and kind, and columns stay below 23, so placed[0] is
        // the smallest frag number: the first offset is 0 and none is negative.
        f.FragOffset = placed[k] - placed[0];
        t.Frags.push_back(f);
      }
      types.push_back(std::move(t));
    }
  }
  return types;
}

bool BuildGeometry(std::string_view piecesText, TGeometry& out, std::string& error) {
  std::vector<TPieceShape> shapes;
  if (!ParsePieceShapes(piecesText, shapes, error)) return false;
  TGeometry g;
  g.Points = BuildGridPoints();
  g.Frags = BuildGridFrags();
  g.FragTypes = BuildFragTypes();
  g.FishkaTypes = BuildFishkaTypes(shapes, g);
  // ValidateGeometry reports success with an empty string.
  error = ValidateGeometry(g);
  if (!error.empty()) return false;
  // out is only replaced after the whole set has passed validation; on any failure it is left as
  // it was.
  out = std::move(g);
  return true;
}

}  // namespace zv
