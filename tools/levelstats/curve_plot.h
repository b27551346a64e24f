// The picture of the difficulty curve beside docs/levels.md, drawn with cairo: one panel per
// campaign, a point per level in play order (bonus levels as hollow rings), the episodes as
// alternating bands, and the lost games marked under the curve.
#pragma once

#include <string>
#include <vector>

#include "tools/levelstats/levels_table.h"

namespace zv::levelstats {

// Writes the PNG. False with *error on failure.
bool WriteCurvePlot(const std::vector<TMeasuredLevel>& levels, const std::string& path,
                    std::string* error);

}  // namespace zv::levelstats
