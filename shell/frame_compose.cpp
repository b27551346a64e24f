// A plain frame composition until the real one (effects manager, redraw grid, layers) takes
// this file's place: every frame redraws the whole screen with the shown forms of the
// interface and the game's cursor on top; effects are not run.
#include "shell/frame_compose.h"

#include "shell/kel_game_engine.h"

namespace zv {

void CreateWorkSurfaces(TKelGameEngine& game) {
  if (game.Surfaces.IndexOfSurface(kMemorySurface) < 0)
    game.Surfaces.CreateEmptySurface(kMemorySurface, kScreenWidth, kScreenHeight);
}

void LoadGameEffects(TKelGameEngine&) {}

void StartScreenEffect(TKelGameEngine&, const std::string&) {}

void TickScreenEffects(TKelGameEngine&) {}

void FillRedrawRect(TKelGameEngine& game, const TRect&) { game.Frame.WholeScreen = true; }

void MakeRedrawRectsFromGrid(TKelGameEngine& game) {
  game.Frame.RedrawRects = {TRect{0, 0, kScreenWidth, kScreenHeight}};
}

void DrawMemorySurface(TKelGameEngine& game) {
  try {
    game.Surfaces.FillSurface(kMemorySurface, 0);
    game.Ui.Draw();
    game.Surfaces.DrawWithAlphaChannel("cursor.png", kMemorySurface, game.Mouse.X, game.Mouse.Y, 255);
  } catch (const std::exception&) {
    game.WriteLog("Error DrawMemorySurface");
  }
}

void ClearRedrawRects(TKelGameEngine& game) {
  game.Frame.RedrawRects.clear();
  game.Frame.WholeScreen = false;
}

}  // namespace zv
