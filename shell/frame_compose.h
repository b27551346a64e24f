// The seam between the game form and the frame composition: what the main loop calls to
// mark, compose and collect the frame, and to run the screen effects. The frame composition
// (the effects manager, the 40 x 30 redraw grid and the layers of "MemorySurface") fills these
// in; until then frame_compose.cpp holds a plain version that redraws the whole screen with
// the interface's forms and the game's cursor.
#pragma once

#include <string>

#include "core/geometry_types.h"

namespace zv {

class TKelGameEngine;

// What the composition keeps between frames (owned by the game form).
struct TFrameState {
  TRects RedrawRects;        // this frame's screen rectangles (right and bottom exclusive)
  bool WholeScreen = true;   // everything is to be drawn again
};

// InitGame: the full-screen work surfaces ("MemorySurface" and its companions) and the small
// fixed pictures.
void CreateWorkSurfaces(TKelGameEngine& game);
// InitGame: the game's effect files.
void LoadGameEffects(TKelGameEngine& game);
// Starts a screen effect from its effect file (for example "efTitle.xml").
void StartScreenEffect(TKelGameEngine& game, const std::string& effectFile);
// GameTick: the running screen effects move on to the frame tick.
void TickScreenEffects(TKelGameEngine& game);

// Marks a screen rectangle (right and bottom inclusive, as (0, 0, 799, 599) for the whole
// screen) to be drawn again.
void FillRedrawRect(TKelGameEngine& game, const TRect& rect);
// Turns what was marked into this frame's redraw rectangles.
void MakeRedrawRectsFromGrid(TKelGameEngine& game);
// Composes the frame into "MemorySurface". Failures inside are logged as
// "Error DrawMemorySurface" and the frame is still presented.
void DrawMemorySurface(TKelGameEngine& game);
// Empties the redraw lists after presenting.
void ClearRedrawRects(TKelGameEngine& game);

}  // namespace zv
