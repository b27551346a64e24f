// One frame of the main loop (AppIdle), painting, focus loss and return, errors that reach
// the application, and the routing of the display's events.
#include <algorithm>
#include <cstring>
#include <iostream>

#include "core/kel_exception.h"
#include "platform/desktop_services.h"
#include "shell/headless/input_recorder.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screen_flow.h"
#include "shell/screens/screens.h"
#include "ui/widgets/choices/kel_check_box.h"

namespace zv {

namespace {

const TRect kWholeScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};

// Whether the rectangle (right and bottom exclusive, inside both) of the frame differs from
// what the screen shows.
bool Differs(const TSurface& frame, const TSurface& screen, const TRect& r, int bytesPerPixel) {
  const size_t rowBytes = static_cast<size_t>(r.Right - r.Left) * static_cast<size_t>(bytesPerPixel);
  for (int y = r.Top; y < r.Bottom; ++y) {
    const uint8_t* a = frame.Bits() + static_cast<size_t>(y) * frame.Pitch + static_cast<size_t>(r.Left) * bytesPerPixel;
    const uint8_t* b = screen.Bits() + static_cast<size_t>(y) * screen.Pitch + static_cast<size_t>(r.Left) * bytesPerPixel;
    if (std::memcmp(a, b, rowBytes) != 0) return true;
  }
  return false;
}

// The redraw rectangles whose pixels changed: a still screen (a cursor that did not move, a
// paused game) then presents nothing and costs next to nothing.
TRects ChangedRects(const TRects& rects, const TSurface& frame, const TSurface& screen, int bytesPerPixel) {
  TRects changed;
  if (!frame.HasPixels() || !screen.HasPixels()) return rects;
  for (TRect r : rects) {
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min({r.Right, frame.Width, screen.Width});
    r.Bottom = std::min({r.Bottom, frame.Height, screen.Height});
    if (r.Right > r.Left && r.Bottom > r.Top && Differs(frame, screen, r, bytesPerPixel)) changed.push_back(r);
  }
  return changed;
}

}  // namespace

void TKelGameEngine::GameTick() {
  Ui.Tick(FrameTick);
  TickScreenEffects(*this);
  if (Audio) {
    try {
      Audio->TickMusicTimer(static_cast<int32_t>(FrameTick));
    } catch (const std::exception& e) {
      WriteLog(e.what());
    }
  }
  TickGameState(*this);
}

void TKelGameEngine::PresentFrame(const char* failureMessage) {
  try {
    const TSurface* frame = Surfaces.FindSurface(kMemorySurface);
    if (frame == nullptr) return;
    Surfaces.CheckClipper();
    TRects rects = Frame.RedrawRects;
    Surfaces.ClipRedrawRects(rects);
    rects = ChangedRects(rects, *frame, Display->BackBuffer(), Display->Format().BytesPerPixel());
    // Nothing changed: the screen keeps its picture and the display is left alone.
    if (rects.empty()) return;
    Display->Present(Surfaces, *frame, rects);
    ++FramesPresented;
  } catch (const std::exception&) {
    throw TKelException(failureMessage);
  }
}

void TKelGameEngine::AppIdle() {
  try {
    FrameTick = Clock.Tick();
    if (!Display) return;
    if (Recorder) Recorder->Frame(FrameTick);
    GameTick();
    if (PickedPieceRect.Left != 0 || PickedPieceRect.Right != 0) FillRedrawRect(*this, PickedPieceRect);
    MakeRedrawRectsFromGrid(*this);
    DrawMemorySurface(*this);
    PresentFrame(Display->IsFullScreen() ? "Exception error in KelGameEngine.AppIdle! Fullscreen mode on."
                                         : "Exception error in KelGameEngine.AppIdle! Fullscreen mode off.");
    CursorDrawn = Mouse;
    ClearRedrawRects(*this);
    ++FramesCounted;
    ++FramesTotal;
    if (FrameTick - FpsSampleTick > 1000) {
      FpsSampleTick = FrameTick;
      Fps = FramesCounted;
      FramesCounted = 0;
    }
  } catch (const std::exception&) {
    WriteLog("Error AppIdle");
  }
}

