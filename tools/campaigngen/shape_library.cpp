/*
 * Reads the shape library text into named shapes made of ordered paint figures, and turns a shape
 * into the rows of a level description. RasteriseShape samples the centre of each of a cell's four
 * triangles through LabelAt, where later paints override earlier ones. Expressible then snaps each
 * cell to a form the syntax can hold, the cells are optionally relabelled into Stacker stones,
 * stray zone parts are merged, and the zones are lettered afresh with empty edges cropped.
 * StackShapes only shifts figure coordinates, so a stacked shape is rasterised like any other. No
 * state is kept between calls.
 */
#include "tools/campaigngen/shape_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace zv::campaigngen {

namespace {

// These bound a shape's size when it is read; the error text in ReadShapeLibrary spells out 20 x
// 14 by hand, so it must change with these values.
constexpr int kMaxWidth = 20;
constexpr int kMaxHeight = 14;
// The zone letters of a level description: letters, digits and its zone symbols.
constexpr const char* kStoneLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!$%&()*+,-:;<=>?@[]^_{}~";

// Number counts each figure kind accepts; ReadShapeLibrary rejects a paint whose count falls
// outside them, so Inside indexes Numbers without checks.
struct TFigureRule {
  const char* Kind;
  size_t MinNumbers;
  size_t MaxNumbers;
};
// star takes 5 or 6 numbers because TURN is optional; poly's 6..64 means 3 to 32 points.
constexpr TFigureRule kFigures[] = {{"rect", 4, 4}, {"ellipse", 4, 4}, {"circle", 3, 3}, {"poly", 6, 64},
                                    {"star", 5, 6}, {"ring", 4, 4}};

// Paint lines accept only these, or '.', as a zone or after "on"; the symbols of kStoneLetters
// appear only as generated letters.
bool ZoneLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Even-odd test: each edge that a ray from (x, y) towards +x crosses flips inside. xy holds x,y
// pairs, and j trails i so that the closing edge from the last vertex to the first is included.
bool InsidePolygon(const std::vector<double>& xy, double x, double y) {
  bool inside = false;
  const size_t n = xy.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    // The first test keeps only edges that span y, which also keeps yj - yi from being zero in the
    // division.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// Whether point (x, y), in cells, lies in the figure; points on the boundary of rect, ellipse,
// circle and ring count as inside. Unknown kinds hold nothing.
bool Inside(const TFigure& f, double x, double y) {
  const std::vector<double>& n = f.Numbers;
  if (f.Kind == "rect") return x >= n[0] && x <= n[2] && y >= n[1] && y <= n[3];
  if (f.Kind == "ellipse") {
    const double dx = (x - n[0]) / n[2], dy = (y - n[1]) / n[3];
    return dx * dx + dy * dy <= 1;
  }
  if (f.Kind == "circle") return std::hypot(x - n[0], y - n[1]) <= n[2];
  // The point must lie between inner radius r (n[3]) and outer radius R (n[2]) around the centre.
  if (f.Kind == "ring") {
    const double d = std::hypot(x - n[0], y - n[1]);
    return d <= n[2] && d >= n[3];
  }
  if (f.Kind == "poly") return InsidePolygon(n, x, y);
  // The star is built as a polygon of 2 × POINTS vertices that alternate outer R and inner r every
  // 180/POINTS degrees; fewer than 3 points are raised to 3. Starting at -90° puts the first tip
  // straight up because y grows downwards, and TURN rotates from there. For example, 5 points give
  // 10 vertices 36° apart, with tips at -90°, -18°, 54° and so on.
  if (f.Kind == "star") {
    const int points = std::max(3, static_cast<int>(n[4]));
    const double turn = (n.size() > 5 ? n[5] : 0) * M_PI / 180 - M_PI / 2;
    std::vector<double> xy;
    for (int i = 0; i < 2 * points; ++i) {
      const double a = turn + i * M_PI / points, r = i % 2 ? n[3] : n[2];
      xy.push_back(n[0] + r * std::cos(a));
      xy.push_back(n[1] + r * std::sin(a));
    }
    return InsidePolygon(xy, x, y);
  }
  return false;
}

// Triangles of a cell: 0 top, 1 right, 2 bottom, 3 left.
using TCell = std::array<char, 4>;
// Centroids of the four triangles cut by a cell's diagonals, in cell units, in TCell's order; the
// top triangle (0,0),(1,0),(0.5,0.5) has its centroid at (0.5, 1/6).
constexpr double kCentre[4][2] = {{0.5, 1.0 / 6}, {5.0 / 6, 0.5}, {0.5, 5.0 / 6}, {1.0 / 6, 0.5}};

// Each paint in turn replaces the label so far where its figure holds the point; a paint with On
// set applies only where the label so far equals On, so "on ." fills only what is still empty.
char LabelAt(const TShape& shape, double x, double y) {
  char label = '.';
  for (const TPaint& p : shape.Paints)
    if ((p.On == 0 || p.On == label) && Inside(p.Figure, x, y)) label = p.Zone;
  return label;
}

// The cell as the level syntax can hold it: whole, empty, or two halves.
TCell Expressible(const TCell& t, bool wholeOnly) {
  // The candidates, in order, are a whole cell of each triangle's zone, an empty cell, then every
  // '/' and '\' split whose halves take zones from t.
  std::vector<TCell> options;
  for (char c : t) options.push_back({c, c, c, c});
  options.push_back({'.', '.', '.', '.'});
  if (!wholeOnly)
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        // "/": top+left | right+bottom; "\": bottom+left | top+right.
        const char ul = i ? t[3] : t[0], lr = j ? t[2] : t[1];
        options.push_back({ul, lr, lr, ul});
        const char ll = i ? t[3] : t[2], ur = j ? t[1] : t[0];
        options.push_back({ur, ur, ll, ll});
      }
  TCell best = options.front();
  // This starts above the 4 possible misses, so the first candidate is always taken. Ties keep the
  // earlier candidate. For example, with top and right A and bottom and left B, a whole A cell
  // misses 2 while the '\' split misses 0 and wins. With whole cells only, the majority zone wins
  // (empty included), and ties go to the earlier triangle.
  int bestMiss = 5;
  for (const TCell& o : options) {
    int miss = 0;
    for (int k = 0; k < 4; ++k) miss += o[k] != t[k];
    if (miss < bestMiss) {
      best = o;
      bestMiss = miss;
    }
  }
  return best;
}

// Each cell becomes three characters: "AAA" when whole ("..." when empty), "A/B" with A top and
// left and B right and bottom, or "B\A" with B bottom and left and A top and right. A cell that
// fails the first two tests is written in the '\' form.
std::string CellText(const TCell& c) {
  if (c[0] == c[1] && c[1] == c[2] && c[2] == c[3]) return std::string(3, c[0]);
  if (c[0] == c[3] && c[1] == c[2]) return std::string{c[0], '/', c[1]};
  return std::string{c[3], '\\', c[0]};
}

struct TGrid {
  int W = 0, H = 0;
  std::vector<TCell> Cells;
  // Cells are stored row by row; At does no bounds check.
  TCell& At(int c, int r) { return Cells[static_cast<size_t>(r * W + c)]; }
};

// The triangles next to triangle k of cell (c, r).
std::vector<std::array<int, 3>> Neighbours(const TGrid& g, int c, int r, int k) {
  // Within a cell, each triangle touches the two triangles beside it (k ± 1 mod 4). Across its
  // outer edge it touches the opposite triangle of the next cell, so top (0) meets the bottom (2)
  // of the cell above. At the grid border only the two inner neighbours remain.
  std::vector<std::array<int, 3>> out = {{c, r, (k + 1) % 4}, {c, r, (k + 3) % 4}};
  const int dc[4] = {0, 1, 0, -1}, dr[4] = {-1, 0, 1, 0};
  const int nc = c + dc[k], nr = r + dr[k];
  if (nc >= 0 && nc < g.W && nr >= 0 && nr < g.H) out.push_back({nc, nr, (k + 2) % 4});
  return out;
}

// Every zone keeps only its largest connected part; the other parts join the zone they touch
// most, or are cut away.
void JoinStrayParts(TGrid& g) {
  // Rounds repeat because a moved part may join a part of its new zone that is not that zone's
  // largest, so the zone is still split. The loop returns once no zone has a second part; a split
  // still left after 8 rounds stays as it is.
  for (int round = 0; round < 8; ++round) {
    // Maps each triangle, indexed (row * W + column) * 4 + k, to its part; -1 means not yet
    // visited.
    std::vector<int> part(g.Cells.size() * 4, -1);
    std::vector<std::vector<std::array<int, 3>>> parts;
    for (int r = 0; r < g.H; ++r)
      for (int c = 0; c < g.W; ++c)
        for (int k = 0; k < 4; ++k) {
          const char z = g.At(c, r)[k];
          if (z == '.' || part[(r * g.W + c) * 4 + k] >= 0) continue;
          const int id = static_cast<int>(parts.size());
          parts.push_back({{c, r, k}});
          part[(r * g.W + c) * 4 + k] = id;
          // Breadth-first flood fill: parts[id] doubles as the queue and grows while i walks it.
          // Empty triangles belong to no part.
          for (size_t i = 0; i < parts[id].size(); ++i) {
            const auto [pc, pr, pk] = parts[id][i];
            for (const auto& n : Neighbours(g, pc, pr, pk)) {
              const size_t at = static_cast<size_t>((n[1] * g.W + n[0]) * 4 + n[2]);
              if (part[at] < 0 && g.At(n[0], n[1])[n[2]] == z) {
                part[at] = id;
                parts[id].push_back(n);
              }
            }
          }
        }
    // For each zone, the part with the most triangles; on equal size, the part found first in scan
    // order stays largest.
    std::map<char, size_t> largest;
    for (size_t i = 0; i < parts.size(); ++i) {
      const char z = g.At(parts[i][0][0], parts[i][0][1])[parts[i][0][2]];
      auto it = largest.find(z);
      if (it == largest.end() || parts[it->second].size() < parts[i].size()) largest[z] = i;
    }
    bool changed = false;
    // Every other part is relabelled to the zone it shares the most triangle edges with. The grid
    // changes in place, so later parts already see earlier moves. Ties go to the lowest character
    // because the map iterates in order, and a part with no non-empty neighbour becomes '.'.
    for (size_t i = 0; i < parts.size(); ++i) {
      const char z = g.At(parts[i][0][0], parts[i][0][1])[parts[i][0][2]];
      if (largest[z] == i) continue;
      std::map<char, int> touching;
      for (const auto& t : parts[i])
        for (const auto& n : Neighbours(g, t[0], t[1], t[2])) {
          const char o = g.At(n[0], n[1])[n[2]];
          if (o != '.' && o != z) ++touching[o];
        }
      char to = '.';
      int most = 0;
      for (const auto& [o, count] : touching)
        if (count > most) {
          to = o;
          most = count;
        }
      for (const auto& t : parts[i]) g.At(t[0], t[1])[t[2]] = to;
      changed = true;
    }
    if (!changed) return;
  }
}

}  // namespace

