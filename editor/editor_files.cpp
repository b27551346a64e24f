// The level editor's files and ways out: the menu, quick save, the save and load dialogs,
// deleting a level of the pack, and leaving the editor with or without saving.
#include "editor/editor_handlers.h"
#include "editor/level_editor.h"
#include "game/play/session/game_tick.h"
#include "shell/board/level_preview.h"
#include "shell/kel_game_engine.h"
#include "shell/packs/packs_screens.h"
#include "ui/widgets/lists/kel_grid.h"

namespace zv {

namespace {

// Clears the grid and lists the pack's level names in the pack's order, then selects the row named
// selected. Without a grid or an open pack it returns before clearing, and the grid keeps its
// rows.
void FillLevelList(TLevelEditor& e, const std::string& grid, const std::string& selected) {
  auto* g = e.Game.Ui.GetObjectAs<TKelGrid>(grid);
  if (g == nullptr || !e.Store) return;
  g->ClearRows();
  int32_t row = 0, position = -1;
  for (const std::string& name : e.Store->LevelNames()) {
    // Names the pack could not hold are never listed: the pack refuses to save them.
    if (!IsSafeLevelName(name)) continue;
    // Each row is added through the grid's "AddCells" property, with the name put between quotes
    // in the property text.
    e.Game.Ui.SetObjectProperty(grid, "AddCells", "Text=\"" + name + "\";");
    // row counts only the names that were listed, so a skipped name does not shift the index of
    // the selected one.
    if (name == selected) position = row;
    ++row;
  }
  // When selected is empty or not in the pack, no position is set, and the grid keeps whatever
  // selection it has.
  if (position >= 0) g->SetPosition(position);
}

std::string SelectedRow(TLevelEditor& e, const std::string& grid) {
  auto* g = e.Game.Ui.GetObjectAs<TKelGrid>(grid);
  // An empty name means there is no grid or no selected row, and each caller checks for it before
  // acting.
  return g == nullptr ? std::string() : g->GetSelectedText();
}

// The open dialog's preview of a level of the pack, drawn from the pack on the spot; nothing
// shows for a level that cannot be read or drawn.
constexpr const char* kLoadPreview = "previewfragEditorLoad.png";
// Loads the level into a local copy only, so the level being edited is never touched. A failed
// load is logged, and the preview label is hidden with its three pictures cleared.
void ShowLoadPreview(TLevelEditor& e, const std::string& name) {
  TLevel level;
  std::string error;
  bool shown = false;
  if (!name.empty() && e.Store) {
    if (e.Store->Load(name, level, error)) {
      LoadFragPictures(e.Game);
      shown = BuildLevelPreview(e.Game.Surfaces, e.Game.Geometry, level, nullptr, kLoadPreview);
    } else {
      e.Game.WriteLog("Error CreatePreview: " + error);
    }
  }
  for (const char* property : {"Picture", "MouseOverPicture", "MouseDownPicture"})
    e.Flow.SetWidget("WEditorLoadLevel_LSmallBack", property, shown ? kLoadPreview : "");
  e.Flow.SetWidget("WEditorLoadLevel_LSmallBack", "Visible", shown ? "True" : "False");
}

// The dialogs set the modal state. Going back restores the editor state and builds the background
// again over what the dialog covered.
void BackToEditor(TLevelEditor& e) {
  e.Game.Game.GameState = kStateLevelEditor;
  e.RebuildBackground();
}

// Leaving with the level saved first; a level that cannot be saved keeps the editor open.
void SaveAndLeave(TLevelEditor& e) {
  if (e.QuickSave()) e.LeaveEditor();
}

// The state becomes modal before the check, so an unchanged level still leaves from the modal
// state.
void AskOrLeave(TLevelEditor& e, const char* question) {
  e.Game.Game.GameState = kStateModal;
  if (e.Changed) {
    e.Game.Ui.ShowModal(question);
    return;
  }
  e.LeaveEditor();
}

}  // namespace

std::string TLevelEditor::TitleText() const {
  return Caption(Widget("ETitle"));
}

bool TLevelEditor::SaveAs(const std::string& name) {
  std::string error;
  // The pack is opened on the first save when none is open yet, and the later saves reuse it.
  if (!Store) Store = OpenOwnOrNamedPack({}, error);
  if (!Store) {
    TellPlayer(Caption("WResource_LEditorNotSaved") + " " + error);
    return false;
  }
  if (name.empty()) {
    TellPlayer(Caption("WResource_LEditorNoName"));
    return false;
  }
  if (!IsSafeLevelName(name)) {
    TellPlayer(Caption("WResource_LEditorBadName"));
    return false;
  }
  TLevel& level = Flow.Level;
  // The title is written into the level before the save, so it stays changed even when the save
  // fails.
  level.Title = name;
  if (!Store->Save(name, level, error)) {
    Game.WriteLog("Error SaveLevel: " + error);
    TellPlayer(Caption("WResource_LEditorNotSaved") + " " + error);
    return false;
  }
  // Only a successful save clears Changed, hides the save button and updates the shown title.
  Changed = false;
  Flow.SetWidget(Widget("BSave"), "Visible", "False");
  SetCaption(Widget("ETitle"), name);
  ShownTitle = name;
  Game.WriteLog("Level saved: " + name + " in " + Store->Name());
  // The custom list opens on the level saved last.
  RememberCurrentLevel(Flow, Store->Name(), name);
  return true;
}

// An empty title fails in SaveAs with the "no name" message, and nothing is saved.
bool TLevelEditor::QuickSave() { return SaveAs(TitleText()); }

void RegisterFileHandlers(TLevelEditor& e) {
  THostMethods& m = e.Game.Ui.HostMethods;
  // The save button of the editor: the bot's check first, then the save under the title.
  AddToEditors(m, "BSave_MouseUp", [&e] {
    // The name is kept in CheckedName because the save runs only after the bot's check, through
    // TickCheck or FinishCheck.
    e.CheckedName = e.TitleText();
    if (e.CheckedName.empty()) {
      e.TellPlayer(e.Caption("WResource_LEditorNoName"));
      return;
    }
    e.StartCheck(TAfterCheck::Save);
  });
  // The menu button changes only the state here; this code does not show the menu form.
  AddToEditors(m, "BMenu_MouseUp", [&e] { e.Game.Game.GameState = kStateModal; });
  m.Add("WEditorMenu_BContinue_MouseUp", [&e] { BackToEditor(e); });
  m.Add("WEditorMenu_BNewLevel_MouseUp", [&e] {
    // The question is asked only when there are unsaved changes; otherwise a new level starts at
    // once.
    if (e.Changed) {
      e.Game.Ui.ShowModal("WEditorNewLevel");
      return;
    }
    e.NewLevel();
  });
  m.Add("WEditorNewLevel_BOk_MouseUp", [&e] { e.NewLevel(); });
  m.Add("WEditorNewLevel_BCancel_MouseUp", [&e] { BackToEditor(e); });
  m.Add("WEditorMenu_BSaveLevel_MouseUp", [&e] {
    const std::string title = e.TitleText();
    FillLevelList(e, "WEditorSaveLevel_GFiles", title);
    e.SetCaption("WEditorSaveLevel_ESaveFile", title);
    e.Game.Ui.ShowModal("WEditorSaveLevel");
  });
  m.Add("WEditorSaveLevel_GFiles_MouseDown", [&e] {
    const std::string name = SelectedRow(e, "WEditorSaveLevel_GFiles");
    if (!name.empty()) e.SetCaption("WEditorSaveLevel_ESaveFile", name);
  });
  // The save dialog is hidden before the check starts, so that the check's own dialog takes its
  // place; an empty name keeps the dialog open.
  m.Add("WEditorSaveLevel_BSave_MouseUp", [&e] {
    const std::string name = e.Caption("WEditorSaveLevel_ESaveFile");
    if (name.empty()) return;
    e.Game.Ui.HideModal("WEditorSaveLevel");
    e.CheckedName = name;
    e.StartCheck(TAfterCheck::Save);
  });
  m.Add("WEditorSaveLevel_BCancel_MouseUp", [&e] { BackToEditor(e); });
  m.Add("WEditorMenu_BLoadLevel_MouseUp", [&e] {
    // The list opens on the current title. The name box and the preview then follow whatever row
    // the grid selected, which may be none.
    FillLevelList(e, "WEditorLoadLevel_GFiles", e.TitleText());
    e.SetCaption("WEditorLoadLevel_ELoadFile", SelectedRow(e, "WEditorLoadLevel_GFiles"));
    ShowLoadPreview(e, SelectedRow(e, "WEditorLoadLevel_GFiles"));
    e.Game.Ui.ShowModal("WEditorLoadLevel");
  });
  m.Add("WEditorLoadLevel_GFiles_MouseDown", [&e] {
    const std::string name = SelectedRow(e, "WEditorLoadLevel_GFiles");
    if (!name.empty()) e.SetCaption("WEditorLoadLevel_ELoadFile", name);
    ShowLoadPreview(e, name);
  });
  m.Add("WEditorLoadLevel_BLoad_MouseUp", [&e] {
    const std::string name = e.Caption("WEditorLoadLevel_ELoadFile");
    if (name.empty() || !e.Store) return;
    TLevel loaded;
    std::string error;
    // The level loads into a separate TLevel, so a failed load leaves the edited level and its
    // history as they were.
    if (!e.Store->Load(name, loaded, error)) {
      // The level stays as it was.
      e.Game.WriteLog("Error WEditorLoadLevel_BLoad_MouseUp: " + error);
      e.TellPlayer(e.Caption("WResource_LEditorNotLoaded") + " " + error);
      return;
    }
    e.Flow.Level = std::move(loaded);
    // A Stacker level always opens at kStackerStartY, whatever CurrentY the pack stored.
    if (e.Mode == kModeStacker) e.Flow.Level.CurrentY = kStackerStartY;
    e.Flow.Host.LoadPicture(e.Flow.Level.PictureName);
    // The undo steps belonged to the level that was replaced, so they are dropped with it.
    e.History.Clear();
    e.Changed = false;
    e.SetBrush("Tri1");
    e.SetCaption(e.Widget("ETitle"), name);
    e.ShowEditor();
  });
  m.Add("WEditorLoadLevel_BDelete_MouseUp", [&e] {
    const std::string name = e.Caption("WEditorLoadLevel_ELoadFile");
    if (name.empty()) return;
    // The name goes to the delete dialog through its label's caption, and the OK handler reads it
    // back from there.
    e.SetCaption("WEditorDeleteLevel_LName", name);
    e.Game.Ui.ShowModal("WEditorDeleteLevel");
  });
  m.Add("WEditorDeleteLevel_BOk_MouseUp", [&e] {
    const std::string name = e.Caption("WEditorDeleteLevel_LName");
    std::string error;
    // Without an open pack nothing is deleted and no error is shown, but the list is still
    // refilled.
    if (e.Store && !e.Store->Delete(name, error)) {
      e.Game.WriteLog("Error WEditorDeleteLevel_BOk_MouseUp: " + error);
      e.TellPlayer(e.Caption("WResource_LEditorNotSaved") + " " + error);
    }
    // The list is refilled with nothing chosen, so the name box takes the grid's own selection
    // after the deletion.
    FillLevelList(e, "WEditorLoadLevel_GFiles", "");
    e.SetCaption("WEditorLoadLevel_ELoadFile", SelectedRow(e, "WEditorLoadLevel_GFiles"));
  });
  m.Add("WEditorLoadLevel_BCancel_MouseUp", [&e] { BackToEditor(e); });

  // Leaving: from the menu ("WEditorReplaceLevel") and by the quit button ("WEditorQuit").
  m.Add("WEditorMenu_BMainMenu_MouseUp", [&e] { AskOrLeave(e, "WEditorReplaceLevel"); });
  AddToEditors(m, "BQuit_MouseUp", [&e] { AskOrLeave(e, "WEditorQuit"); });
  m.Add("WEditorReplaceLevel_BOk_MouseUp", [&e] { SaveAndLeave(e); });
  m.Add("WEditorReplaceLevel_BNo_MouseUp", [&e] { e.LeaveEditor(); });
  // Cancel keeps the level: the question was whether to leave it.
  m.Add("WEditorReplaceLevel_BCancel_MouseUp", [&e] { BackToEditor(e); });
  m.Add("WEditorQuit_BYes_MouseUp", [&e] { SaveAndLeave(e); });
  m.Add("WEditorQuit_BNo_MouseUp", [&e] { e.LeaveEditor(); });
  m.Add("WEditorQuit_BCancel_MouseUp", [&e] { BackToEditor(e); });
  m.Add("WEditorMessage_BOk_MouseUp", [&e] {
    // The editor state comes back only when the editor is open and its form is on top. A message
    // shown over another form leaves the state alone.
    if (e.Open && e.Flow.TopForm() == e.EditorForm()) BackToEditor(e);
  });
}

}  // namespace zv
