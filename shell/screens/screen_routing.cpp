// Input routing: every mouse, wheel and key event goes first to the interface engine (which
// runs the scripts of the widgets it reaches), then to the part of the game the game state
// selects: the title's hot area, the board in play.
#include "core/text_helpers.h"
#include "game/play/session/game_tick.h"
#include "game/play/board/placing.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"
#include "ui/engine/kel_input.h"

namespace zv {

namespace {

TMouseButton UiButton(int button) {
  return button == platform::kButtonRight    ? TMouseButton::mbRight
         : button == platform::kButtonMiddle ? TMouseButton::mbMiddle
                                             : TMouseButton::mbLeft;
}

}  // namespace

void TScreenFlow::RouteInput(const platform::TInputEvent& e) {
  using platform::TInputKind;
  // Nothing reaches the interface before the frame exists or while pictures are loading.
  const bool toInterface = !Game.LoadingCallbackActive && Game.Surfaces.FindSurface(kMemorySurface) != nullptr;
  const bool inPlay = Game.Frame.Play == &Session;
  TKelInterfaceEngine& ui = Game.Ui;
  const TPoint at{e.X, e.Y};
  switch (e.Kind) {
    case TInputKind::MouseDown:  // FormMouseDown
      Session.Extra.Mouse = at;
      if (toInterface) ui.MouseDown(UiButton(e.Button), e.Shift, e.X, e.Y);
      switch (Game.Game.GameState) {
        case kStateTitle:
          if (TopForm() == "WTitle" && PointInRect(kTitleFairyRect, at)) Host.PlaySound("FairyInTitle");
          break;
        case kStatePlaying:
          if (inPlay) Guard("BoardClick", [&] { BoardClick(Session, e.Button, static_cast<int32_t>(e.Shift)); });
          break;
        default:
          if (IScreenExtension* editor = ExtensionOf(Game.Game.GameState))
            Guard("FormMouseDown", [&] { editor->MouseDown(e.Button, e.Shift, at); });
          break;
      }
      break;

    case TInputKind::MouseMove:  // FormMouseMove
      try {
        if (toInterface) ui.MouseMove(e.Shift, e.X, e.Y);
        Session.Extra.Mouse = at;
        if (Game.Game.GameState == kStatePlaying && inPlay) MoveMouse(Session, at);
        if (IScreenExtension* editor = ExtensionOf(Game.Game.GameState)) editor->MouseMove(e.Shift, at);
      } catch (const std::exception&) {
        Game.WriteLog("Error FormMouseMove");
      }
      break;

    case TInputKind::MouseUp:  // FormMouseUp
      // The editors end a stroke before the interface sees the button go up.
      if (IScreenExtension* editor = ExtensionOf(Game.Game.GameState))
        Guard("FormMouseUp", [&] { editor->MouseUp(e.Button, e.Shift, at); });
      if (toInterface) ui.MouseUp(UiButton(e.Button), e.Shift, e.X, e.Y);
      break;

    case TInputKind::MouseWheel: {  // FormMouseWheel
      bool handled = false;
      if (toInterface) ui.MouseWheel(e.Shift, e.WheelDelta, at, handled);
      if (Game.Game.GameState == kStatePlaying && inPlay && Play.Held >= 0) {
        Host.PlaySound("Rotate");
        // Towards the player (0 or below) the next rotation, away from the player the previous.
        TurnHeld(Session, e.WheelDelta > 0);
      }
      if (IScreenExtension* editor = ExtensionOf(Game.Game.GameState))
        Guard("FormMouseWheel", [&] { editor->MouseWheel(e.Shift, e.WheelDelta, at); });
      break;
    }

    case TInputKind::KeyDown:  // FormKeyDown
      ScreenKeyDown(*this, e.Key, e.Shift);
      break;

    case TInputKind::KeyUp:  // FormKeyUp
      ScreenKeyUp(*this);
      break;

    case TInputKind::Text:  // FormKeyPress, one character at a time
      if (!toInterface) break;
      for (char16_t c : Utf8ToWide(e.Text)) {
        char16_t key = c;
        ui.KeyPress(key);
      }
      break;

    default:
      break;
  }
}

}  // namespace zv