// Reads line by line: '#' starts a comment, blank lines are skipped, and shape points at the shape
// opened by "shape" until its "end". Reading stops at the first bad line, and shapes read so far
// stay in out.
bool ReadShapeLibrary(std::string_view text, std::string_view fileName, TShapeLibrary& out,
                      std::string& error) {
  std::istringstream in{std::string(text)};
  int lineNo = 0;
  TShape* shape = nullptr;
  auto fail = [&](const std::string& what) {
    error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "shape") {
      if (shape) return fail("\"shape\" before the \"end\" of " + shape->Name);
      TShape s;
      if (!(words >> s.Name >> s.Width >> s.Height)) return fail("shape NAME WIDTH HEIGHT");
      if (s.Width < 1 || s.Width > kMaxWidth || s.Height < 1 || s.Height > kMaxHeight)
        return fail("a shape is at most 20 x 14 cells");
      if (out.count(s.Name)) return fail("a second shape named " + s.Name);
      // The shape enters out at its head; a pointer into a std::map node stays valid while later
      // shapes are added.
      shape = &out.emplace(s.Name, s).first->second;
      continue;
    }
    if (!shape) return fail("\"" + first + "\" outside a shape");
    if (first == "end") {
      if (shape->Paints.empty()) return fail(shape->Name + " paints nothing");
      shape = nullptr;
      continue;
    }
    TPaint p;
    if (first.size() != 1 || (first[0] != '.' && !ZoneLetter(first[0])))
      return fail("a zone letter (A-Z, a-z, 0-9) or \".\" first, not \"" + first + "\"");
    p.Zone = first[0];
    if (!(words >> p.Figure.Kind)) return fail("a figure after the zone");
    const TFigureRule* rule = nullptr;
    for (const TFigureRule& r : kFigures)
      if (p.Figure.Kind == r.Kind) rule = &r;
    if (!rule) return fail("unknown figure \"" + p.Figure.Kind + "\"");
    // Numbers may be split by blanks or commas, so "3,4 5,6" gives four. "on X" ends the line, and
    // any words after it are ignored.
    for (std::string word; words >> word;) {
      if (word == "on") {
        std::string zone;
        if (!(words >> zone) || zone.size() != 1 || (zone[0] != '.' && !ZoneLetter(zone[0]))) return fail("\"on\" takes a zone letter or \".\"");
        p.On = zone[0];
        break;
      }
      for (char& c : word)
        if (c == ',') c = ' ';
      std::istringstream numbers(word);
      for (double v; numbers >> v;) p.Figure.Numbers.push_back(v);
    }
    // poly needs whole X,Y pairs, so an odd count fails as well.
    if (p.Figure.Numbers.size() < rule->MinNumbers || p.Figure.Numbers.size() > rule->MaxNumbers ||
        (p.Figure.Kind == "poly" && p.Figure.Numbers.size() % 2))
      return fail("wrong count of numbers for " + p.Figure.Kind);
    shape->Paints.push_back(p);
  }
  // Text that ends inside a shape is an error, even though that shape is already in out.
  if (shape) return fail(shape->Name + " has no \"end\"");
  return true;
}

