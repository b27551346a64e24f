// Trying the level being edited: the test play ("WGame" over the editor, its stop button
// and the way back), and the bot's check before saving ("WEditorCheck": a progress bar
// while the bot plays a copy of the level a little in each frame, then the verdict).
#include "editor/editor_handlers.h"
#include "editor/level_editor.h"
#include "game/fishka_model.h"
#include "game/progression/progression.h"
#include "shell/kel_game_engine.h"

namespace zv {

namespace {

constexpr const char* kCheckForm = "WEditorCheck";
// Where the verdict's buttons stand on the dialog: Back alone in the middle, or "Save
// anyway" and Back side by side.
constexpr int32_t kCheckButtonMiddle = 120, kCheckButtonLeft = 55, kCheckButtonRight = 185;

}  // namespace

void TLevelEditor::PlayLevel() {
  // The quick save comes first, as far as the level has a name to be saved under.
  if (!TitleText().empty()) QuickSave();
  if (Flow.Level.Frags.empty()) return;
  TLevel played;
  std::string error;
  if (!LevelAsSaved(Flow.Level, Game.Geometry, Mode, true, played, error)) {
    TellPlayer(Caption("WResource_LEditorNotSaved") + " " + error);
    return;
  }
  LevelBeforePlay = Flow.Level;
  ClearPlay(Flow.Play);
  Flow.Level = std::move(played);
  Game.Game.PlaySource = kPlayFromEditor;
  Game.Game.LevelMode = Mode;
  Flow.Play.Held = -1;
  Flow.Level.CurrentY = 0;
  Flow.Host.LoadPicture(Flow.Level.PictureName);
  Flow.Host.CloseAllForms();
  Flow.Session.Host.ShowForm("WGame");
  StartLevel(Flow.Campaign(), Flow.Now());
  Flow.Follow(TCampaignScreen::Playing);
}

bool TLevelEditor::ReturnFromPlay() {
  if (!LevelBeforePlay) return false;
  Flow.ClearPlayEffects();
  ClearPlay(Flow.Play);
  Flow.Level = std::move(*LevelBeforePlay);
  LevelBeforePlay.reset();
  Flow.Host.StopMusic();
  ShowEditor();
  return true;
}

void TLevelEditor::ShowCheckButtons(bool saveAnyway) {
  // A widget's Left is counted from its form.
  Flow.SetWidget("WEditorCheck_BSave", "Visible", saveAnyway ? "True" : "False");
  Flow.SetWidget("WEditorCheck_BSave", "Left", std::to_string(kCheckButtonLeft));
  Flow.SetWidget("WEditorCheck_BBack", "Visible", "True");
  Flow.SetWidget("WEditorCheck_BBack", "Left", std::to_string(saveAnyway ? kCheckButtonRight : kCheckButtonMiddle));
}

void TLevelEditor::StartCheck(TAfterCheck after) {
  AfterCheck = after;
  TLevel checked;
  std::string error;
  if (Flow.Level.Frags.empty() || !LevelAsSaved(Flow.Level, Game.Geometry, Mode, true, checked, error)) {
    // Nothing to play: the save goes on without a verdict.
    FinishCheck();
    return;
  }
  Check = std::make_unique<TLevelCheck>(Game.Geometry, checked, Game.Seed.value_or(1));
  Flow.SetWidget("WEditorCheck_PBProgress", "Position", "0");
  SetCaption("WEditorCheck_LText", Caption("WResource_LEditorChecking"));
  for (const char* button : {"WEditorCheck_BSave", "WEditorCheck_BBack"}) Flow.SetWidget(button, "Visible", "False");
  Flow.SetWidget("WEditorCheck_BStop", "Visible", "True");
  Game.Game.GameState = kStateModal;
  Game.Ui.ShowModal(kCheckForm);
}

void TLevelEditor::TickCheck() {
  if (!Check || Check->Done()) return;
  Check->Step();
  Flow.SetWidget("WEditorCheck_PBProgress", "Position", std::to_string(Check->Progress()));
  if (!Check->Done()) return;
  Flow.SetWidget("WEditorCheck_BStop", "Visible", "False");
  if (Check->Won()) {
    Game.WriteLog("Level check: the bot wins (" + std::to_string(Check->Result().PiecesPut) + " pieces put)");
    std::string text = Caption("WResource_LEditorBotWon");
    if (AfterCheck == TAfterCheck::Save && SaveAs(CheckedName)) text += " " + Caption("WResource_LEditorSaved");
    AfterCheck = TAfterCheck::Nothing;
    SetCaption("WEditorCheck_LText", text);
    ShowCheckButtons(false);
    return;
  }
  // The player decides: save all the same, or go back and change the level.
  Game.WriteLog("Level check: the bot cannot win: " + Check->Result().Reason);
  SetCaption("WEditorCheck_LText", Caption("WResource_LEditorBotLost"));
  ShowCheckButtons(AfterCheck == TAfterCheck::Save);
}

void TLevelEditor::FinishCheck() {
  const TAfterCheck after = AfterCheck;
  AfterCheck = TAfterCheck::Nothing;
  Check.reset();
  Flow.HideForm(kCheckForm);
  Game.Game.GameState = kStateLevelEditor;
  if (after == TAfterCheck::Save) SaveAs(CheckedName);
  if (Flow.TopForm() == EditorForm()) RebuildBackground();
}

void RegisterPlayHandlers(TLevelEditor& e) {
  THostMethods& m = e.Game.Ui.HostMethods;
  AddToEditors(m, "BPlayLevel_MouseUp", [&e] { e.PlayLevel(); });
  m.Add("WGame_BStop_MouseUp", [&e] {
    if (e.Game.Game.PlaySource == kPlayFromEditor) e.ReturnFromPlay();
  });
  AddToEditors(m, "BCheck_MouseUp", [&e] { e.StartCheck(TAfterCheck::Nothing); });
  m.Add("WEditorCheck_BSave_MouseUp", [&e] { e.FinishCheck(); });
  // Back to the editor without saving; the stop button gives up the check the same way.
  for (const char* back : {"WEditorCheck_BBack_MouseUp", "WEditorCheck_BStop_MouseUp"})
    m.Add(back, [&e] {
      e.AfterCheck = TAfterCheck::Nothing;
      e.FinishCheck();
    });
}

}  // namespace zv
