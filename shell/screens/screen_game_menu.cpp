// The play screen's buttons (the menu, more pieces, saving the level, going on after a won
// level) and the game menu over it (resume, instructions, abort, back to the title, quit).
#include "game/play/tray/tray.h"
#include "shell/kel_game_engine.h"
#include "shell/packs/packs_screens.h"
#include "shell/screens/screens.h"

namespace zv {

namespace {

// After "More" the next piece of the level's own rhythm may come this long after now.
constexpr int32_t kNextAddAfterMoreMs = 500;

// The level is finishing: won and waiting for its closing sequence, or on its overlay.
bool LevelFinishing(const TScreenFlow& flow) {
  return flow.Game.Game.GameState == kStateLevelCompleted || flow.Play.CompleteAt != 0 ||
         flow.Session.Extra.CompleteShown;
}

void OpenGameMenu(TScreenFlow& flow) {
  if (LevelFinishing(flow)) return;
  flow.PauseGame();
  flow.Game.Game.GameState = kStateModal;
  flow.RebuildPlayBackground();
  flow.Game.Ui.ShowModal("WGameMenu");
}

void AddMorePieces(TScreenFlow& flow) {
  if (flow.Game.Game.GameState != kStatePlaying || flow.Game.Frame.Play == nullptr) return;
  TPlaySession& s = flow.Session;
  s.Host.PlaySound("MoreFishka");
  if (AddFishkaFast(s, flow.Now()) < 0) return;
  const int32_t period = static_cast<int32_t>(s.Level.AddFishka * s.Level.AddPeriodFactor);
  s.Extra.LastAddAt = flow.Now() + kNextAddAfterMoreMs - period;
  s.Host.RedrawAll();
}

}  // namespace

void RegisterGameMenuHandlers(TScreenFlow& flow) {
  THostMethods& m = flow.Game.Ui.HostMethods;
  m.Add("WGame_BMenu_MouseUp", [&flow] { OpenGameMenu(flow); });
  m.Add("WGame_BAdd_MouseUp", [&flow] { flow.Guard("WGame_BAdd_MouseUp", [&] { AddMorePieces(flow); }); });
  m.Add("WGame_BSave_MouseUp", [&flow] {
    flow.Guard("WGame_BSave_MouseUp", [&] {
      SaveLevelInProgress(flow.Campaign());
      flow.LevelSaved = true;
    });
  });
  m.Add("WGame_BContinue_MouseUp", [&flow] {
    flow.Guard("WGame_BContinue_MouseUp", [&] {
      flow.ClearPlayEffects();
      // A won level of a pack: the list comes back on the pack's next level.
      if (flow.Game.Game.GameState == kStateLevelCompleted && flow.Game.Game.PlaySource == kPlayCustomPack)
        RememberNextLevel(flow);
      flow.Follow(ContinueAfterLevel(flow.Campaign(), flow.Now()));
    });
  });

  m.Add("WGameMenu_BResume_MouseUp", [&flow] {
    flow.HideForm("WGameMenu");
    flow.Game.Game.GameState = kStatePlaying;
    flow.ResumePlay();
    flow.RebuildPlayBackground();
  });
  m.Add("WGameMenu_BInstructions_MouseUp", [&flow] { flow.ShowInstructions(TInstructionsFrom::GameMenu); });
  // The questions take the menu's place: its buttons would show around them.
  m.Add("WGameMenu_BAbortLevel_MouseUp", [&flow] {
    flow.HideForm("WGameMenu");
    flow.Game.Ui.ShowModal("WAbortLevel");
  });
  m.Add("WGameMenu_BQuitGame_MouseUp", [&flow] {
    flow.HideForm("WGameMenu");
    flow.Game.Ui.ShowModal("WQuitGame");
  });
  // Back to the title from the game menu: the level is left, as "WExitToMainMenu" does.
  m.Add("WGameMenu_BQuit_MouseUp", [&flow] { flow.Game.Ui.HostMethods.Call("WExitToMainMenu_BOk_MouseUp"); });
}

}  // namespace zv
