// The contact sheet of the levels (docs/screenshots/levels.png): every described level's
// preview, small, over its own background picture, with its file name and title, so that all
// shapes and backgrounds can be looked at together.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/levelgen/level_preview.h"
#include "tools/levelgen/level_source.h"

namespace zv::levelgen {

// Writes the sheet as a PNG. The background pictures are read from `pictures` (the folder the
// build writes them to); a level whose picture is not there is shown over the plain board.
bool WriteLevelSheet(const std::vector<TLevelSource>& levels, const TRegionColours& colours,
                     const std::filesystem::path& pictures, const std::string& path, std::string& error);

}  // namespace zv::levelgen
