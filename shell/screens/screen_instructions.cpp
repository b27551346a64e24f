// The instructions: turning their pages, the player's choice to skip them before a new
// game, and their two ways out (back where they were opened from, or into a new game).
#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"
#include "ui/widgets/choices/kel_check_box.h"

namespace zv {

namespace {

constexpr const char* kBonusGemEffect = "efInstructionsBonusGem.xml";

void EndInstructionEffects(TScreenFlow& flow) {
  flow.DeleteEffects({"efInstructionsStacker1.xml", "efInstructionsClassic1.xml", kBonusGemEffect,
                      "efInstructionsBigBonusGem.xml"});
}

void CloseInstructions(TScreenFlow& flow) {
  EndInstructionEffects(flow);
  flow.HideForm("WInstructions");
  if (flow.InstructionsFrom == TInstructionsFrom::GameMenu) {
    // Back to the game menu over the level, still paused.
    flow.Game.Ui.HideModalList();
    flow.Game.Ui.ShowModal("WGame");
    flow.Game.Ui.ShowModal("WGameMenu");
    flow.RebuildPlayBackground();
  } else {
    flow.Game.Game.GameState = kStateTitle;
  }
}

}  // namespace

void RegisterInstructionsHandlers(TScreenFlow& flow) {
  THostMethods& m = flow.Game.Ui.HostMethods;
  m.Add("WInstructions_TFPage1_BPage2_MouseUp", [&flow] {
    TEffectStart gem;
    gem.Name = kBonusGemEffect;
    gem.File = kBonusGemEffect;
    flow.Host.StartEffect(gem);
  });
  m.Add("WInstructions_TFPage2_BPage1_MouseUp", [&flow] { flow.DeleteEffects({kBonusGemEffect}); });
  // The interface's scripts switch the Classic and Stacker pages; the game does nothing more.
  m.Add("WInstructions_TFPage1_TFClassic_BViewStacker_MouseUp", [] {});
  m.Add("WInstructions_TFPage1_TFStacker_BViewClassic_MouseUp", [] {});
  m.Add("WInstructions_CBInstructionsOff_MouseUp", [&flow] {
    const auto* box = flow.Game.Ui.GetObjectAs<TKelCheckBox>("WInstructions_CBInstructionsOff");
    if (box == nullptr) return;
    flow.Game.SaveShowInstructions(!box->Checked);
  });
  m.Add("WInstructions_TFPlay_BPlay_MouseUp", [&flow] {
    flow.Guard("WInstructions_TFPlay_BPlay_MouseUp", [&] {
      flow.HideForm("WInstructions");
      flow.StartNewGameAfterInstructions();
    });
  });
  m.Add("WInstructions_TFOk_BOk_MouseUp", [&flow] { CloseInstructions(flow); });
}

}  // namespace zv
