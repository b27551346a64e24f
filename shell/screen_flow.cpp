// A plain screen flow until the screens' own files take this file's place: the interface
// engine gets every input event, the title's Quit button and the quit dialog close the game,
// Alt+Enter switches between window and full screen.
#include "shell/screen_flow.h"

#include "shell/kel_game_engine.h"
#include "core/text_helpers.h"
#include "ui/kel_input.h"

namespace zv {

namespace {

TMouseButton UiButton(int button) {
  return button == platform::kButtonRight ? TMouseButton::mbRight
         : button == platform::kButtonMiddle ? TMouseButton::mbMiddle
                                             : TMouseButton::mbLeft;
}

}  // namespace

void RegisterScreenHandlers(TKelGameEngine& game) {
  for (const char* quit : {"WTitle_BQuit_MouseUp", "WQuitGame_BOk_MouseUp"})
    game.Ui.HostMethods.Add(quit, [&game] { game.Close(); });
}

void RouteInput(TKelGameEngine& game, const platform::TInputEvent& e) {
  using platform::TInputKind;
  TKelInterfaceEngine& ui = game.Ui;
  const bool toInterface = !game.LoadingCallbackActive;
  switch (e.Kind) {
    case TInputKind::MouseMove:
      if (toInterface) ui.MouseMove(e.Shift, e.X, e.Y);
      break;
    case TInputKind::MouseDown:
      if (toInterface) ui.MouseDown(UiButton(e.Button), e.Shift, e.X, e.Y);
      break;
    case TInputKind::MouseUp:
      if (toInterface) ui.MouseUp(UiButton(e.Button), e.Shift, e.X, e.Y);
      break;
    case TInputKind::MouseWheel: {
      bool handled = false;
      if (toInterface) ui.MouseWheel(e.Shift, e.WheelDelta, TPoint{e.X, e.Y}, handled);
      break;
    }
    case TInputKind::KeyDown: {
      game.LastKeyShift = e.Shift;
      if (e.Key == kKeyReturn) {
        if ((e.Shift & kShiftAlt) != 0) game.ChangeWindowMode();
        break;  // Enter is not passed on
      }
      int32_t key = e.Key;
      if (toInterface) ui.KeyDown(key, e.Shift);
      break;
    }
    case TInputKind::KeyUp:
      game.LastKeyShift = 0;
      break;
    case TInputKind::Text: {
      if (!toInterface) break;
      for (char16_t c : Utf8ToWide(e.Text)) {
        char16_t key = c;
        ui.KeyPress(key);
      }
      break;
    }
    default:
      break;
  }
}

void TickGameState(TKelGameEngine&) {}

void PauseOrOpenGameMenu(TKelGameEngine&) {}

}  // namespace zv
