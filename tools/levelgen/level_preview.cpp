// Drawing a level's triangles and zone outlines into a plain RGB picture.
#include "tools/levelgen/level_preview.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "game/geometry/frag_numbers.h"

namespace zv::levelgen {

namespace {

// All of these constants are picture pixels.
constexpr int32_t kBoardWidth = 713;  // the board area of the play screen
constexpr int32_t kBoardHeight = 505;
constexpr int32_t kInsetX = 6;
constexpr int32_t kInsetY = 7;
// The first board row the play screen shows in a Stacker level.
constexpr int32_t kStackerFirstVisibleRow = kBoardRows - kStackerVisibleRows;
constexpr uint32_t kBackground = 0x1B1538;  // night indigo
constexpr uint32_t kLattice = 0x2A2350;
constexpr uint32_t kOutline = 0x0C0A18;
constexpr uint32_t kScreenTop = 0xE0B84A;
// Relief by frag kind: lit from the top left.
constexpr double kKindLight[4] = {1.12, 0.92, 0.78, 1.0};

// Set drops pixels outside the picture, so cells and lines may run past its edges.
struct TCanvas {
  TRawPicture Picture;

  void Set(int32_t x, int32_t y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= static_cast<int32_t>(Picture.Width) ||
        y >= static_cast<int32_t>(Picture.Height))
      return;
    uint8_t* p = Picture.Row(static_cast<uint32_t>(y)) + static_cast<size_t>(x) * 3;
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
  }
  // Samples steps + 1 points, both ends included, with steps one more than the longer axis span:
  // (0,0) to (35,0) gives 36 steps and 37 samples, each floored to a pixel.
  void Line(double x0, double y0, double x1, double y1, uint32_t rgb) {
    const int32_t steps = static_cast<int32_t>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
    for (int32_t i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      Set(static_cast<int32_t>(std::floor(x0 + (x1 - x0) * t)),
          static_cast<int32_t>(std::floor(y0 + (y1 - y0) * t)), rgb);
    }
  }
};

// Scales each channel and clamps it to 0..255: 0x808080 by 1.12 gives 0x8F8F8F.
uint32_t Shade(uint32_t rgb, double f) {
  auto ch = [&](int shift) {
    const double v = std::clamp(((rgb >> shift) & 0xFF) * f, 0.0, 255.0);
    return static_cast<uint32_t>(std::lround(v)) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

// Which triangle of a 35-pixel cell a pixel centre (u, v) lies in; a pixel on a diagonal
// goes to the top or the bottom triangle.
int32_t KindAt(double u, double v) {
  const double size = kCellSize;
  // Ties on a diagonal are tested for top first, then bottom, so left and right get only pixels
  // strictly inside them.
  if (v <= u && v <= size - u) return kFragTop;
  if (v >= u && v >= size - u) return kFragBottom;
  if (u < v && u < size - v) return kFragLeft;
  return kFragRight;
}

// The corners of a frag within its cell, clockwise from the outer edge, and the centre.
void FragCorners(int32_t kind, double& x0, double& y0, double& x1, double& y1) {
  const double s = kCellSize;
  // Kind 0..3 picks the top, right, bottom and left edge, each given from its first corner in
  // clockwise order.
  const double xs[4][2] = {{0, s}, {s, s}, {s, 0}, {0, 0}};
  const double ys[4][2] = {{0, 0}, {0, s}, {s, s}, {s, 0}};
  x0 = xs[kind][0];
  x1 = xs[kind][1];
  y0 = ys[kind][0];
  y1 = ys[kind][1];
}

}  // namespace

// Parses into a local copy, so out changes only on success. Text after '#' is dropped, and unknown
// keys are ignored.
bool ReadRegionColours(std::string_view text, TRegionColours& out, std::string& error) {
  TRegionColours colours;
  colours.fill(0x808080);
  std::istringstream in{std::string(text)};
  int32_t region = 0, lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string key, value;
    if (!(words >> key)) continue;
    words >> value;
    if (key == "region") {
      region = std::atoi(value.c_str());
      // A region number outside 1..kRegionCount, or one that is not a number (atoi gives 0), sets
      // region to 0, so colour lines up to the next region line are ignored.
      if (region < 1 || region > kRegionCount) region = 0;
    } else if (key == "colour" && region > 0) {
      char* end = nullptr;
      const unsigned long rgb = std::strtoul(value.c_str(), &end, 16);
      // The value must be exactly six characters that strtoul consumes whole; a missing value is
      // empty and fails here too.
      if (value.size() != 6 || !end || *end != 0) {
        error = "regions, line " + std::to_string(lineNo) + ": \"" + value + "\" is not RRGGBB";
        return false;
      }
      colours[static_cast<size_t>(region)] = static_cast<uint32_t>(rgb);
    }
  }
  out = colours;
  return true;
}

// Zone 0 maps to region 1, and zones count up and wrap, so zone kRegionCount maps back to region
// 1.
int32_t ClassicZoneRegion(int32_t zone) { return zone % kRegionCount + 1; }

TRawPicture RenderLevelPreview(const TLevelSource& source, const TRegionColours& colours) {
  const TLevel& level = source.Level;
  const bool stacker = source.Kind == kLevelStacker;
  // Starting at kBoardRows means a level without frags gives rowsAbove 0.
  int32_t topRow = kBoardRows;
  for (int32_t f : level.Frags) topRow = std::min(topRow, FragRow(f));
  // A Stacker level with frags above the screen grows the picture upward: a top frag two rows
  // above the first visible row gives rowsAbove 2, a picture two cells taller, and firstRow two
  // rows higher.
  const int32_t rowsAbove = stacker ? std::max(0, kStackerFirstVisibleRow - topRow) : 0;
  const int32_t firstRow = stacker ? kStackerFirstVisibleRow - rowsAbove : 0;

  TCanvas canvas;
  canvas.Picture.Width = kBoardWidth;
  canvas.Picture.Height = static_cast<uint32_t>(kBoardHeight + rowsAbove * kCellSize);
  canvas.Picture.Channels = 3;
  canvas.Picture.Pixels.assign(canvas.Picture.Stride() * canvas.Picture.Height, 0);
  const int32_t originX = kInsetX + level.DeltaX;
  const int32_t originY = kInsetY + level.DeltaY;
  for (int32_t y = 0; y < static_cast<int32_t>(canvas.Picture.Height); ++y)
    for (int32_t x = 0; x < kBoardWidth; ++x) {
      // Only a zero remainder is tested, so the lattice also continues left of and above the
      // origin.
      const bool lattice = (x - originX) % kCellSize == 0 || (y - originY) % kCellSize == 0;
      canvas.Set(x, y, lattice ? kLattice : kBackground);
    }

  // Keyed by frag: a frag listed twice is drawn once with its last zone, and pairs past the
  // shorter list are dropped.
  std::map<int32_t, int32_t> zoneAt;
  for (size_t i = 0; i < level.Frags.size() && i < level.FragZones.size(); ++i)
    zoneAt[level.Frags[i]] = level.FragZones[i];
  // A Stacker zone takes its region from ZoneRegions when the index is in range; otherwise the
  // Classic rule applies.
  auto regionOf = [&](int32_t zone) {
    if (stacker && zone >= 0 && static_cast<size_t>(zone) < source.ZoneRegions.size())
      return source.ZoneRegions[static_cast<size_t>(zone)];
    return ClassicZoneRegion(zone);
  };
  auto cellX = [&](int32_t f) { return originX + FragColumn(f) * kCellSize; };
  // Rows are counted from firstRow, so in a tall Stacker picture the first visible row lands
  // rowsAbove cells below the top.
  auto cellY = [&](int32_t f) { return originY + (FragRow(f) - firstRow) * kCellSize; };

  for (const auto& [f, zone] : zoneAt) {
    const uint32_t colour =
        Shade(colours[static_cast<size_t>(regionOf(zone))], kKindLight[FragKindOf(f)]);
    // Colours each pixel whose centre lies in this frag's triangle, shaded by its kind.
    for (int32_t v = 0; v < kCellSize; ++v)
      for (int32_t u = 0; u < kCellSize; ++u)
        if (KindAt(u + 0.5, v + 0.5) == FragKindOf(f)) canvas.Set(cellX(f) + u, cellY(f) + v, colour);
  }
  // Outlines where a frag meets another zone or nothing.
  const double centre = kCellSize / 2.0;
  // Each frag outlines its outer edge against the frag across it in the next cell, and its two
  // inner edges against the frags beside it in the same cell, wherever the zones differ.
  for (const auto& [f, zone] : zoneAt) {
    const int32_t kind = FragKindOf(f), row = FragRow(f), column = FragColumn(f);
    const double cx = cellX(f), cy = cellY(f);
    double x0, y0, x1, y1;
    FragCorners(kind, x0, y0, x1, y1);
    const int32_t dRow[4] = {-1, 0, 1, 0}, dColumn[4] = {0, 1, 0, -1};
    const int32_t outerRow = row + dRow[kind], outerColumn = column + dColumn[kind];
    // Off the board, -1 is never a key of zoneAt, so the board edge always gets an outline.
    const int32_t outer = outerRow >= 0 && outerRow < kBoardRows && outerColumn >= 0 &&
                                  outerColumn < kBoardColumns
                              ? FragNumber(outerRow, outerColumn, (kind + 2) % 4)
                              : -1;
    auto differs = [&, zone = zone](int32_t other) {
      auto it = zoneAt.find(other);
      return it == zoneAt.end() || it->second != zone;
    };
    if (differs(outer)) canvas.Line(cx + x0, cy + y0, cx + x1, cy + y1, kOutline);
    // f - kind + k is used as the frag of kind k in the same cell, here the kind before this one.
    if (differs(f - kind + (kind + 3) % 4))
      canvas.Line(cx + x0, cy + y0, cx + centre, cy + centre, kOutline);
    if (differs(f - kind + (kind + 1) % 4))
      canvas.Line(cx + x1, cy + y1, cx + centre, cy + centre, kOutline);
  }
  // The gold line is two pixels thick, at the top of the first visible row.
  if (rowsAbove > 0)
    for (int32_t x = 0; x < kBoardWidth; ++x)
      for (int32_t t = 0; t < 2; ++t) canvas.Set(x, rowsAbove * kCellSize + t, kScreenTop);
  return std::move(canvas.Picture);
}

}  // namespace zv::levelgen
