// Closing the window and the shutdown of the game form: the options are saved on close and
// again on destruction, then the engines are released in order.
#include "core/kel_log.h"
#include "platform/desktop_services.h"
#include "shell/kel_game_engine.h"

namespace zv {

void TKelGameEngine::FormClose() {
  if (Closing) return;
  Closing = true;
  RememberWindowPosition();
  if (Created) SaveOptions();
}

void TKelGameEngine::RememberWindowPosition() {
  TPoint at;
  if (!Display || !Display->WindowPosition(at)) return;
  Options.WindowModeX = at.X;
  Options.WindowModeY = at.Y;
}

void TKelGameEngine::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (Created) SaveOptions();
  // The interface's widgets and the running effects hold names of surfaces and fonts and
  // reach the archive: they go first, then the fonts, the pictures, the display and the
  // archive.
  Ui.Clear();
  Ui.InterfaceFolder = nullptr;
  Frame = TFrameState{};
  if (Audio) Audio->Shutdown();
  Audio.reset();
  Fonts.Clear();
  Surfaces.Destroy();
  if (Display) platform::ShowSystemCursor(true);
  Display.reset();
  Archive.reset();
  if (Created) WriteLog("Game closed.");
}

}  // namespace zv