void TKelGameEngine::FormPaint() {
  if (!Display || !Initialised) return;
  try {
    FillRedrawRect(*this, kWholeScreen);
    MakeRedrawRectsFromGrid(*this);
    DrawMemorySurface(*this);
    PresentFrame("Exception error in TKelGameEngine.FormPaint");
    CursorDrawn = Mouse;
    ClearRedrawRects(*this);
  } catch (const std::exception&) {
    AppException("Exception error in TKelGameEngine.FormPaint");
  }
}

void TKelGameEngine::AppActivate() {
  Active = true;
  if (Audio) Audio->Resume();
  platform::ShowSystemCursor(false);
  platform::AllowScreenSaver(false);
  FillRedrawRect(*this, kWholeScreen);
}

void TKelGameEngine::AppDeactivate() {
  if (!Active) return;
  Active = false;
  if (Initialised) PauseOrOpenGameMenu(*this);
  if (Audio) Audio->Pause();
  platform::ShowSystemCursor(true);
  platform::AllowScreenSaver(true);
}

void TKelGameEngine::ShowError(const std::string& message) {
  WriteLog(message);
  if (Headless || !platform::ShowErrorBox(ProductName, message)) std::cerr << "zorvane: " << message << "\n";
}

void TKelGameEngine::AppException(const std::string& message) {
  const bool wasActive = Active;
  Active = false;
  platform::ShowSystemCursor(true);
  ShowError(message);
  if (wasActive) {
    platform::ShowSystemCursor(false);
    Active = true;
  }
}

void TKelGameEngine::HandleEvent(const platform::TInputEvent& event) {
  using platform::TInputKind;
  if (Recorder) Recorder->Event(event, Clock.Tick());
  try {
    switch (event.Kind) {
      case TInputKind::Quit:
        FormClose();
        return;
      case TInputKind::FocusGained:
        if (Initialised && !Active) AppActivate();
        return;
      case TInputKind::FocusLost:
        AppDeactivate();
        return;
      case TInputKind::Exposed:
        FormPaint();
        return;
      case TInputKind::None:
        return;
      default:
        if (event.Kind == TInputKind::MouseMove || event.Kind == TInputKind::MouseDown ||
            event.Kind == TInputKind::MouseUp)
          Mouse = {event.X, event.Y};
        if (Initialised) RouteInput(*this, event);
        return;
    }
  } catch (const std::exception& e) {
    AppException(e.what());
  }
}

void TKelGameEngine::ChangeWindowMode() {
  if (!Display) return;
  // Play stops while the display changes and stays stopped behind the game menu; the level,
  // the screens and every picture stay as they are.
  const uint8_t state = Game.GameState;
  const bool overPlay = Initialised && (state == kStatePlaying || state == kStateModal);
  if (overPlay && Screens) Screens->PauseGame();
  const bool fullScreen = !Display->IsFullScreen();
  RememberWindowPosition();
  if (!Display->SetFullScreen(fullScreen)) {
    WriteLog("Error in init DirectX mode FullScreen=" + std::to_string(fullScreen ? 1 : 0));
    return;
  }
  // The player's own switch is the stored choice from now on, whatever the command line said.
  Options.FullScreenMode = fullScreen ? 1 : 0;
  RunFullScreen.reset();
  SaveOptions();
  if (overPlay) PauseOrOpenGameMenu(*this);
  // The options screen shows the mode it is in.
  if (auto* box = Ui.GetObjectAs<TKelCheckBox>("WOptions_CBFullScreen")) box->Checked = fullScreen;
  OptionsFullScreenChoice = fullScreen;
  if (Ui.GetObjectByName("WOptions_CB32bitColor") != nullptr) {
    Ui.SetObjectProperty("WOptions_CB32bitColor", "Visible", fullScreen ? "True" : "False");
    if (auto* box = Ui.GetObjectAs<TKelCheckBox>("WOptions_CB32bitColor")) box->Checked = Options.BitsPerPixel == 32;
  }
  FillRedrawRect(*this, kWholeScreen);
}

}  // namespace zv