std::vector<std::string> RasteriseShape(const TShape& shape, const TRasterOptions& options) {
  TGrid g;
  g.W = shape.Width;
  g.H = shape.Height;
  g.Cells.assign(static_cast<size_t>(g.W * g.H), TCell{'.', '.', '.', '.'});
  for (int r = 0; r < g.H; ++r)
    for (int c = 0; c < g.W; ++c) {
      TCell t;
      for (int k = 0; k < 4; ++k) {
        const double x = c + kCentre[k][0], y = r + kCentre[k][1];
        // With Mirror, x is reflected about the shape's width before sampling, which swaps left
        // and right.
        t[k] = LabelAt(shape, options.Mirror ? shape.Width - x : x, y);
      }
      g.At(c, r) = Expressible(t, options.WholeCells);
    }
  // Stones replace the painted zones, so painting only decides which triangles are filled. Courses
  // count up two rows at a time from the bottom row, and odd courses move the stone joints by
  // BrickWidth / 2. For example, with BrickWidth 4 and height 14, rows 13 and 12 form course 0,
  // where column 5 lies in run 1; in row 11 (course 1), columns 0-1 form run 0 and columns 2-5
  // form run 1.
  if (options.BrickWidth > 0) {
    // Stones: courses of two rows from the bottom, every other course shifted half a stone.
    const std::string stones = kStoneLetters;
    std::map<int, char> stone;
    for (int r = g.H - 1; r >= 0; --r)
      for (int c = 0; c < g.W; ++c)
        for (char& z : g.At(c, r)) {
          if (z == '.') continue;
          const int course = (g.H - 1 - r) / 2;
          const int run = (c + (course % 2) * (options.BrickWidth / 2)) / options.BrickWidth;
          const int key = course * 64 + run;
          auto it = stone.find(key);
          if (it == stone.end())
            it = stone.emplace(key, stones[std::min(stone.size(), stones.size() - 1)]).first;
          z = it->second;
        }
  }
  // This runs after the bricks so that a stone broken apart by empty cells is merged too, and
  // before the lettering so that only surviving zones get letters.
  JoinStrayParts(g);
  // Letters in the order zones first appear; empty edge rows and columns dropped.
  std::map<char, char> letters;
  const std::string alphabet = kStoneLetters;
  // If every cell is empty, these bounds stay crossed (top H, bottom -1) and no rows are returned.
  int top = g.H, bottom = -1, left = g.W, right = -1;
  for (int r = 0; r < g.H; ++r)
    for (int c = 0; c < g.W; ++c) {
      TCell& cell = g.At(c, r);
      bool any = false;
      for (char& z : cell) {
        if (z == '.') continue;
        any = true;
        auto it = letters.find(z);
        // Letters go in scan order, row by row and left to right, with each cell's triangles taken
        // top, right, bottom, left; past the alphabet's end, zones share its last character.
        if (it == letters.end()) it = letters.emplace(z, alphabet[std::min(letters.size(), alphabet.size() - 1)]).first;
        z = it->second;
      }
      if (any) {
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
      }
    }
  std::vector<std::string> rows;
  for (int r = top; r <= bottom; ++r) {
    std::string row;
    for (int c = left; c <= right; ++c) row += CellText(g.At(c, r));
    rows.push_back(row);
  }
  return rows;
}

