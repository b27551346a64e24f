// The level editor's life: opening a pack's level or a new one, showing the editor, the
// routing of its input, its frame work and leaving it.
#include "editor/level_editor.h"

#include <algorithm>

#include "editor/editor_handlers.h"
#include "editor/level_painting.h"
#include "game/geometry/board_transform.h"
#include "game/levels/level_files.h"
#include "game/packs/level_pack_store.h"
#include "game/play/session/game_tick.h"
#include "game/progression/campaign_host.h"
#include "shell/frame/frame_compose.h"
#include "shell/kel_game_engine.h"
#include "shell/packs/packs_screens.h"
#include "ui/engine/kel_input.h"
#include "ui/widgets/labels/kel_label.h"

namespace zv {

namespace {

constexpr const char* kLevelZeroFile = "levelZero.xml";

}  // namespace

TLevelEditor::TLevelEditor(TScreenFlow& flow) : Flow(flow), Game(flow.Game) {}

std::shared_ptr<IScreenExtension> MakeLevelEditor(TScreenFlow& flow) {
  auto editor = std::make_shared<TLevelEditor>(flow);
  TLevelEditor* e = editor.get();
  flow.EditLevel = [e](const std::string& pack, const std::string& level) { e->OpenPack(pack, level); };
  return editor;
}

void TLevelEditor::RegisterHandlers() {
  RegisterToolHandlers(*this);
  RegisterFileHandlers(*this);
  RegisterParameterHandlers(*this);
  RegisterPlayHandlers(*this);
  Shapes.RegisterHandlers();
  InstallLayers();
}

const char* TLevelEditor::EditorForm() const { return Mode == kModeStacker ? "WEditorStack" : "WEditor"; }

std::string TLevelEditor::Widget(const char* part) const { return std::string(EditorForm()) + "_" + part; }

void TLevelEditor::ScrollColumn(int32_t pixels) {
  TLevel& level = Flow.Level;
  const int32_t y = std::clamp(level.CurrentY + pixels, kStackerStartY, kStackerTopY);
  if (y == level.CurrentY) return;
  MarkBrush();
  level.CurrentY = y;
  RebuildBackground();
}

bool TLevelEditor::OwnsState(uint8_t state) const {
  return state == kStateLevelEditor || state == kStateShapeEditor;
}

void TLevelEditor::OpenPack(const std::string& packName, const std::string& levelName) {
  std::string error;
  Store = OpenOwnOrNamedPack(packName, error);
  if (!Store) {
    Game.WriteLog("Error EditLevel: " + error);
    Game.Ui.ShowModal("WEditorMessage");
    SetCaption("WEditorMessage_LText", Caption("WResource_LEditorNotLoaded") + " " + error);
    return;
  }
  Mode = Store->Mode();
  Flow.Game.Game.LevelMode = Mode;
  Flow.Session.Extra.Rezim = Mode;
  Flow.LoadZonePictures();
  History.Clear();
  if (levelName.empty() || !Store->Load(levelName, Flow.Level, error)) {
    if (!levelName.empty()) Game.WriteLog("Error EditLevel: " + error);
    NewLevel();
    return;
  }
  // A level with nothing painted yet (the "Level zero" a new pack starts with) is begun as a
  // new level is.
  if (Flow.Level.Frags.empty()) {
    NewLevel();
    return;
  }
  Flow.Level.CurrentY = Mode == kModeStacker ? kStackerStartY : 0;
  Flow.Host.LoadPicture(Flow.Level.PictureName);
  SetBrush("Tri1");
  Changed = false;
  SetCaption(Widget("ETitle"), levelName);
  ShowEditor();
}

std::unique_ptr<ILevelStore> TLevelEditor::OpenOwnOrNamedPack(const std::string& packName, std::string& error) {
  const std::filesystem::path folder = LevelPacksFolder(Game.Folders.User);
  const std::string name = packName.empty() ? kOwnPackName : packName;
  if (packName.empty() && !EnsureOwnPack(folder, name, Game.Game.Player.Name, error)) return nullptr;
  return OpenPackStore(folder, name, Game.Geometry, error);
}

void TLevelEditor::NewLevel() {
  TLevel& level = Flow.Level;
  TLevelLoadOptions options;
  options.LevelMode = Mode;
  TLevelLoadResult result;
  bool loaded = false;
  if (auto file = Game.Folders.FindFile(kLevelZeroFile)) loaded = LoadLevel(*file, nullptr, Game.Geometry, options, level, result);
  if (!loaded && Game.Archive) loaded = LoadLevel(kLevelZeroFile, Game.Archive.get(), Game.Geometry, options, level, result);
  if (!loaded) {
    // Without the empty level the editor still starts from a clear board.
    Game.WriteLog("Error NewLevel: " + result.Error);
    ClearLevelLists(level);
    level.TrackSpeed = 100;
    level.AddFishka = 2000;
  }
  level.Kind = Mode == kModeStacker ? kLevelStacker : kLevelClassic;
  // A Stacker column is built from its foot up: the view starts at the bottom.
  level.CurrentY = Mode == kModeStacker ? kStackerStartY : 0;
  Flow.Host.LoadPicture(level.PictureName);
  History.Clear();
  SetBrush("Sqr1");
  PaintMode = false;
  Changed = false;
  SetCaption(Widget("ETitle"), "");
  ShowEditor();
}

void TLevelEditor::ShowEditor() {
  Open = true;
  Game.Ui.HideModalList();
  Game.Game.GameState = kStateLevelEditor;
  Game.Game.PlaySource = kPlayFromEditor;
  Flow.AttachPlay(true);
  Game.Ui.ShowModal(EditorForm());
  ShownTitle = TitleText();
  Flow.SetWidget(Widget("BSave"), "Visible", Changed ? "True" : "False");
  ReadBackgrounds();
  SetCaption(Widget("EBackground"), BackgroundTitle());
  if (Mode == kModeStacker) Shapes.Show();
  RebuildBackground();
}

void TLevelEditor::LeaveEditor() {
  Open = false;
  Shapes.Forget();
  Check.reset();
  History.Clear();
  ClearLevel(Flow.Level, Flow.Play);
  Flow.AttachPlay(false);
  Game.Surfaces.DeleteSurface("EditorBack.jpg");
  Flow.ShowTitle();
  // The custom list comes back over the title, built again from the packs folder.
  ShowCustomLevelList(Flow);
  if (Game.Audio && Game.Audio->CurrentMusic != kTitleMusic)
    Game.Audio->FadeToMusic(kTitleMusic, 1000, 0, 0, 1000, static_cast<int32_t>(Game.FrameTick));
}

void TLevelEditor::MouseDown(int32_t button, uint32_t shift, TPoint at) {
  Mouse = at;
  if (Game.Game.GameState == kStateShapeEditor) {
    Shapes.MouseDown(button, shift, at);
    return;
  }
  // Only the editor itself paints: a dialog over it takes the mouse.
  if (Flow.TopForm() != EditorForm()) return;
  if (Mode == kModeStacker) {
    // The shape list: a click on a preview holds the shape; the rest of its panel is not
    // the column's. A held shape is laid where it is clicked, and the right button turns it.
    if (button == platform::kButtonLeft && Shapes.PickAt(at)) return;
    if (Shapes.InPanel(at)) return;
    if (Shapes.Holding()) {
      if (button == platform::kButtonRight) Shapes.TurnHeld();
      else if (button == platform::kButtonLeft && at.X >= kBoardOrigin.X && at.Y >= kBoardOrigin.Y) Shapes.PlaceHeld(at);
      return;
    }
  }
  if (button == platform::kButtonRight) {
    TurnBrush((shift & kShiftKey) != 0);
    return;
  }
  if (button != platform::kButtonLeft || at.X < kBoardOrigin.X || at.Y < kBoardOrigin.Y) return;
  Stroke = true;
  History.Record(Flow.Level);
  // In a Stacker column every stroke lays one new zone in the chosen colour.
  if (Mode == kModeStacker) {
    StrokeZone = NextZoneNumber(Flow.Level);
    StartStackerZone(Flow.Level, StrokeZone, Region);
  }
  PaintAt(at);
}

void TLevelEditor::MouseMove(uint32_t, TPoint at) {
  Mouse = at;
  if (Game.Game.GameState == kStateShapeEditor) {
    Shapes.MouseMove(at);
    return;
  }
  MarkBrush();
  if (Stroke && !PaintMode) PaintAt(at);
}

void TLevelEditor::MouseUp(int32_t button, uint32_t, TPoint) {
  Shapes.MouseUp(button);
  if (button != platform::kButtonLeft || !Stroke) return;
  Stroke = false;
  // A stroke that added nothing leaves no step to undo.
  const TLevelDrawing* before = History.Last();
  if (before != nullptr && before->Frags == Flow.Level.Frags && before->FragZones == Flow.Level.FragZones)
    History.DropLast();
  RebuildBackground();
}

void TLevelEditor::MouseWheel(uint32_t shift, int32_t delta, TPoint) {
  if (Game.Game.GameState == kStateShapeEditor) {
    Shapes.TurnBrush(delta > 0 || (shift & kShiftKey) != 0);
    return;
  }
  if (Mode == kModeStacker && Flow.TopForm() == EditorForm()) {
    ScrollColumn(delta > 0 ? kStackerScrollStep : -kStackerScrollStep);
    return;
  }
  TurnBrush(delta > 0 || (shift & kShiftKey) != 0);
}

bool TLevelEditor::KeyDown(int32_t key, uint32_t shift) {
  // Keys belong to the focused title field while it has the focus.
  const bool ctrl = (shift & (kShiftCtrl | kShiftAlt)) == kShiftCtrl;
  if (!ctrl || Flow.TopForm() != EditorForm() || Game.Game.GameState != kStateLevelEditor) return false;
  if (key == 'Z' && (shift & kShiftKey) == 0) {
    Undo();
    return true;
  }
  if (key == 'Y' || (key == 'Z' && (shift & kShiftKey) != 0)) {
    Redo();
    return true;
  }
  // Moving the whole drawing is for the Classic board; a Stacker column scrolls instead.
  if (Mode == kModeStacker) return false;
  int32_t delta = 0;
  switch (key) {
    case kKeyLeft: delta = -4; break;
    case kKeyRight: delta = 4; break;
    case kKeyUp: delta = -kFragsPerRow; break;
    case kKeyDown: delta = kFragsPerRow; break;
    default: return false;
  }
  Change([&] {
    if (Flow.Level.Frags.empty()) return false;
    ShiftPaintedLevel(Flow.Level, delta);
    return true;
  });
  return true;
}

void TLevelEditor::Tick() {
  if (Check) TickCheck();
  if (Game.Game.GameState == kStateShapeEditor && Open) Shapes.Tick();
  // Typing into the title field offers the save.
  if (Game.Game.GameState == kStateLevelEditor && Open) {
    MarkDrawnLayers();
    const std::string title = TitleText();
    if (title != ShownTitle) {
      ShownTitle = title;
      MarkChanged();
    }
  }
}

void TLevelEditor::TellPlayer(const std::string& text) {
  Game.WriteLog(text);
  SetCaption("WEditorMessage_LText", text);
  Game.Ui.ShowModal("WEditorMessage");
}

void TLevelEditor::SetCaption(const std::string& widget, const std::string& text) {
  Flow.SetWidget(widget, "Caption", text);
}

std::string TLevelEditor::Caption(const std::string& widget) const {
  if (Game.Ui.GetObjectByName(widget) == nullptr) return {};
  return Game.Ui.GetObjectValue(widget, "Caption").AsText();
}

}  // namespace zv
