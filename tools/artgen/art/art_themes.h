// The landscapes of the Classic episodes: each episode has its own (a meadow, a frozen lake,
// woods, the sea, shadowy hills, a desert, a town, a stormy coast, the starry sky), which
// colours its map, its icon and its level backgrounds.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "tools/artgen/art/art_context.h"
#include "tools/artgen/drawing/canvas.h"

namespace zv::artgen {

enum class TTheme { Meadow, Frozen, Woods, Sea, Hills, Desert, Town, Storm, Stars };

inline constexpr int kThemeCount = 9;

// The landscape of the episode at 0-based index i (episodes past the ninth start again).
TTheme ThemeOfEpisode(int episode);

// The colours of a landscape: the ground of its map, its woods or features, and a tint for its
// skies.
struct TThemeColours {
  Rgba Ground, Feature, Tint, Water;
};
TThemeColours ThemeColours(const ArtContext& ctx, TTheme theme);

// A level background (the board area) in the landscape: a dim scene so that zones and pieces
// read clearly over it.
void ThemedLevelScene(ArtContext& ctx, Canvas& c, TTheme theme, uint32_t seed);

// Small marks of the landscape scattered over a map (snowflakes, waves, dunes, houses, rain,
// stars...), away from the points given.
void ThemeMarks(ArtContext& ctx, cairo_t* cr, TTheme theme, double w, double h, uint32_t seed);

// The landscape's sign on the episode's icon, drawn in a circle of radius r round (cx, cy).
void ThemeSign(ArtContext& ctx, cairo_t* cr, TTheme theme, double cx, double cy, double r, uint32_t seed);

}  // namespace zv::artgen
