// One frame of the screen: the redraw rectangles from the grid, the restoring of changed
// cells from "BackGround", and the composition of "MemorySurface" layer by layer in the
// order of each game state, with the cursor on top.
#pragma once

#include <functional>
#include <string>

#include "core/geometry_types.h"
#include "shell/frame/frame_state.h"

namespace zv {

// Marks what the waiting and moving pieces of the tray cover, and the conveyor strip; run
// before the grid turns into rectangles, in game state 1.
void MarkTraySurroundings(TFrameContext& ctx);
// MakeRedrawRectsFromGrid: this frame's presentation list from the grid (ages the grid).
void MakeRedrawRectsFromGrid(TFrameState& state);
// DrawBackgroundByGrid: copies "BackGround" onto "MemorySurface" where the interface must be
// redrawn and on every run of changed cells; counts the runs.
void DrawBackgroundByGrid(TFrameContext& ctx);
// DrawMemorySurface: composes the frame by game state. Never lets an error out; a failure is
// reported through `log` as "Error DrawMemorySurface" and the frame is kept as far as it got.
void DrawMemorySurface(TFrameContext& ctx, const std::function<void(const std::string&)>& log = {});
// The whole frame: tray marks (play), MakeRedrawRectsFromGrid, DrawMemorySurface. Returns the
// rectangles to present.
const TRects& ComposeFrame(TFrameContext& ctx, const std::function<void(const std::string&)>& log = {});

// The element buttons' hot areas on the left panel (drawing, not clicking).
inline constexpr TRect kFireHotArea{1, 217, 85, 311};
inline constexpr TRect kWaterHotArea{1, 317, 85, 432};
inline constexpr TRect kAirHotArea{1, 426, 85, 516};

}  // namespace zv
