// Piece pictures (see art_pieces.h). Each fishka type is drawn from its own frag polygons,
// so the picture matches the geometry the game tests clicks and fits against: the picture
// is as large as the polygons' bounding box (their corners are offsets from its top-left).
#include "tools/artgen/art/art_pieces.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "core/files/file_save.h"
#include "game/geometry/geometry_files.h"
#include "tools/artgen/drawing/paint.h"

namespace zv::artgen {

namespace {

// A frag's outline as its corners in the order they were read, in picture pixels; the edge from
// the last corner back to the first closes it.
struct Poly {
  std::vector<std::pair<double, double>> pts;
};

// Even-odd crossing test: a ray runs from (x, y) towards +x and `in` flips for each edge crossing
// it. The half-open test (yi > y) != (yj > y) counts a shared corner once and skips horizontal
// edges, so yj - yi is never zero in the division. j trails i, so the first pass tests the closing
// edge. An empty polygon gives false.
bool InPoly(const Poly& p, double x, double y) {
  bool in = false;
  const size_t n = p.pts.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const auto [xi, yi] = p.pts[i];
    const auto [xj, yj] = p.pts[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// The family of a type: its name without the rotation number.
std::string Family(const std::string& name) {
  // Only trailing digits are cut, e.g. "Tri12" gives "Tri".
  size_t end = name.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
  return name.substr(0, end);
}

// Colour per piece family. A "gem" record named after the family wins, with its "colour" value or
// FFFFFF. Every other family gets the next colour of the "spare" list on its first request and
// keeps it after.
class GemColours {
 public:
  explicit GemColours(const content::DescFile& gems) : gems_(gems) {
    if (const auto* spare = gems.Find("gem", "spare")) {
      auto it = spare->values.find("list");
      if (it != spare->values.end())
        for (const auto& hex : it->second) spare_.push_back(content::ParseColour(hex));
    }
    // One white entry when no spare list is given, so the modulo in For never divides by zero.
    if (spare_.empty()) spare_.push_back({1, 1, 1, 1});
  }
  Rgba For(const std::string& family) {
    if (const auto* r = gems_.Find("gem", family)) return content::DescColour(*r, "colour", "FFFFFF");
    auto it = assigned_.find(family);
    if (it != assigned_.end()) return it->second;
    // assigned_ counts only families without a record; with three spares, the fourth such family
    // wraps to the first spare (3 % 3 = 0).
    Rgba c = spare_[assigned_.size() % spare_.size()];
    assigned_[family] = c;
    return c;
  }

 private:
  const content::DescFile& gems_;
  std::vector<Rgba> spare_;
  std::map<std::string, Rgba> assigned_;
};

// 4 x 4 = 16 samples per pixel, so coverage moves in sixteenths.
constexpr int kSuper = 4;  // supersampling per axis for the piece's outline

// Per pixel: coverage of the piece and the frag (index) under the pixel centre, -1 outside.
struct PieceMask {
  int w = 0, h = 0;
  std::vector<double> cover;
  std::vector<int> frag;
  // The Kind of the frag in `frag`; 0 where frag is -1.
  std::vector<int> kind;
};

// A sample counts once even where frags overlap, because the search stops at the first polygon
// holding it. frag and kind come from the pixel centre alone, the earliest polygon winning. The
// cost is w * h * 16 point tests per polygon.
PieceMask BuildMask(const std::vector<Poly>& polys, const std::vector<int>& kinds, int w, int h) {
  PieceMask m;
  m.w = w;
  m.h = h;
  m.cover.assign(static_cast<size_t>(w) * h, 0);
  m.frag.assign(m.cover.size(), -1);
  m.kind.assign(m.cover.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSuper; ++sy)
        for (int sx = 0; sx < kSuper; ++sx) {
          // Sample offsets inside the pixel are 0.125, 0.375, 0.625 and 0.875.
          const double px = x + (sx + 0.5) / kSuper, py = y + (sy + 0.5) / kSuper;
          for (const auto& p : polys)
            if (InPoly(p, px, py)) {
              ++inside;
              break;
            }
        }
      const size_t i = static_cast<size_t>(y) * w + x;
      m.cover[i] = static_cast<double>(inside) / (kSuper * kSuper);
      for (size_t k = 0; k < polys.size(); ++k)
        if (InPoly(polys[k], x + 0.5, y + 0.5)) {
          m.frag[i] = static_cast<int>(k);
          m.kind[i] = kinds[k];
          break;
        }
    }
  return m;
}

// A small blur of the coverage, so that the distance to the outline can be read from it.
std::vector<double> BlurCover(const PieceMask& m, int radius) {
  // Two rounds of a separable box filter, rows then columns, each of width 2 * radius + 1 (5 for
  // radius 2). Pixels beyond the canvas count as zero, so a piece touching its picture border also
  // fades there.
  std::vector<double> a = m.cover, b(a.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) {
        double s = 0;
        for (int d = -radius; d <= radius; ++d) {
          const int xx = x + d;
          s += (xx >= 0 && xx < m.w) ? a[static_cast<size_t>(y) * m.w + xx] : 0.0;
        }
        b[static_cast<size_t>(y) * m.w + x] = s / (2 * radius + 1);
      }
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) {
        double s = 0;
        for (int d = -radius; d <= radius; ++d) {
          const int yy = y + d;
          s += (yy >= 0 && yy < m.h) ? b[static_cast<size_t>(yy) * m.w + x] : 0.0;
        }
        a[static_cast<size_t>(y) * m.w + x] = s / (2 * radius + 1);
      }
  }
  return a;
}

void DrawGem(Canvas& c, const PieceMask& m, const Rgba& colour) {
  // Written pixel by pixel; Flush comes before the Set calls and MarkDirty after them, and the
  // cairo glow is drawn only once they are done.
  const auto soft = BlurCover(m, 2);
  auto at = [&](const std::vector<double>& v, int x, int y) {
    x = std::clamp(x, 0, m.w - 1);
    y = std::clamp(y, 0, m.h - 1);
    return v[static_cast<size_t>(y) * m.w + x];
  };
  const Rgba light = Lighter(colour, 0.18), deep = Darker(colour, 0.32);
  const double facetShade[4] = {0.10, -0.05, -0.12, 0.04};  // light from the top left
  c.Flush();
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      const size_t i = static_cast<size_t>(y) * m.w + x;
      const double cov = m.cover[i];
      if (cov <= 0) continue;
      // 0 at the top-left pixel, 1 at the bottom-right; on a 41 x 41 piece, pixel (20, 20) gives
      // 0.5. max(1, ...) keeps a one-pixel side from dividing by zero.
      const double t = 0.5 * (static_cast<double>(x) / std::max(1, m.w - 1) + static_cast<double>(y) / std::max(1, m.h - 1));
      Rgba px = Mix(light, deep, t);
      // Kinds take the four shades in turn: kind 5 uses facetShade[1] and darkens by 0.05.
      const double fs = m.frag[i] >= 0 ? facetShade[m.kind[i] & 3] : 0;
      px = fs >= 0 ? Lighter(px, fs) : Darker(px, -fs);
      // bevel: the blurred coverage falls towards the outline; its slope tells the side
      const double b = soft[i];
      // Zero where the blurred coverage is 1; it reaches 1 once the coverage is 0.583 or less,
      // since (1 - 0.583) * 2.4 = 1.
      const double edge = std::clamp((1.0 - b) * 2.4, 0.0, 1.0);
      if (edge > 0) {
        const double gx = at(soft, x + 1, y) - at(soft, x - 1, y);
        const double gy = at(soft, x, y + 1) - at(soft, x, y - 1);
        const double len = std::hypot(gx, gy);
        // The coverage gradient points into the piece. On the top and left rims it points down or
        // right, so gx + gy > 0 and the rim is lit; the division by sqrt(2) scales facing to
        // -1..1.
        const double facing = len > 1e-9 ? (gx + gy) / (len * std::sqrt(2.0)) : 0.0;  // +1: lit side
        px = facing >= 0 ? Mix(px, Lighter(colour, 0.75), edge * (0.45 + 0.45 * facing))
                         : Mix(px, Darker(colour, 0.5), edge * (0.35 - 0.35 * facing));
      }
      // facet lines: a faint light seam where two frags of the piece meet
      const int f = m.frag[i];
      if (f >= 0) {
        // Only the right and lower neighbours are compared, so a seam is one pixel wide on the
        // upper or left frag. The last column and row compare a frag with itself. Outside pixels
        // (-1) never count, so the outer outline gets no seam.
        const int right = x + 1 < m.w ? m.frag[i + 1] : f;
        const int down = y + 1 < m.h ? m.frag[i + m.w] : f;
        if ((right >= 0 && right != f) || (down >= 0 && down != f)) px = Lighter(px, 0.22);
      }
      // a thin dark rim on the anti-aliased outline keeps the piece readable on any colour
      if (b < 0.45) px = Mix(px, Darker(colour, 0.7), (0.45 - b) * 1.3);
      // Opacity comes from the supersampled coverage alone; the bevel, seams and rim change only
      // the colour.
      px.a = cov;
      c.Set(x, y, px);
    }
  c.MarkDirty();
  // the inner glow of a gem, a highlight towards the top left
  cairo_t* cr = c.Cr();
  cairo_save(cr);
  // ATOP puts the glow only where the piece is already drawn, and leaves its alpha as it is.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  // At least 8 px; a 40 x 30 piece gets 30 * 0.55 = 16.5.
  const double r = std::max(8.0, std::min(m.w, m.h) * 0.55);
  Glow(cr, m.w * 0.32, m.h * 0.3, r, {1, 1, 0.95, 1}, 0.32);
  cairo_restore(cr);
}

