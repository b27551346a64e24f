// Board layers on the board itself: free-region highlights, the placed pieces with their
// halos, the grid shown while a shadow piece is held, and the pictures these layers choose.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "game/geometry/board_transform.h"
#include "game/play/session/play_session.h"
#include "shell/board/board_layers.h"

namespace zv {

namespace {

// Halo pictures are drawn this many pixels left of and above the frag picture's position.
constexpr int32_t kHaloMargin = 16;
constexpr int32_t kHaloStopY = 544;  // placed pieces' halos are not drawn from here on
// A grid segment with an end at or right of this x, or at or below kGridBottomY, is skipped.
constexpr int32_t kGridRightX = 795;
constexpr int32_t kGridBottomY = 595;

TBoardPlacement PlacementOf(const TLevel& level) { return {level.DeltaX, level.DeltaY, level.CurrentY}; }

// The zone a board frag belongs to, or -1.
int32_t ZoneOfFrag(const TLevel& level, int32_t frag) {
  // Returns -1 both for frags the level does not hold and for indexes past FragZones.
  const int32_t i = LevelFragIndex(level, frag);
  if (i < 0 || static_cast<size_t>(i) >= level.FragZones.size()) return -1;
  return level.FragZones[static_cast<size_t>(i)];
}

}  // namespace

std::string RegionFragPicture(int32_t region, int32_t kind) {
  // Example: region 3 with kind 0 gives "FragRegion3%1", since kind is shifted to start at 1.
  return "FragRegion" + std::to_string(region) + "%" + std::to_string(kind + 1);
}

std::string ClassicFragPicture(int32_t zone, int32_t kind, bool complete) {
  if (complete) return "FragRegionDone%" + std::to_string(kind + 1);
  // The double modulo keeps negative zones in range. Zone -1 gives 10, so region 11, and zone 12
  // gives region 2.
  const int32_t region = (zone % 11 + 11) % 11 + 1;
  return RegionFragPicture(region, kind);
}

std::string FreeRegionPicture(const TFragSet& region, int32_t f) {
  // A cell whose four frags cell .. cell + 3 all lie in the region gets the square picture.
  // Otherwise the choice depends on the frag's kind and which neighbouring frags are in the
  // region, and top and bottom frags can get none.
  const int32_t cell = FragCellStart(f);
  if (region.Has(cell) && region.Has(cell + 1) && region.Has(cell + 2) && region.Has(cell + 3))
    return "LocSqr1.png";
  switch (FragKindOf(f)) {
    case kFragTop:
      if (region.Has(f + 3)) return "LocTri3.png";
      if (region.Has(f + 1)) return "LocTri4.png";
      return {};
    case kFragRight:
      return region.Has(f + 1) ? "LocTri1.png" : "LocTri4.png";
    case kFragBottom:
      if (region.Has(f - 1)) return "LocTri1.png";
      if (region.Has(f + 1)) return "LocTri2.png";
      return {};
    default:
      return region.Has(f - 3) ? "LocTri3.png" : "LocTri2.png";
  }
}

std::string HaloPicture(const TFragSet& present, int32_t f) {
  // Makes the same choice as FreeRegionPicture but with halo pictures. Every case names a picture,
  // so the result is never empty.
  const int32_t cell = FragCellStart(f);
  if (present.Has(cell) && present.Has(cell + 1) && present.Has(cell + 2) && present.Has(cell + 3))
    return "OreolSqr1.png";
  switch (FragKindOf(f)) {
    case kFragTop: return present.Has(f + 1) ? "OreolTri4.png" : "OreolTri3.png";
    case kFragRight: return present.Has(f + 1) ? "OreolTri1.png" : "OreolTri4.png";
    case kFragBottom: return present.Has(f + 1) ? "OreolTri2.png" : "OreolTri1.png";
    default: return present.Has(f - 3) ? "OreolTri3.png" : "OreolTri2.png";
  }
}

void DrawCutAtBoardTop(TSurfEngine& surfaces, const std::string& picture, const std::string& dest,
                       int32_t x, int32_t y, int32_t alpha) {
  // Example: a picture 40 high at y 80 skips 12 rows and is drawn at y 92 from its row 12. At y 50
  // it would skip 42 rows, more than it has, so nothing is drawn.
  if (y >= kBoardTopY) {
    surfaces.DrawWithAlphaChannel(picture, dest, x, y, alpha);
    return;
  }
  const TSurfaceSize size = surfaces.GetSurfaceSize(picture);
  const int32_t skip = kBoardTopY - y;
  if (skip >= size.Height) return;
  surfaces.DrawWithAlphaChannel(picture, dest, x, kBoardTopY, alpha,
                                TRect{0, skip, size.Width - 1, size.Height - 1});
}

void DrawAdditive(TSurfEngine& surfaces, const std::string& picture, const std::string& dest,
                  int32_t x, int32_t y, std::optional<TRect> src) {
  const TSurfaceSize size = surfaces.GetSurfaceSize(picture);
  if (size.Width <= 0 || size.Height <= 0) return;
  // src is inclusive, so its width is Right - Left + 1.
  const int32_t w = src ? src->Right - src->Left + 1 : size.Width;
  const int32_t h = src ? src->Bottom - src->Top + 1 : size.Height;
  const TRect area{x, y, x + w, y + h};
  // The scratch area is cleared first so that nothing left from an earlier picture is added too.
  // The area spans w by h pixels from (x, y), the block the picture then covers at full alpha
  // before it is added onto dest.
  surfaces.FillSurfaceRect(kAddBufferSurface, 0, area);
  surfaces.DrawWithAlphaChannel(picture, kAddBufferSurface, x, y, 255, src);
  surfaces.AddSurfaces(dest, kAddBufferSurface, dest, area, area);
}

void DrawFreeRegionHighlights(TFrameContext& ctx, const std::string& dest, bool onBackground) {
  if (ctx.Play == nullptr) return;
  TPlaySession& s = *ctx.Play;
  const bool stacker = s.Extra.Rezim == kModeStacker;
  if (!stacker && !onBackground) return;  // Classic: only while the background is built
  const TBoardPlacement at = PlacementOf(s.Level);
  for (const TLocation& location : s.Game.Locations) {
    // Regions with no frags or more than ten are not highlighted.
    if (location.Count < 1 || location.Count > kFreeRegionHighlightMax) continue;
    const TFragSet region(location.Frags);
    // Kept per region, so a cell gets one picture even when several of its frags are in the
    // region.
    std::set<int32_t> cellsDone;
    for (int32_t f : location.Frags) {
      if (!IsBoardFrag(f) || !cellsDone.insert(FragCellStart(f)).second) continue;
      const std::string picture = FreeRegionPicture(region, f);
      if (picture.empty()) continue;
      TPoint anchor;
      if (!FragAnchor(s.Geometry, f, anchor)) continue;
      if (anchor.X > kRowWrapX) {  // a region running off a row's end continues on the next
        anchor.X -= kRowWrapShiftX;
        anchor.Y += kCellSize;
      }
      TPoint p = FragPicturePosition(FragKindOf(f), BoardToScreen(anchor, at));
      // Classic draws every highlight, with no cut at the board top.
      if (!stacker) {
        ctx.Surfaces.DrawWithAlphaChannel(picture, dest, p.X, p.Y, 255);
        continue;
      }
      if (p.Y < kBoardTopY) continue;
      const int32_t zone = ZoneOfFrag(s.Level, f);
      const TZon* z = zone >= 0 && static_cast<size_t>(zone) < s.Level.Zons.size()
                          ? &s.Level.Zons[static_cast<size_t>(zone)]
                          : nullptr;
      const bool falling = z != nullptr && (z->State == kZonFalling || z->State == kZonWaitingToFall);
      // A falling zone's cells are drawn only in the frame pass, and resting zones' cells only in
      // the background pass. Frags of no zone count as resting.
      if (falling != !onBackground) continue;
      if (falling) {
        // The frags already lie where the zone will land; draw them where the zone is now.
        const double still = z->FallY - z->Y;
        // Example: a zone at Y 100 landing at FallY 160 lifts the picture by 60 pixels. A
        // non-finite difference counts as 0.
        p.Y -= static_cast<int32_t>(std::isfinite(still) ? std::clamp(still, -1.0e6, 1.0e6) : 0.0);
        if (p.Y < kBoardTopY) continue;
        // These cells are drawn in the frame pass at the zone's current position, so each one is
        // marked on the redraw grid.
        ctx.Grid().FillRedrawRect({p.X, p.Y, p.X + kCellSize, p.Y + kCellSize});
      }
      ctx.Surfaces.DrawWithAlphaChannel(picture, dest, p.X, p.Y, 255);
    }
  }
}

void DrawPlacedPieces(TFrameContext& ctx, const std::string& dest) {
  if (ctx.Play == nullptr) return;
  TPlaySession& s = *ctx.Play;
  const TLevel& level = s.Level;
  const TBoardPlacement at = PlacementOf(level);
  const size_t pieces = s.Play.Fishkas.size();
  // The frags each piece covers, from the owner list.
  std::vector<TIntegers> covered(pieces);
  // Inverts FragOwner into a frag list per piece. Owners out of range, such as negative ones, are
  // ignored.
  for (size_t i = 0; i < level.Frags.size() && i < level.FragOwner.size(); ++i) {
    const int32_t owner = level.FragOwner[i];
    if (owner >= 0 && static_cast<size_t>(owner) < pieces) covered[static_cast<size_t>(owner)].push_back(level.Frags[i]);
  }
  std::vector<bool> shown(pieces, false);
  for (size_t i = 0; i < pieces; ++i) {
    const TFishka& f = s.Play.Fishkas[i];
    const TEffectsManager* effects = ctx.Effects();
    // A piece is shown once it is on the board and its "efDrop" plus index effect is not running.
    // With no effects manager, every piece on the board is shown.
    shown[i] = f.State == kFishkaOnBoard &&
               (effects == nullptr || !effects->IsRunning("efDrop" + std::to_string(i)));
  }
  // Shared across pieces, so a cell whose frags belong to two pieces gets one halo, from the
  // lower-index piece.
  std::set<int32_t> cellsDone;
  for (size_t i = 0; i < pieces; ++i) {
    if (!shown[i]) continue;
    const TFragSet present(covered[i]);
    for (int32_t frag : covered[i]) {
      if (!cellsDone.insert(FragCellStart(frag)).second) continue;
      TPoint anchor;
      if (!FragAnchor(s.Geometry, frag, anchor)) continue;
      const TPoint p = FragPicturePosition(FragKindOf(frag), BoardToScreen(anchor, at));
      const int32_t x = p.X - kHaloMargin, y = p.Y - kHaloMargin;
      // Halos whose top is at y 544 or lower are skipped altogether.
      if (y >= kHaloStopY) continue;
      const std::string halo = HaloPicture(present, frag);
      // Halos reaching above the board top are cut as DrawCutAtBoardTop cuts pictures, but through
      // DrawAdditive with a source rectangle.
      if (y >= kBoardTopY) {
        DrawAdditive(ctx.Surfaces, halo, dest, x, y);
      } else {
        const TSurfaceSize size = ctx.Surfaces.GetSurfaceSize(halo);
        if (kBoardTopY - y < size.Height)
          DrawAdditive(ctx.Surfaces, halo, dest, x, kBoardTopY,
                       TRect{0, kBoardTopY - y, size.Width - 1, size.Height - 1});
      }
    }
  }
  // All halos are drawn before any piece, so the pieces lie on top of them.
  for (size_t i = 0; i < pieces; ++i) {
    if (!shown[i]) continue;
    const TFishka& f = s.Play.Fishkas[i];
    const TFishkaType* type = FishkaTypeAt(s, f.FishkaType);
    if (type == nullptr) continue;
    const TPoint p = BoardToScreen({f.X, f.Y}, at);
    // A shadow piece uses its type's shadow picture.
    DrawCutAtBoardTop(ctx.Surfaces, f.Shadow ? type->ShadowPicture : type->Picture, dest, p.X, p.Y, 255);
  }
}

void DrawLevelGrid(TFrameContext& ctx, const std::string& dest, int32_t alpha) {
  if (ctx.Play == nullptr) return;
  const TPlaySession& s = *ctx.Play;
  const TBoardPlacement at = PlacementOf(s.Level);
  const uint32_t color = static_cast<uint32_t>(s.Level.GridColor);
  // The corners of the level's cells: frag corners on the cells' vertical edges.
  std::set<std::pair<int32_t, int32_t>> corners;
  // Only frag corners whose x is a multiple of the cell size are collected.
  for (int32_t frag : s.Level.Frags)
    for (const TPoint& c : FragPolygon(s.Geometry, frag))
      if (c.X % kCellSize == 0) corners.insert({c.X, c.Y});
  std::set<std::pair<int32_t, int32_t>> points = corners;
  std::set<std::pair<int32_t, int32_t>> met;
  // Pass 0 joins each corner to its eight neighbours one cell away, diagonals included, at alpha,
  // and records neighbours that are not corners in met. Pass 1 adds those points and draws every
  // segment again at alpha / 2 (255 gives 127). Segments reaching the ring beyond the level are
  // drawn only in pass 1, so that ring shows only faintly.
  for (int pass = 0; pass < 2; ++pass) {
    std::set<std::array<int32_t, 4>> drawn;
    const int32_t passAlpha = pass == 0 ? alpha : alpha / 2;
    for (const auto& [x, y] : points) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          const int32_t nx = x + dx * kCellSize, ny = y + dy * kCellSize;
          if (pass == 0 && !corners.count({nx, ny})) met.insert({nx, ny});
          // Segments with any negative coordinate are skipped, after their neighbour has been
          // recorded in met.
          if (x < 0 || y < 0 || nx < 0 || ny < 0) continue;
          // The key orders the two ends, so a segment reached from either end is drawn once per
          // pass.
          const std::array<int32_t, 4> key =
              std::make_pair(x, y) < std::make_pair(nx, ny) ? std::array<int32_t, 4>{x, y, nx, ny}
                                                            : std::array<int32_t, 4>{nx, ny, x, y};
          if (!drawn.insert(key).second) continue;
          const TPoint a = BoardToScreen({x, y}, at), b = BoardToScreen({nx, ny}, at);
          if (a.X >= kGridRightX || b.X >= kGridRightX || a.Y >= kGridBottomY || b.Y >= kGridBottomY) continue;
          ctx.Surfaces.DrawLine(dest, color, a.X, a.Y, b.X, b.Y, passAlpha);
        }
    }
    points.insert(met.begin(), met.end());
  }
}

}  // namespace zv
