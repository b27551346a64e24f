// The Stacker zones: each zone's frags in its region pictures at the zone's own position,
// cut at the board's top edge and above the floor, and the creature picture of the zone
// that carries it, with the glowing line under it.
#include <algorithm>
#include <climits>
#include <cmath>

#include "game/geometry/board_transform.h"
#include "game/play/session/play_session.h"
#include "shell/board/board_layers.h"

namespace zv {

namespace {

constexpr int32_t kZoneCutY = 560;   // from here a frag is cut at the floor
constexpr int32_t kZoneFloorY = 595;  // nothing of a zone from here on

int32_t WholePart(double v) {
  return std::isfinite(v) ? static_cast<int32_t>(std::clamp(v, -1.0e6, 1.0e6)) : 0;
}

void DrawCreature(TFrameContext& ctx, const std::string& dest, const TLevel& level, const TZon& z) {
  const TCreatureRect& r = level.CreatureRect;
  int32_t x = kBoardOrigin.X + level.InsetX + WholePart(z.X);
  int32_t y = kBoardTopY - 1 + level.CurrentY + WholePart(z.Y);
  TRect src{r.Left, r.Top, r.Right, r.Bottom - 1};
  if (y < kBoardTopY - 1) {  // rows above the board's edge are cut off
    src.Top += kBoardTopY - 1 - y;
    y = kBoardTopY - 1;
  }
  if (src.Right < src.Left || src.Bottom < src.Top) return;
  ctx.Surfaces.DrawWithAlphaChannel(level.Creature, dest, x, y, 255, src);
  const TRect drawn{x, y, x + src.Right - src.Left + 1, y + src.Bottom - src.Top + 1};
  ctx.Grid().FillRedrawRect(drawn);
  ctx.Surfaces.DrawWithAlphaChannel("EndOfLevelLine.png", dest, kBoardOrigin.X, drawn.Bottom, 255);
  ctx.Grid().FillRedrawRect({kBoardOrigin.X, drawn.Bottom, 800, drawn.Bottom + 4});
}

void DrawZone(TFrameContext& ctx, const std::string& dest, const TPlaySession& s, const TZon& z) {
  const TLevel& level = s.Level;
  if (z.IsCreature) {
    DrawCreature(ctx, dest, level, z);
    return;
  }
  const TPoint origin{kBoardOrigin.X + level.InsetX + WholePart(z.X),
                      kBoardTopY + level.InsetY + level.CurrentY + WholePart(z.Y)};
  int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  const int32_t count = std::min<int32_t>(z.FragsCount, static_cast<int32_t>(z.Frags.size()));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t r = z.Frags[static_cast<size_t>(i)];
    TPoint corner;
    if (!FragAnchor(s.Geometry, r, corner)) continue;  // a relative frag outside the tables
    TPoint anchor{corner.X + origin.X, corner.Y + origin.Y};
    if (corner.X > kRowWrapX) {  // relative frags wrap at the end of a row
      anchor.X -= kRowWrapShiftX;
      anchor.Y += kCellSize;
    }
    minX = std::min(minX, anchor.X);
    minY = std::min(minY, anchor.Y);
    maxX = std::max(maxX, anchor.X);
    maxY = std::max(maxY, anchor.Y);
    const int32_t kind = FragKindOf(r);
    const TPoint p = FragPicturePosition(kind, anchor);
    const std::string picture = RegionFragPicture(z.FragImage, kind);
    if (p.Y + 1 <= kBoardTopY) {
      if (p.Y + 1 > kBoardTopY - kCellSize)
        ctx.Surfaces.DrawWithAlphaChannel(picture, dest, p.X, kBoardTopY - 1, z.Alpha,
                                          TRect{0, kBoardTopY - p.Y - 1, kCellSize - 1, kCellSize - 1});
    } else if (p.Y < kZoneCutY) {
      ctx.Surfaces.DrawWithAlphaChannel(picture, dest, p.X, p.Y, z.Alpha);
    } else if (p.Y < kZoneFloorY) {
      ctx.Surfaces.DrawWithAlphaChannel(picture, dest, p.X, p.Y, z.Alpha,
                                        TRect{0, 0, kCellSize - 1, kZoneFloorY - p.Y});
    }
  }
  if (minX <= maxX) ctx.Grid().FillRedrawRect({minX, minY, maxX, maxY + kCellSize});
}

template <class Filter>
void DrawZones(TFrameContext& ctx, const std::string& dest, Filter&& filter) {
  if (ctx.Play == nullptr) return;
  const TPlaySession& s = *ctx.Play;
  for (const TZon& z : s.Level.Zons)
    if (filter(z)) DrawZone(ctx, dest, s, z);
}

}  // namespace

void DrawFallingZones(TFrameContext& ctx, const std::string& dest) {
  DrawZones(ctx, dest, [](const TZon& z) {
    return z.State == kZonFalling || z.State == kZonWaitingToFall || z.State == kZonLost;
  });
}

void DrawRestingZones(TFrameContext& ctx, const std::string& dest) {
  DrawZones(ctx, dest, [](const TZon& z) { return z.State == kZonResting; });
}

}  // namespace zv
