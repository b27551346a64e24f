// A picture of a described level for its designer: the board area with every triangle in
// its zone's colour and the zones outlined, so that a shape can be judged at a glance
// without starting the game. Stacker levels are drawn whole, with the rows above the
// screen above a gold line that marks the top of the board.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/pictures/raw_picture.h"
#include "tools/levelgen/level_source.h"

namespace zv::levelgen {

// Colours of the regions 1..11 as 0xRRGGBB (index 0 unused).
using TRegionColours = std::array<uint32_t, kRegionCount + 1>;

// Reads "region N" records with a "colour RRGGBB" line (content/art/regions.txt); regions
// the text leaves out are grey. On a malformed colour `colours` is left as it was.
bool ReadRegionColours(std::string_view text, TRegionColours& colours, std::string& error);

// The region a Classic zone is shown in: zone n in region (n mod 11) + 1.
int32_t ClassicZoneRegion(int32_t zone);

// Draws the level (RGB). A bonus level has no shape and gives an empty board.
TRawPicture RenderLevelPreview(const TLevelSource& source, const TRegionColours& colours);

}  // namespace zv::levelgen
