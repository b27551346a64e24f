// The seam between the game form and the screens: the handlers the interface's scripts reach,
// the routing of one input event (to the interface engine first, then by game state), the
// per-state work of each frame and what losing the focus does to the screen. The screen flow
// fills these in, one file per screen; until then screen_flow.cpp holds a plain version: the
// interface engine gets every event, the title's Quit button closes the game and Alt+Enter
// switches between window and full screen.
#pragma once

#include "platform/input_event.h"

namespace zv {

class TKelGameEngine;

// Enters the game form's published handlers ("WTitle_BQuit_MouseUp", ...) in the interface
// engine's table. Called once, before the interface description is read.
void RegisterScreenHandlers(TKelGameEngine& game);

// One mouse, wheel, key or text event of the window.
void RouteInput(TKelGameEngine& game, const platform::TInputEvent& event);

// GameTick step 4: the work of the current game state (title animation, play ticks, map...).
void TickGameState(TKelGameEngine& game);

// The application lost the focus: during play the game menu opens; in any case play pauses.
void PauseOrOpenGameMenu(TKelGameEngine& game);
// The options and language screens' handlers (shell/languages/options_screen.cpp).
void RegisterOptionsHandlers(TKelGameEngine& game);

}  // namespace zv
