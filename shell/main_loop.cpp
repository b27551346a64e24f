// One frame of the main loop (AppIdle), painting, focus loss and return, errors that reach
// the application, and the routing of the display's events.
#include <iostream>

#include "core/kel_exception.h"
#include "platform/desktop_services.h"
#include "shell/kel_game_engine.h"
#include "shell/screen_flow.h"

namespace zv {

namespace {
const TRect kWholeScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};
}

void TKelGameEngine::GameTick() {
  Ui.Tick(FrameTick);
  TickScreenEffects(*this);
  // The music timer joins here with the sound.
  TickGameState(*this);
}

void TKelGameEngine::PresentFrame(const char* failureMessage) {
  try {
    const TSurface* frame = Surfaces.FindSurface(kMemorySurface);
    if (frame == nullptr) return;
    Surfaces.CheckClipper();
    TRects rects = Frame.RedrawRects;
    Surfaces.ClipRedrawRects(rects);
    // Nothing changed: the screen keeps its picture and the display is left alone, so a still
    // screen costs next to nothing.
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
  // The sound resumes here with the sound device.
  platform::ShowSystemCursor(false);
  platform::AllowScreenSaver(false);
  FillRedrawRect(*this, kWholeScreen);
}

void TKelGameEngine::AppDeactivate() {
  if (!Active) return;
  Active = false;
  if (Initialised) PauseOrOpenGameMenu(*this);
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
  const bool fullScreen = !Display->IsFullScreen();
  if (!Display->SetFullScreen(fullScreen)) {
    WriteLog("Error in init DirectX mode FullScreen=" + std::to_string(fullScreen ? 1 : 0));
    return;
  }
  Options.FullScreenMode = fullScreen ? 1 : 0;
  SaveOptions();
  FillRedrawRect(*this, kWholeScreen);
}

}  // namespace zv
