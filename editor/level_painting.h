// Painting a Classic level: the brush piece's fit on the board (every frag under it must be
// a frag the level does not have yet), adding the brush's frags with a region, recolouring a
// connected group of one region, clearing, flattening and moving the whole drawing. Plain
// functions on the level and the geometry, so that the tests need no screen.
#pragma once

#include <cstdint>

#include "core/geometry_types.h"
#include "game/geometry/geometry_tables.h"
#include "game/levels/level_model.h"
#include "game/play/board/fit_test.h"

namespace zv {

// Regions 1 to 11 of the editor are the zone numbers 0 to 10.
inline constexpr int32_t kEditorRegions = 11;
// The Classic editor's board for moving the drawing with Ctrl and the arrows: frag numbers
// wrap modulo this many frags.
inline constexpr int32_t kEditorBoardFrags = 1360;
// The Stacker editor's view of its column: CurrentY from the column's foot (the play's
// start) to a little above its top, one cell per wheel step or scroll click.
inline constexpr int32_t kStackerTopY = 70;
inline constexpr int32_t kStackerScrollStep = 35;

// Where a brush of this type whose top-left corner lies at `corner` (board pixels) would add
// frags: fits when every frag of the piece matches a board frag the level does not hold.
TFitResult BrushFit(const TGeometry& g, const TLevel& level, int32_t type, TPoint corner);

// Adds frags to the level with the region (zone number), keeping Frags sorted with
// FragZones and FragZonesCopy in step. Frags already in the level keep theirs. Returns how
// many were added.
int32_t AddFragsToLevel(TLevel& level, const TIntegers& frags, int32_t region);

// Paint mode: the frags connected to `frag` (by shared edges) that have its region take
// `region`. False when the frag is not in the level or nothing changed.
bool PaintConnectedRegion(TLevel& level, int32_t frag, int32_t region);

// The Stacker editor's next zone: one past the highest zone number of the level (0 when
// it has none).
int32_t NextZoneNumber(const TLevel& level);

// A Stacker level keeps one zone record per zone number (its anchor frag, the corner of the
// anchor's cell and its colour). Opens the record of a new zone with the region (0..10) as
// its colour, and sets every zone's anchor to its smallest frag as the column now stands.
void StartStackerZone(TLevel& level, int32_t zone, int32_t region);
void AnchorStackerZones(TLevel& level);

// Empties the level's frags and regions.
void ClearPaintedLevel(TLevel& level);
// Every frag takes region 0.
void FlattenRegions(TLevel& level);
// Ctrl with an arrow: every frag f becomes (f + delta + 1360) mod 1360 (delta -4, -92, +4,
// +92), the list sorted again with its regions.
void ShiftPaintedLevel(TLevel& level, int32_t delta);

}  // namespace zv