void DrawShadow(Canvas& c, const PieceMask& m, const Rgba& ink, const Rgba& rim) {
  const auto soft = BlurCover(m, 1);
  c.Flush();
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      const size_t i = static_cast<size_t>(y) * m.w + x;
      const double cov = m.cover[i];
      if (cov <= 0) continue;
      // Edge weight grows towards the outline; it shifts colour halfway to `rim` and raises alpha
      // from 0.72 to at most 0.82 of the coverage.
      const double edge = std::clamp((1.0 - soft[i]) * 2.0, 0.0, 1.0);
      Rgba px = Mix(ink, rim, edge * 0.5);
      px.a = cov * (0.72 + 0.1 * edge);
      c.Set(x, y, px);
    }
  c.MarkDirty();
}

}  // namespace

// For each type, in order: check the picture name, gather its corners, build one mask, pick the
// family colour, then save the picture, its shadow and, unless the name holds "BigTrap", a
// half-size copy.
void DrawPieces(ArtContext& ctx, const std::string& fishkaTypesPath) {
  std::string bytes, error;
  if (!ReadWholeFile(fishkaTypesPath, bytes, &error)) throw std::runtime_error(error);
  TFishkaTypes types;
  std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!ReadGeometryFishkaTypes(view, types, error)) throw std::runtime_error(fishkaTypesPath + ": " + error);
  GemColours colours(ctx.Gems());
  const Rgba ink = ctx.C("ink"), rim = ctx.C("mist");
  for (const auto& t : types) {
    // The name needs at least one character before ".png".
    if (t.Picture.size() < 5 || t.Picture.substr(t.Picture.size() - 4) != ".png")
      throw std::runtime_error(fishkaTypesPath + ": the picture of " + t.Name + " is not a .png name");
    std::vector<Poly> polys;
    std::vector<int> kinds;
    int w = 0, h = 0;
    for (const auto& f : t.Frags) {
      Poly p;
      for (int k = 0; k < f.CornerCount; ++k) {
        const auto& pt = f.Corners[k];
        // Corners must lie within 0..12 * 35 on both axes, or the whole run stops.
        if (pt.X < 0 || pt.Y < 0 || pt.X > 12 * 35 || pt.Y > 12 * 35)
          throw std::runtime_error(fishkaTypesPath + ": a corner of " + t.Name + " lies outside its picture");
        p.pts.emplace_back(pt.X, pt.Y);
        // The size is the largest corner coordinate, without + 1, so a corner at x = w lies on the
        // right edge of the mask, whose pixels run from 0 to w - 1.
        w = std::max(w, pt.X);
        h = std::max(h, pt.Y);
      }
      polys.push_back(std::move(p));
      kinds.push_back(f.Kind);
    }
    // Also reached when a type has no frags, or all its corners sit on x = 0 or y = 0.
    if (w <= 0 || h <= 0) throw std::runtime_error(fishkaTypesPath + ": " + t.Name + " has no area");
    const PieceMask mask = BuildMask(polys, kinds, w, h);
    // Types whose names differ only in trailing digits share one colour.
    const Rgba colour = colours.For(Family(t.Name));

    Canvas pic(w, h);
    DrawGem(pic, mask, colour);
    ctx.Save(pic, t.Picture, "pieces", false);

    Canvas shadow(w, h);
    DrawShadow(shadow, mask, ink, rim);
    // The shadow name swaps ".png" for "s.png", e.g. "Tri.png" becomes "Tris.png".
    ctx.Save(shadow, t.Picture.substr(0, t.Picture.size() - 4) + "s.png", "pieces", false);

    if (t.Picture.find("BigTrap") == std::string::npos) {
      // Half size rounded up: a 41-wide picture gives 21.
      Canvas small((w + 1) / 2, (h + 1) / 2);
      cairo_t* cr = small.Cr();
      // The scale is set before the source, so the whole picture maps into the half canvas; the
      // GOOD filter averages the pixels it shrinks.
      cairo_scale(cr, 0.5, 0.5);
      cairo_set_source_surface(cr, pic.Surface(), 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      ctx.Save(small, "Small" + t.Picture, "pieces", false);
    }
  }
}

}  // namespace zv::artgen
