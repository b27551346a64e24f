// The dialogs: quitting the game, aborting or leaving a level, a lost level, the bonus
// level's end, going on with a saved campaign, and the hints shown during play (the end of a
// campaign is with the high scores, shell/players/high_score_screens.cpp).
#include "game/progression/progression_steps.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"

namespace zv {

namespace {

// The level is left for the title: its effects end, score and gold go back to the level's
// start (the level was not finished), its pictures are freed (LeaveLevel).
void LeaveLevelForTitle(TScreenFlow& flow) {
  flow.ClearPlayEffects();
  TProgression& p = flow.Campaign();
  if (flow.Game.Game.GameState == kStateModal || flow.Game.Game.GameState == kStatePlaying)
    RestorePrevScore(p);
  LeaveLevel(p);
  flow.AttachPlay(false);
}

}  // namespace

void RegisterDialogHandlers(TScreenFlow& flow) {
  THostMethods& m = flow.Game.Ui.HostMethods;
  m.Add("WQuitGame_BOk_MouseUp", [&flow] { flow.Game.Close(); });

  m.Add("WAbortLevel_BOk_MouseUp", [&flow] {
    flow.Guard("WAbortLevel_BOk_MouseUp", [&] {
      flow.ClearPlayEffects();
      flow.Follow(AbortLevel(flow.Campaign(), flow.Now()));
    });
  });
  m.Add("WExitToMainMenu_BOk_MouseUp", [&flow] {
    flow.Guard("WExitToMainMenu_BOk_MouseUp", [&] {
      const uint8_t source = flow.Game.Game.PlaySource;
      LeaveLevelForTitle(flow);
      flow.ShowTitle();
      // A custom level (a single file or a pack's) goes back to its list.
      if (source == kPlayCustomLevel || source == kPlayCustomPack) ShowCustomLevelList(flow);
    });
  });

  m.Add("WGameOver_BOk_MouseUp", [&flow] {
    flow.Guard("WGameOver_BOk_MouseUp", [&] { flow.Follow(RetryAfterLose(flow.Campaign(), flow.Now())); });
  });
  // Leaving a lost level instead of trying again: as aborting it.
  m.Add("WGameOver_BLeave_MouseUp", [&flow] {
    flow.Guard("WGameOver_BLeave_MouseUp", [&] {
      flow.ClearPlayEffects();
      flow.Follow(AbortLevel(flow.Campaign(), flow.Now()));
    });
  });
  m.Add("WBonusLevelFailed_BOk_MouseUp", [&flow] {
    flow.Guard("WBonusLevelFailed_BOk_MouseUp",
               [&] { flow.Follow(AfterBonusLevel(flow.Campaign(), false, flow.Now())); });
  });
  m.Add("WBonusLevelComplete_BOk_MouseUp", [&flow] {
    flow.Guard("WBonusLevelComplete_BOk_MouseUp",
               [&] { flow.Follow(AfterBonusLevel(flow.Campaign(), true, flow.Now())); });
  });
  m.Add("WHintBeforeBonusLevel_BPlay_MouseUp", [&flow] {
    flow.Guard("WHintBeforeBonusLevel_BPlay_MouseUp",
               [&] { flow.Follow(StartBonusLevel(flow.Campaign(), flow.Now())); });
  });
  m.Add("WContinue_BPlaySaved_MouseUp", [&flow] {
    flow.Guard("WContinue_BPlaySaved_MouseUp", [&] { flow.Follow(ContinueSavedGame(flow.Campaign(), flow.Now())); });
  });
  m.Add("WContinue_BNewGame_MouseUp", [&flow] {
    flow.Guard("WContinue_BNewGame_MouseUp", [&] { flow.Follow(StartNewGame(flow.Campaign(), flow.Now())); });
  });
  m.Add("WContinue_BCancel_MouseUp", [&flow] {
    flow.HideForm("WContinue");
    flow.Follow(CancelContinue(flow.Campaign()));
  });

  // The hints over play: play goes on.
  for (const char* hint : {"WHintBonusFishka_BOk_MouseUp", "WHintBigBonusFishka_BOk_MouseUp",
                           "WHintShadowFishka_BOk_MouseUp"})
    m.Add(hint, [&flow] {
      flow.Game.Game.GameState = kStatePlaying;
      flow.ResumePlay();
      flow.RebuildPlayBackground();
    });
}

}  // namespace zv
