// The outlines of the Stacker zones: a falling zone (waiting, falling, or a bonus zone
// leaving the board) is ringed by its outline, and a completed zone vanishes as copies of
// its outline that turn, widen and fade one after the other (the parts of its animation).
#include <algorithm>
#include <cmath>
#include <map>

#include "game/geometry/board_transform.h"
#include "game/play/session/play_session.h"
#include "game/play/stacker/stacker.h"
#include "shell/board/board_layers.h"

namespace zv {

namespace {

constexpr uint32_t kOutlineColor = 0xFFF0E0;  // pale moonlight (red + 256 green + 65536 blue)
constexpr uint32_t kVanishColor = 0x60D0FF;   // warm gold
constexpr int32_t kOutlineAlpha = 200;
constexpr double kVanishWiden = 0.6;          // a part ends 60 % wider than the zone

int32_t WholePart(double v) { return std::isfinite(v) ? static_cast<int32_t>(std::clamp(v, -1.0e6, 1.0e6)) : 0; }

// The zone's origin on the screen (as the falling-zone layer places its frags).
TPoint ZoneOrigin(const TLevel& level, const TZon& z) {
  return {kBoardOrigin.X + level.InsetX + WholePart(z.X), kBoardTopY + level.InsetY + level.CurrentY + WholePart(z.Y)};
}

// A line of width 2, cut to the board (nothing above its top edge, nothing past the floor).
void DrawWideLine(TFrameContext& ctx, const std::string& dest, TLinePoint a, TLinePoint b, uint32_t color, int32_t alpha) {
  if (std::min(a.Y, b.Y) < kBoardTopY || std::max(a.Y, b.Y) >= 595) return;
  for (const double d : {0.0, 1.0}) {
    const bool steep = std::abs(b.Y - a.Y) > std::abs(b.X - a.X);
    const double dx = steep ? d : 0, dy = steep ? 0 : d;
    ctx.Surfaces.DrawLine(dest, color, a.X + dx, a.Y + dy, b.X + dx, b.Y + dy, alpha);
  }
  ctx.Grid().FillRedrawRect({static_cast<int32_t>(std::floor(std::min(a.X, b.X))) - 2,
                             static_cast<int32_t>(std::floor(std::min(a.Y, b.Y))) - 2,
                             static_cast<int32_t>(std::ceil(std::max(a.X, b.X))) + 3,
                             static_cast<int32_t>(std::ceil(std::max(a.Y, b.Y))) + 3});
}

void DrawEdges(TFrameContext& ctx, const std::string& dest, const std::vector<TZoneEdge>& edges, TPoint origin,
               TLinePoint centre, double angleDeg, double scale, uint32_t color, int32_t alpha) {
  const double a = angleDeg * M_PI / 180, c = std::cos(a), s = std::sin(a);
  auto place = [&](TLinePoint p) {
    const double x = (p.X - centre.X) * scale, y = (p.Y - centre.Y) * scale;
    return TLinePoint{origin.X + centre.X + x * c - y * s, origin.Y + centre.Y + x * s + y * c};
  };
  for (const TZoneEdge& e : edges) DrawWideLine(ctx, dest, place(e.A), place(e.B), color, alpha);
}

TLinePoint EdgesCentre(const std::vector<TZoneEdge>& edges) {
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const TZoneEdge& e : edges)
    for (const TLinePoint& p : {e.A, e.B}) {
      minX = std::min(minX, p.X);
      minY = std::min(minY, p.Y);
      maxX = std::max(maxX, p.X);
      maxY = std::max(maxY, p.Y);
    }
  return edges.empty() ? TLinePoint{} : TLinePoint{(minX + maxX) / 2, (minY + maxY) / 2};
}

}  // namespace

std::vector<TZoneEdge> ZoneOutlineEdges(const TGeometry& g, const TZon& z) {
  // Every side of every frag; a side two frags of the zone share is inside it.
  std::map<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>, int32_t> sides;
  const int32_t count = std::min<int32_t>(z.FragsCount, static_cast<int32_t>(z.Frags.size()));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t r = z.Frags[static_cast<size_t>(i)];
    TPoint anchor;
    if (!FragAnchor(g, r, anchor)) continue;
    // Relative frags past the end of a row continue on the next one (as the zone is drawn).
    const bool wraps = anchor.X > kRowWrapX;
    TPoints polygon = FragPolygon(g, r);
    for (TPoint& p : polygon)
      if (wraps) p = {p.X - kRowWrapShiftX, p.Y + kCellSize};
    for (size_t k = 0; k < polygon.size(); ++k) {
      std::pair<int32_t, int32_t> a{polygon[k].X, polygon[k].Y}, b{polygon[(k + 1) % polygon.size()].X,
                                                                  polygon[(k + 1) % polygon.size()].Y};
      if (b < a) std::swap(a, b);
      ++sides[{a, b}];
    }
  }
  std::vector<TZoneEdge> edges;
  for (const auto& [side, n] : sides)
    if (n == 1)
      edges.push_back({{static_cast<double>(side.first.first), static_cast<double>(side.first.second)},
                       {static_cast<double>(side.second.first), static_cast<double>(side.second.second)}});
  return edges;
}

void DrawZoneOutlines(TFrameContext& ctx, const std::string& dest) {
  if (ctx.Play == nullptr) return;
  const TPlaySession& s = *ctx.Play;
  for (const TZon& z : s.Level.Zons) {
    if (z.IsCreature) continue;
    if (z.State != kZonFalling && z.State != kZonWaitingToFall && z.State != kZonLost) continue;
    const std::vector<TZoneEdge> edges = ZoneOutlineEdges(s.Geometry, z);
    const int32_t alpha = kOutlineAlpha * z.Alpha / 255;
    DrawEdges(ctx, dest, edges, ZoneOrigin(s.Level, z), EdgesCentre(edges), 0, 1, kOutlineColor, alpha);
  }
}

void DrawZoneVanishing(TFrameContext& ctx, const std::string& dest) {
  if (ctx.Play == nullptr) return;
  const TPlaySession& s = *ctx.Play;
  for (const TZon& z : s.Level.Zons) {
    if (z.State != kZonGone || z.Parts.empty()) continue;
    std::vector<TZoneEdge> edges;
    for (const TZonPart& part : z.Parts) {
      const int64_t age = static_cast<int64_t>(ctx.Now) - part.StartAt;
      if (age < 0 || age >= kVanishingPartMs) continue;
      if (edges.empty()) edges = ZoneOutlineEdges(s.Geometry, z);
      const double t = static_cast<double>(age) / kVanishingPartMs;
      DrawEdges(ctx, dest, edges, ZoneOrigin(s.Level, z), EdgesCentre(edges), part.Angle * t, 1 + kVanishWiden * t,
                kVanishColor, static_cast<int32_t>(std::lround(255 * (1 - t))));
    }
  }
}

}  // namespace zv
