// The Classic episode map of the between-levels screen (game state 4), drawn in the frame's
// order: the episode's backdrop and map picture, then each campaign level of the episode at
// its map place — the mosaic piece of a level played, the empty level that comes next with a
// lantern glow, the hidden-level sign beyond — with its number; the level just won flies
// onto its place. Also the episode picture under the mouse, drawn after the forms.
#pragma once

#include <cstdint>
#include <string>

#include "core/geometry_types.h"
#include "shell/board/episode_map_layout.h"

namespace zv {

class TScreenFlow;

// Pictures of the map besides the episode's own (all in "surfaces.dat").
inline constexpr const char* kMapPlacePicture = "MapPlace.png";          // the plaque under a tile
inline constexpr const char* kMapPlaceNextPicture = "MapPlaceNext.png";  // the next level's glow
inline constexpr const char* kMapBadgePicture = "MapLevelBadge.png";     // the level number's disc
inline constexpr int32_t kMapFlightMs = 1000;  // the level just won flies this long
// Where the level just won starts its flight: the middle of the board it was played on.
inline constexpr TPoint kMapFlightStart{441, 344};

// The episodes' icons on the map: the labels "WBetweenLevel_LEpisod1".."9" of the interface
// (as many as the players file keeps maps); a click on one shows its episode once reached.
inline constexpr int32_t kEpisodeIcons = 9;
std::string EpisodeIconName(int32_t episode);  // 0-based episode

// The name of the half-size tile made from a preview picture for the map.
std::string MapTileName(const std::string& preview);

// Where a flying tile's corner is `elapsed` ms into its flight to `target` (easing out, so
// it lands softly); the target itself from kMapFlightMs on.
TPoint MapFlightCorner(TPoint target, int32_t elapsed);

// Sets the frame's EpisodeMap and EpisodeUnderMouse layers of the game form to draw this map.
void InstallEpisodeMapLayers(TScreenFlow& flow);

}  // namespace zv
