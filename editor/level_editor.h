// TLevelEditor: the level editor (game state 2) and its dialogs. It edits the screen flow's
// level in place, keeps the brush, the region, the paint mode, whether the level changed,
// the undo history and the level store it saves into, draws the brush over the board, runs
// test plays and the bot's check. Its handlers live in files by dialog: editor_tools.cpp
// (the Classic editor's buttons and mouse), editor_files.cpp (menu, save, load, leaving),
// editor_parameters.cpp (parameters and backgrounds), editor_play.cpp (test play and the
// check), editor_drawing.cpp (the frame's layers).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "editor/edit_history.h"
#include "editor/level_check.h"
#include "editor/level_store.h"
#include "editor/shape_editor.h"
#include "shell/screens/screen_extension.h"
#include "shell/screens/screens.h"

namespace zv {

class TKelGameEngine;

// What saving does once the bot's check is over.
enum class TAfterCheck : uint8_t { Nothing, Save };

class TLevelEditor final : public IScreenExtension {
public:
  explicit TLevelEditor(TScreenFlow& flow);

  // IScreenExtension.
  void RegisterHandlers() override;
  bool OwnsState(uint8_t state) const override;
  void MouseDown(int32_t button, uint32_t shift, TPoint at) override;
  void MouseMove(uint32_t shift, TPoint at) override;
  void MouseUp(int32_t button, uint32_t shift, TPoint at) override;
  void MouseWheel(uint32_t shift, int32_t delta, TPoint at) override;
  bool KeyDown(int32_t key, uint32_t shift) override;
  void Tick() override;
  bool ReturnFromPlay() override;

  // Opens a level of a pack for editing; an empty level name (or a level the pack lacks)
  // starts a new level, an empty pack name opens the player's own pack.
  void OpenPack(const std::string& packName, const std::string& levelName);
  // The pack of that name, or with an empty name the player's own pack ("My levels"),
  // made when missing; null with the reason.
  std::unique_ptr<ILevelStore> OpenOwnOrNamedPack(const std::string& packName, std::string& error);
  // "WEditorMenu_BNewLevel": an empty level from "levelZero.xml".
  void NewLevel();
  // Shows the editor of the mode over nothing else, game state 2.
  void ShowEditor();
  // Leaves the editor for the title (and the custom list when the game has one).
  void LeaveEditor();

  // ---- Painting (editor_tools.cpp) --------------------------------------------------------
  void SetBrush(const char* typeName);
  void TurnBrush(bool backwards);
  void PaintAt(TPoint at);
  // The brush piece's top-left corner on the screen with the mouse at its middle.
  TPoint BrushCorner(TPoint at) const;
  // Records a history step, runs the change, and keeps the step only when it changed the
  // level; a change marks the level changed and rebuilds the background.
  bool Change(const std::function<bool()>& change);
  void Undo();
  void Redo();
  void MarkChanged();

  // ---- Files (editor_files.cpp) -----------------------------------------------------------
  // The title field's text (the level's name in the pack).
  std::string TitleText() const;
  // Saves under the name; false with the reason shown to the player.
  bool SaveAs(const std::string& name);
  // The quick save of the title: saves when the title names a level.
  bool QuickSave();

  // ---- Parameters and backgrounds (editor_parameters.cpp) ---------------------------------
  void FillParameters();
  void ApplyParameters();
  // The built-in backgrounds (title, picture) of the interface's hidden labels.
  void ReadBackgrounds();
  // The title of the level's background (its picture's name when it is none of them).
  std::string BackgroundTitle() const;
  void FillBackgrounds();
  void LoadBackground(const std::string& title);

  // ---- Play and check (editor_play.cpp) ---------------------------------------------------
  void PlayLevel();
  void StartCheck(TAfterCheck after);
  void TickCheck();
  // The verdict's buttons: Back, with "Save anyway" beside it when the save waits.
  void ShowCheckButtons(bool saveAnyway);
  void FinishCheck();

  // ---- Drawing (editor_drawing.cpp) -------------------------------------------------------
  void InstallLayers();
  void RebuildBackground();
  void DrawBoardGrid();
  void MarkBrush();
  void MarkDrawnLayers();
  void DrawBrush();
  void DrawSelection();

  // The editor's form: "WEditor" for Classic levels, "WEditorStack" for Stacker levels.
  const char* EditorForm() const;
  // A widget of the editor's form by its part ("ETitle" → "WEditor_ETitle").
  std::string Widget(const char* part) const;
  // Stacker: moves the view of the column by that many pixels (positive shows higher up),
  // within the column's limits.
  void ScrollColumn(int32_t pixels);
  // A message on the editor's message dialog ("WEditorMessage").
  void TellPlayer(const std::string& text);
  void SetCaption(const std::string& widget, const std::string& text);
  std::string Caption(const std::string& widget) const;

  TScreenFlow& Flow;
  TKelGameEngine& Game;
  std::unique_ptr<ILevelStore> Store;
  uint8_t Mode = kModeClassic;
  int32_t BrushType = -1;  // fishka type of the brush piece
  int32_t Region = 0;      // 0..10: the zone number painted (Stacker: the new zone's colour)
  int32_t StrokeZone = 0;  // Stacker: the zone the current stroke lays
  bool PaintMode = false;
  bool Changed = false;
  bool Open = false;  // the editor holds a level
  bool Stroke = false;  // the left button is down over the board
  TEditHistory History;
  TPoint Mouse{400, 300};
  TRect BrushDrawn{0, 0, -1, -1};  // screen area of the brush drawn last
  std::vector<TRect> RingsDrawn;    // the rings around the chosen brush and region
  // The background list of the dialog: titles and their pictures.
  std::vector<std::pair<std::string, std::string>> Backgrounds;
  // A test play: the level as it was before it started.
  std::optional<TLevel> LevelBeforePlay;
  std::unique_ptr<TLevelCheck> Check;
  TAfterCheck AfterCheck = TAfterCheck::Nothing;
  std::string CheckedName;
  std::string ShownTitle;  // the title field's text last seen
  // The Stacker editor's shape list and the shape editor.
  TShapeEditor Shapes{*this};
};

// Registers the editors with the game (the program's main passes it to RunGame).
std::shared_ptr<IScreenExtension> MakeLevelEditor(TScreenFlow& flow);

}  // namespace zv
