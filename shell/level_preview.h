// Level preview pictures: "previewfrag<level>.png" (the level's empty cells) and
// "previewfish<level>.png" (the level as the player filled it, from the pieces a finished
// Classic level left on its map place), 180 x 128 with an alpha plane, made as named
// surfaces. A preview is drawn at full size into a 720 x 512 work surface (the board area
// with a margin), then shrunk by 4 with its coverage as alpha and given a thin dark rim, so
// that it reads on any background. The between-levels map, the Stacker screen and the level
// lists show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/geometry_tables.h"
#include "game/level_model.h"
#include "game/saved_level.h"
#include "render/surf_engine.h"

namespace zv {

class TKelGameEngine;

inline constexpr int32_t kPreviewWidth = 180;
inline constexpr int32_t kPreviewHeight = 128;
inline constexpr int32_t kPreviewShrink = 4;
// The work surface: the picture at full size.
inline constexpr const char* kPreviewWorkSurface = "PreviewWork";
// The board area's top-left corner inside the work surface (a margin of one shrunk pixel).
inline constexpr int32_t kPreviewMargin = 4;

// Builds the preview surface `name` (replacing one of that name) from a loaded level: its
// frags in their zones' colours with their halos; with `pieces` (a finished Classic level)
// the frags as completed and the pieces on them. Pieces of unknown types are left out.
// False when the work surfaces cannot be made or the pixel format cannot be drawn on.
bool BuildLevelPreview(TSurfEngine& surfaces, const TGeometry& geometry, const TLevel& level,
                       const std::vector<TMapFishka>* pieces, const std::string& name);

// Shrinks `source` by `factor` into a new surface `dest` (replacing one of that name) with an
// alpha plane: each pixel the average of a factor x factor block weighted by its alpha (the
// source's alpha plane, or opaque without one). The last partial block is left out.
// rim: pixels beside the picture get a thin dark outline. False when nothing can be made.
bool ShrinkSurface(TSurfEngine& surfaces, std::string_view source, const std::string& dest,
                   int32_t factor, bool rim);

// Whether a picture name is a filled preview ("previewfish...") rather than an empty one.
bool IsFilledPreviewName(std::string_view picture);

// The screen host's PreparePreview: an empty-level preview that is already a surface or an
// archive entry is used as it is; otherwise, and always for a filled preview (the player's
// pieces change), it is built from the level file. A level that cannot be read or drawn
// gives the log line "Error CreatePreview: <why>" and no picture.
void PrepareLevelPreview(TKelGameEngine& game, const std::string& picture, const std::string& levelFile);

}  // namespace zv