// The result is as wide as the widest part. Each part is shifted right by half the width it lacks,
// possibly a fraction (a part of width 7 under one of 12 moves 2.5), and down by the heights above
// it. Paints are copied, so the library shapes stay unchanged, and the same letter in two parts is
// one zone.
TShape StackShapes(const std::vector<const TShape*>& parts) {
  TShape out;
  for (const TShape* p : parts) {
    out.Name += (out.Name.empty() ? "" : "+") + p->Name;
    out.Width = std::max(out.Width, p->Width);
  }
  int top = 0;
  for (const TShape* p : parts) {
    const double dx = (out.Width - p->Width) / 2.0, dy = top;
    for (TPaint paint : p->Paints) {
      std::vector<double>& n = paint.Figure.Numbers;
      // rect and poly hold x,y pairs throughout, so even indices take dx and odd ones dy; the
      // other kinds start with a centre, and only the centre moves.
      const bool pairs = paint.Figure.Kind == "poly" || paint.Figure.Kind == "rect";
      for (size_t i = 0; i < n.size(); ++i) {
        if (pairs) n[i] += i % 2 ? dy : dx;
        else if (i < 2) n[i] += i ? dy : dx;
      }
      out.Paints.push_back(paint);
    }
    top += p->Height;
  }
  out.Height = top;
  return out;
}

// Counts distinct characters, skipping empty '.' and the two split marks.
int ZoneCount(const std::vector<std::string>& rows) {
  std::string seen;
  for (const std::string& row : rows)
    for (char c : row)
      if (c != '.' && c != '/' && c != '\\' && seen.find(c) == std::string::npos) seen += c;
  return static_cast<int>(seen.size());
}

}  // namespace zv::campaigngen
