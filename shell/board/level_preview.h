// Level preview pictures: "previewfrag<level>.png" (the level's empty cells) and
// "previewfish<level>.png" (the level as the player filled it, from the pieces a finished
// Classic level left on its map place), 180 x 128 with an alpha plane, made as named
// surfaces. A preview is drawn at full size into a 720 x 512 work surface (the board area
// with a margin), then shrunk by 4 with its coverage as alpha and given a thin dark rim, so
// that it reads on any background. The between-levels map, the Stacker screen and the level
// lists show them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/geometry/geometry_tables.h"
#include "game/levels/level_model.h"
#include "game/levels/saved_level.h"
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

// The zone pictures the previews are drawn with, loaded from the archive once.
void LoadFragPictures(TKelGameEngine& game);

// The screen host's PreparePreview: an empty-level preview that is already a surface or an
// archive entry is used as it is; otherwise, and always for a filled preview (the player's
// pieces change), it is built from the level file. A level that cannot be read or drawn
// gives the log line "Error CreatePreview: <why>" and no picture.
void PrepareLevelPreview(TKelGameEngine& game, const std::string& picture, const std::string& levelFile);

// ---- Previews on disk (level_preview_files.cpp) -------------------------------------------

// Whether a preview name can be a file of the preview folder: no folder, no "..".
bool IsSafePreviewName(std::string_view picture);
// The folder "preview" of the user folder, and the list file "fishkas.xml" of the filled
// previews (in that folder) or of the empty ones (in the user folder).
std::filesystem::path PreviewFolder(const TKelGameEngine& game);
std::filesystem::path PreviewListFile(const TKelGameEngine& game, bool filled);
// Loads a preview saved before from the preview folder; false when there is none.
bool LoadSavedPreview(TKelGameEngine& game, const std::string& picture);
// Saves a built preview as a PNG file of the preview folder (replacing one of that name) and
// records the level in the list file; a failure is logged as "Error CreatePreview: ..." and
// gives false.
bool SavePreview(TKelGameEngine& game, const std::string& picture, const std::string& level);
// Adds a level's name to a list file of previews (made when missing or unreadable); false
// with the reason when it cannot be saved.
bool RecordPreviewLevel(const std::filesystem::path& listFile, const std::string& level, std::string& error);

}  // namespace zv
