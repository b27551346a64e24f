// The gameplay layers of the playing screen, drawn in the frame's order: the pieces in the
// tray and those sliding back into it, the bonus pictures, the Stacker zones (falling ones
// every frame, resting ones on the play background) with the creature, the highlights of
// small free regions, the ghost of the held piece, the pieces placed on the board with their
// halos, the grid shown while a shadow piece is held, and the two timer bars. Each layer
// draws into the surface it is given and marks on the redraw grid what it changes outside
// the tray strip. A missing picture draws nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry_types.h"
#include "game/fishka_model.h"
#include "game/geometry/geometry_tables.h"
#include "game/play/board/fit_test.h"
#include "shell/frame/frame_state.h"

namespace zv {

inline constexpr int32_t kBoardTopY = 92;    // nothing of a board layer is drawn above it
inline constexpr int32_t kTrayCutX = 797;    // tray pieces are cut here
inline constexpr int32_t kRowWrapX = 699;    // board x beyond this wraps to the next row
inline constexpr int32_t kRowWrapShiftX = 805;
inline constexpr int32_t kFreeRegionHighlightMax = 10;  // regions of at most ten frags
inline constexpr TRect kDropSectionArea{1, 92, 85, 217};

// Tray: the waiting pieces in tray order (fading burning pieces), cut at x = 797.
void DrawTrayLayer(TFrameContext& ctx, const std::string& dest);
// Pieces sliding back into the tray (state 4).
void DrawMovingPieces(TFrameContext& ctx, const std::string& dest);
// The visible pictures of the active bonuses.
void DrawBonusPictures(TFrameContext& ctx, const std::string& dest);
// Ghost of the held piece where it would be put, while it fits.
void DrawHeldGhost(TFrameContext& ctx, const std::string& dest);
// Highlights of free regions of at most ten frags. onBackground: the call made while the play
// background is built (Classic draws only then; Stacker draws the resting zones' cells then
// and the falling zones' cells in the frame).
void DrawFreeRegionHighlights(TFrameContext& ctx, const std::string& dest, bool onBackground);
// Stacker zones: those in states 3 to 5 (falling) every frame, or the resting ones (state 0)
// onto the play background; the creature's zone draws the creature.
void DrawFallingZones(TFrameContext& ctx, const std::string& dest);
void DrawRestingZones(TFrameContext& ctx, const std::string& dest);
// Placed pieces (state 1) whose drop effect has ended: first their halos, then the pieces.
void DrawPlacedPieces(TFrameContext& ctx, const std::string& dest);
// The grid of the level's cells (one cell beyond them fainter), drawn while a shadow piece is
// held, and by the editor with its own alpha.
void DrawLevelGrid(TFrameContext& ctx, const std::string& dest, int32_t alpha);
// Pieces lying on falling zones (Stacker zones waiting to fall or falling, the bonus level's
// falling zones and those leaving the board), cut at the board's top edge and at y = 595.
void DrawPiecesOnFallingZones(TFrameContext& ctx, const std::string& dest);
// The outlines of the zones in states 3 to 5, and the vanishing animation of completed zones
// (each part of a zone's Parts list from its start time on).
void DrawZoneOutlines(TFrameContext& ctx, const std::string& dest);
void DrawZoneVanishing(TFrameContext& ctx, const std::string& dest);
// The pictures of vanished pieces, fading where they stood; finished ones leave the list.
void DrawFadingPictures(TFrameContext& ctx, const std::string& dest);
// The marks a piece carries, over its picture on "MemorySurface": its bonus gem at its centre
// (pulsing slowly) and, while it burns, flickering flames along it.
void DrawPieceMarks(TFrameContext& ctx, const TFishka& f, TPoint corner, TPoint centre);
// Timer bars: the tray's while it is full, the drop section's while it is closed.
void DrawTrayTimerBar(TFrameContext& ctx, const std::string& dest);
void DrawDropTimerBar(TFrameContext& ctx, const std::string& dest);

// ---- Pictures chosen by the layers (free of drawing, for tests) ---------------------------

// The highlight picture of the cell of frag f within a free region ("LocSqr1.png",
// "LocTri1.png".."LocTri4.png"), or empty when the cell gets none.
std::string FreeRegionPicture(const TFragSet& region, int32_t f);
// The halo picture of a cell whose frag f is the first one found in `present`.
std::string HaloPicture(const TFragSet& present, int32_t f);
// The frag picture of a Classic zone: "FragRegion" + (zone mod 11 + 1) + "%" + (kind + 1),
// "FragRegionDone%" + (kind + 1) when the zone is complete.
std::string ClassicFragPicture(int32_t zone, int32_t kind, bool complete);
// The frag picture of a region number (1..11) and frag kind.
std::string RegionFragPicture(int32_t region, int32_t kind);

// The sides of a zone's frags that no other frag of the zone shares, in pixels from the
// zone's origin (relative frags past the end of a row continue on the next one).
struct TLinePoint {
  double X = 0;
  double Y = 0;
};
struct TZoneEdge {
  TLinePoint A;
  TLinePoint B;
};
std::vector<TZoneEdge> ZoneOutlineEdges(const TGeometry& g, const TZon& z);
// The picture of a piece's bonus gem ("GemOnPiece.png", "BigGemOnPiece.png"), empty for none.
std::string PieceGemPicture(TBonusGem gem);
// The alpha of a fading picture at a tick: 255 at its start, 0 once its life is over.
uint8_t FadingPictureAlpha(const TFadingPicture& p, int32_t now);

// Draws a picture with its rows above the board's top edge cut off.
void DrawCutAtBoardTop(TSurfEngine& surfaces, const std::string& picture, const std::string& dest,
                       int32_t x, int32_t y, int32_t alpha);
// Draws a picture additively (halos): through the scratch surface, added onto dest.
void DrawAdditive(TSurfEngine& surfaces, const std::string& picture, const std::string& dest,
                  int32_t x, int32_t y, std::optional<TRect> src = std::nullopt);

}  // namespace zv
