// The contact sheet: every picture artgen wrote, laid out in a grid over a dark and a light
// checker so that transparent pictures can be judged, each with its name and size.
#pragma once

#include <string>

#include "tools/artgen/art/art_context.h"

namespace zv::artgen {

// Writes the sheet as a PNG; throws std::runtime_error on failure.
void WriteContactSheet(ArtContext& ctx, const std::string& path, const std::string& groupFilter);

}  // namespace zv::artgen
