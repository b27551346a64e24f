// Stacker play: completed zones vanish with the pieces on them, the zones above fall row by
// row until they rest on something, pieces that no longer lie on one zone are cut, and the
// falling-zone tick moves and fades zones (also for the falling zones of bonus levels).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/geometry_types.h"
#include "game/play/session/play_session.h"

namespace zv {

// The Stacker part of DefZonsStatus: each complete zone that still has frags pays its zone
// bonus, vanishes (state 2) and takes its frags out of the level; the pieces on it fade and
// are cut. Returns the number of zones completed now.
int32_t VanishCompletedZones(TPlaySession& s);

// The parts of a vanishing zone's animation: three copies of its outline that turn by
// different angles (one way, the other way, further) while they widen and fade.
std::vector<TZonPart> VanishingParts(const TZon& z);
inline constexpr int32_t kVanishingPartMs = 700;  // how long one part is drawn

// Gravity: zones that are not complete fall one row while nothing blocks them, pass after
// pass, until none moves (at most 90 passes). Pieces then lying across zones that fall
// differently are cut.
void ApplyGravity(TPlaySession& s);

// Whether a zone's bottom frag f is blocked: the frag below is a level frag or off the board,
// or (a top triangle) another zone holds a triangle of its cell, or (a bottom triangle)
// another zone holds a triangle of the cell below. zoneAt maps a frag number to its zone
// (-1 for none).
bool BottomFragBlocked(const std::vector<int32_t>& zoneAt, int32_t frag, int32_t zone);

// TickFallingZon: waiting zones start falling, falling zones speed up and move, lost bonus
// zones fade, zones that reach their target rest; riding pieces move with their zones.
// Errors log "Error TickFallingZon".
void TickFallingZon(TPlaySession& s, int32_t now);

// The table that cutting uses, derived from the piece set: the type tried first (the whole
// cell "Sqr1"), the sizes tried after it (6, 4, then 2 frags: the types of each size), the
// single triangles "Tri1".."Tri4" for frags left over, and for every type the correction
// from its first frag's drawing anchor to its top-left corner.
struct TCutTable {
  int32_t FirstTry = -1;
  std::vector<std::vector<int32_t>> TypesBySize;  // parallel to Sizes
  std::vector<int32_t> Sizes;
  std::array<int32_t, 4> Tri{-1, -1, -1, -1};  // by frag kind
  std::vector<TPoint> Corrections;             // by type
};
TCutTable BuildCutTable(const TFishkaTypes& types);

// PicesFishka: cuts a piece that no longer lies on one zone. The frags it covers in each
// zone that is not complete (other than `zone`, -1 for none) are refilled with new pieces;
// the piece is removed. Nothing happens when it lies wholly on one such zone. Errors log
// "Error PicesFishka".
void PicesFishka(TPlaySession& s, int32_t piece, int32_t zone);

}  // namespace zv
