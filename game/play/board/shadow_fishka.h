// Shadow pieces: a shadow piece is put beside the level, where its frags become new empty
// frags of the level forming a new zone (ShadowFits, PutShadowOnLevel), and the frags beside
// the level that such a piece must touch (OuterFrags).
#pragma once

#include "core/lists.h"
#include "game/play/board/fit_test.h"
#include "game/play/session/play_session.h"

namespace zv {

// The highest frag a shadow piece may cover and the columns it may use (below 20).
inline constexpr int32_t kShadowLastFrag = 1288;
inline constexpr int32_t kShadowColumns = 20;

// The frags beside the level: not level frags, sharing an edge with one; ascending.
TIntegers OuterFragsOf(const TLevel& level);
void RebuildOuterFrags(TLevel& level);

// ShadowFits: every frag of the piece matches a frag outside the level, of its kind, in a
// column below 20 and numbered at most 1288, and at least one of them lies beside the level.
TFitResult ShadowFits(TPlaySession& s, const TFishka& piece);

// PutShadowOnLevel: the held shadow piece's frags join the level as a new zone; the piece
// is removed. False when it does not fit.
bool PutShadowOnLevel(TPlaySession& s);

// The frags of a shadow piece join the level as a new empty zone, with its sound, gold and
// sparkles; the free regions, the frags beside the level and the screen follow.
void AddShadowZone(TPlaySession& s, const TIntegers& placement);

// Where a piece of the type could lie beside the level as a shadow piece: up to 10 random
// frags beside the level are tried, each with every frag of the type on it. False when none
// of the tries fits.
bool FindShadowPlaceBesideLevel(TPlaySession& s, int32_t type, TIntegers& placement);

// Water4: pending shadow pieces whose time has come add their triangles (those whose frags
// were taken meanwhile are dropped).
void ArrivePendingShadows(TPlaySession& s, int32_t now);

}  // namespace zv
