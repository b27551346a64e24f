// The seam between the game form and the frame composition: what the main loop calls to
// mark, compose and collect the frame, and to run the screen effects. The state the
// composition keeps between frames (TFrameState: the 40 x 30 redraw grid, the presentation
// list, the effects manager, the play session to draw) lives in the game form; the
// composition itself works on a TFrameContext (frame_state.h, frame_draw.h), so that tests
// and benchmarks can compose frames without a game form.
#pragma once

#include <string>

#include "core/geometry_types.h"
#include "shell/frame/frame_state.h"

namespace zv {

class TKelGameEngine;
class TKelInterfaceEngine;

// InitGame: the full-screen work surfaces ("MemorySurface", "BackGround", "MemoryBuferAdd")
// and the small fixed pictures, and the effects manager over them.
void CreateWorkSurfaces(TKelGameEngine& game);
// InitGame: the eight effects the game keeps loaded.
void LoadGameEffects(TKelGameEngine& game);
// Starts a screen effect from its effect file (for example "efTitle.xml") in the main list,
// under the file's name.
void StartScreenEffect(TKelGameEngine& game, const std::string& effectFile);
// GameTick: the running screen effects move on to the frame tick; the end of a rain effect
// during play has the play background rebuilt.
void TickScreenEffects(TKelGameEngine& game);

// Marks a screen rectangle (right and bottom inclusive, as (0, 0, 799, 599) for the whole
// screen) to be drawn again.
void FillRedrawRect(TKelGameEngine& game, const TRect& rect);
// Turns what was marked into this frame's redraw rectangles (in play, the tray's
// surroundings are marked first).
void MakeRedrawRectsFromGrid(TKelGameEngine& game);
// Composes the frame into "MemorySurface". Failures inside are logged as
// "Error DrawMemorySurface" and the frame is still presented.
void DrawMemorySurface(TKelGameEngine& game);
// Empties the redraw lists after presenting.
void ClearRedrawRects(TKelGameEngine& game);
// The play background must be built again before the next play frame (a piece was put down
// or taken back, the drop section or the elements changed, a level started).
void RebuildPlayBackground(TKelGameEngine& game);

// The frame's view of the game form for one frame.
TFrameContext FrameContextOf(TKelGameEngine& game);
// The interface engine as the frame sees it: its forms drawn, the rectangles of everything
// shown restored from the background, the rectangles of what changed marked.
TInterfaceHooks InterfaceHooksFor(TKelInterfaceEngine& ui);

}  // namespace zv
