// The game form's seam to its screens: the screen flow (screens.h) is made with the game
// form's first stage, enters its handlers and reads the campaigns; input, the per-state work
// of each frame and the focus loss go to it.
#include "shell/screens/screen_flow.h"

#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"

namespace zv {

void RegisterScreenHandlers(TKelGameEngine& game) {
  game.Screens = std::make_shared<TScreenFlow>(game);
  game.Screens->RegisterHandlers();
  for (const TScreenExtensionFactory& make : game.ScreenExtensions)
    if (std::shared_ptr<IScreenExtension> extension = make(*game.Screens)) {
      extension->RegisterHandlers();
      game.Screens->Extensions.push_back(std::move(extension));
    }
  game.Screens->LoadCampaigns();
}

void RouteInput(TKelGameEngine& game, const platform::TInputEvent& event) {
  if (game.Screens) game.Screens->RouteInput(event);
}

void TickGameState(TKelGameEngine& game) {
  if (game.Screens) game.Screens->TickGameState();
}

void PauseOrOpenGameMenu(TKelGameEngine& game) {
  if (game.Screens) game.Screens->PauseOrOpenGameMenu();
}

}  // namespace zv
