// The Stacker editor's shape list: reading the sets, the set buttons, the preview places and
// their scrolling, holding a shape at the mouse and laying it on the column as a new zone.
#include <algorithm>
#include <array>

#include "editor/editor_handlers.h"
#include "editor/level_editor.h"
#include "editor/level_painting.h"
#include "editor/shape_editor.h"
#include "game/catalogues/zone_type_files.h"
#include "game/geometry/board_transform.h"
#include "game/geometry/frag_numbers.h"
#include "game/geometry/geometry_tables.h"
#include "game/play/board/fit_test.h"
#include "shell/board/board_layers.h"
#include "shell/frame/frame_compose.h"
#include "shell/kel_game_engine.h"
#include "shell/packs/packs_screens.h"

namespace zv {

namespace {

// The set buttons by set number.
constexpr std::array<const char*, kShapeSetCount> kSetButtons = {"RBBig", "RBMedium", "RBSmall", "RBFancy", "RBCustom"};
// The panel behind the list: the column is not painted under it, and the held shape is not drawn
// over it.
constexpr const char* kPanel = "WEditorStack_LShapesBack";
// Alphas for the held shape: the first where it fits, the second where some frag is taken.
constexpr uint8_t kHeldAlpha = 150, kHeldMisfitAlpha = 60;

// Slot widgets are numbered from 1, so slot 0 is "WEditorStack_LShape1".
std::string Slot(int32_t k) { return "WEditorStack_LShape" + std::to_string(k + 1); }

}  // namespace

TShapeEditor::TShapeEditor(TLevelEditor& editor) : Editor(editor) {}

// The player's own set lives in the packs folder; every other set number reads the main shapes
// file in the single-files folder.
std::filesystem::path TShapeEditor::FileOfSet(int32_t set) const {
  return set == kCustomShapeSet ? PacksFolder(Editor.Flow) / kCustomShapesFile
                                : SingleFilesFolder(Editor.Flow) / kMainShapesFile;
}

// The library is read only at the first Show after a Forget. The current set's button is checked
// and the others are cleared.
void TShapeEditor::Show() {
  if (!Loaded) LoadShapes();
  for (int32_t s = 0; s < kShapeSetCount; ++s)
    Editor.Flow.SetWidget("WEditorStack_" + std::string(kSetButtons[static_cast<size_t>(s)]), "Checked",
                          s == Set ? "True" : "False");
  LayOutList();
}

void TShapeEditor::Forget() {
  Loaded = false;
  Held.reset();
}

void TShapeEditor::LoadShapes() {
  TKelGameEngine& game = Editor.Game;
  // Set before reading, so a failed read is not retried at each Show.
  Loaded = true;
  // A held shape refers to a place in a list, and a new read may change those places.
  Held.reset();
  std::string error;
  // The main shapes: the single-files folder's copy once there is one, else the game's own.
  const std::filesystem::path mainFile = FileOfSet(kZonsTypeBig);
  std::error_code ec;
  TZonsTypes main;
  const bool own = std::filesystem::exists(mainFile, ec);
  // With no own file and no archive, the read fails: the main list is emptied and the error
  // logged.
  if (own ? LoadZoneTypes(mainFile, nullptr, main, error)
          : game.Archive && LoadZoneTypes(kMainShapesFile, game.Archive.get(), main, error)) {
    Library.Main = std::move(main);
  } else {
    game.WriteLog("Error LoadShapes: " + error);
    Library.Main.clear();
  }
  // The player's own shapes. A file that cannot be read is kept as it is and the player told.
  const std::filesystem::path customFile = FileOfSet(kCustomShapeSet);
  TZonsTypes custom;
  if (std::filesystem::exists(customFile, ec)) {
    if (LoadCustomZoneTypes(customFile, custom, error)) {
      // Every shape of the custom file is put in the custom set, whatever type it had in the file.
      for (TZonsTypeFromXML& t : custom) t.Type = kCustomShapeSet;
      Library.Custom = std::move(custom);
    } else {
      Library.Custom.clear();
      // The damaged file is not overwritten here; the list is only emptied in memory.
      TellPlayer("WResource_LShapesDamaged", error);
    }
  } else {
    Library.Custom.clear();
  }
  // Every set's scroll starts at its first shape.
  Library.First = {};
  // One pass builds the main list's previews (through kZonsTypeBig) and one builds the player's
  // own.
  for (const int32_t s : {static_cast<int32_t>(kZonsTypeBig), kCustomShapeSet}) RebuildPreviews(s);
}

void TShapeEditor::RebuildPreviews(int32_t set) {
  TKelGameEngine& game = Editor.Game;
  const TZonsTypes& list = ShapeList(Library, set);
  // Pictures of shapes since deleted go too: one past the list's end is enough, a deletion
  // removes one shape at a time.
  game.Surfaces.DeleteSurface(ShapePreviewName(set, list.size()));
  for (size_t i = 0; i < list.size(); ++i)
    if (!BuildShapePreview(game.Surfaces, game.Geometry, list[i].Frags, list[i].FragImage, ShapePreviewName(set, i)))
      game.WriteLog("Error CreatePreview: shape " + std::to_string(i) + " \"" + list[i].Name + "\"");
}

void TShapeEditor::ChooseSet(int32_t set) {
  // Set numbers outside 0..kShapeSetCount-1 are ignored.
  if (set < 0 || set >= kShapeSetCount) return;
  // A shape held from another set cannot stay held.
  if (set != Set) DropHeld();
  Set = set;
  // The main sets come from the files again, as they may have been changed beside the game.
  if (set != kCustomShapeSet && Editor.Game.Options.DebugMode == kDebugModeOn) LoadShapes();
  Show();
  Editor.RebuildBackground();
}

void TShapeEditor::LayOutList() {
  TScreenFlow& flow = Editor.Flow;
  const std::vector<size_t> shapes = ShapesOfSet(Library, Set);
  // A step of 0 lets ScrollShapeList settle First for the list as it now stands before First is
  // read.
  ScrollShapeList(Library, Set, 0, kShownShapes);
  const int32_t first = Library.First[static_cast<size_t>(Set)];
  for (int32_t k = 0; k < kShownShapes; ++k) {
    // Slot k shows list place First + k: with First 2 and 4 shapes, slots 0 and 1 show places 2
    // and 3, and slot 2 is hidden.
    const size_t place = static_cast<size_t>(first + k);
    const bool shown = place < shapes.size();
    if (shown) {
      const std::string picture = ShapePreviewName(Set, shapes[place]);
      // All three pictures are set, so hovering over or pressing a slot shows the same preview.
      for (const char* property : {"Picture", "MouseOverPicture", "MouseDownPicture"})
        flow.SetWidget(Slot(k), property, picture);
    }
    flow.SetWidget(Slot(k), "Visible", shown ? "True" : "False");
  }
  // Up shows once the list is scrolled, and Down while shapes lie past the last slot. In the
  // example, 2 + 3 < 4 is false, so Down is hidden.
  flow.SetWidget("WEditorStack_BZoneUp", "Visible", first > 0 ? "True" : "False");
  flow.SetWidget("WEditorStack_BZoneDown", "Visible",
                 first + kShownShapes < static_cast<int32_t>(shapes.size()) ? "True" : "False");
  // Edit, new and delete are for the player's own shapes; the main sets only in the debug mode.
  const bool secret = Set == kCustomShapeSet || Editor.Game.Options.DebugMode == kDebugModeOn;
  flow.SetWidget("WEditorStack_TFSecretButtons", "Visible", secret ? "True" : "False");
  const TRect panel = WidgetScreenRect(Editor.Game.Ui, kPanel);
  if (panel.Left >= 0) FillRedrawRect(Editor.Game, panel);
}

void TShapeEditor::ScrollList(int32_t step) {
  ScrollShapeList(Library, Set, step, kShownShapes);
  LayOutList();
}

bool TShapeEditor::InPanel(TPoint at) const {
  const TRect panel = WidgetScreenRect(Editor.Game.Ui, kPanel);
  // Half-open, like the other rectangles; false while the panel is not on screen.
  return panel.Left >= 0 && at.X >= panel.Left && at.X < panel.Right && at.Y >= panel.Top && at.Y < panel.Bottom;
}

bool TShapeEditor::PickAt(TPoint at) {
  const std::vector<size_t> shapes = ShapesOfSet(Library, Set);
  const int32_t first = Library.First[static_cast<size_t>(Set)];
  for (int32_t k = 0; k < kShownShapes; ++k) {
    const size_t place = static_cast<size_t>(first + k);
    // Places are consecutive, so once one is past the end, so are the rest.
    if (place >= shapes.size()) break;
    const TRect r = WidgetScreenRect(Editor.Game.Ui, Slot(k));
    if (r.Left < 0 || at.X < r.Left || at.X >= r.Right || at.Y < r.Top || at.Y >= r.Bottom) continue;
    const TZonsTypeFromXML& shape = ShapeList(Library, Set)[shapes[place]];
    Editor.MarkBrush();
    // The held frags are normalized and the colour is held to 1..11. Index is the place in the
    // set's list, which HeldSlotRect and EditHeld use.
    Held = THeld{Set, shapes[place], NormalizedShape(shape.Frags), std::clamp<int32_t>(shape.FragImage, 1, 11)};
    Editor.Region = Held->Region - 1;
    Editor.Flow.Host.PlaySound("TakeFishka");
    // Redrawn so that the frame around the picked preview appears.
    FillRedrawRect(Editor.Game, WidgetScreenRect(Editor.Game.Ui, kPanel));
    return true;
  }
  return false;
}

void TShapeEditor::DropHeld() {
  if (!Held) return;
  // MarkBrush runs while the shape is still held.
  Editor.MarkBrush();
  Held.reset();
  const TRect panel = WidgetScreenRect(Editor.Game.Ui, kPanel);
  if (panel.Left >= 0) FillRedrawRect(Editor.Game, panel);
}

void TShapeEditor::TurnHeld() {
  if (!Held) return;
  // MarkBrush runs with the shape as it was and again once it is turned.
  Editor.MarkBrush();
  Held->Frags = TurnedShape(Held->Frags);
  Editor.Flow.Host.PlaySound("Rotate");
  Editor.MarkBrush();
}

void TShapeEditor::ColourHeld(int32_t region) {
  if (!Held) return;
  Held->Region = std::clamp(region, 1, 11);
  Editor.MarkBrush();
}

bool TShapeEditor::HeldPlacement(TPoint at, TIntegers& frags, bool& fits) const {
  if (!Held) return false;
  const TLevel& level = Editor.Flow.Level;
  // The screen point is turned into board pixels through the level's offsets and its CurrentY.
  const TPoint board = ScreenToBoard(at, TBoardPlacement{level.DeltaX, level.DeltaY, level.CurrentY});
  // False when the shape would lie off the board at that point.
  if (!ShapeAtBoardPoint(Held->Frags, board.X, board.Y, frags)) return false;
  const TFragSet present(level.Frags);
  // The shape fits only when none of its frags is already in the level.
  fits = std::none_of(frags.begin(), frags.end(), [&](int32_t f) { return present.Has(f); });
  return true;
}

bool TShapeEditor::PlaceHeld(TPoint at) {
  TIntegers frags;
  bool fits = false;
  if (!HeldPlacement(at, frags, fits) || !fits) return false;
  // Held colours 1..11 become zone colours 0..10.
  const int32_t region = Held->Region - 1;
  return Editor.Change([&] {
    TLevel& level = Editor.Flow.Level;
    // With zones 0, 1 and 2 in the level, the new one is zone 3.
    const int32_t zone = NextZoneNumber(level);
    // The zone's record is opened before its frags are added, and the anchors are set again
    // afterwards for the column as it now stands.
    StartStackerZone(level, zone, region);
    // The change reports false when no frag was added.
    if (AddFragsToLevel(level, frags, zone) == 0) return false;
    AnchorStackerZones(level);
    Editor.Flow.Host.PlaySound("PutFishka");
    return true;
  });
}

TRect TShapeEditor::HeldRect(TPoint at) const {
  TIntegers frags;
  bool fits = false;
  // An empty rectangle is one whose Right lies below its Left.
  if (!HeldPlacement(at, frags, fits)) return {0, 0, -1, -1};
  const TLevel& level = Editor.Flow.Level;
  const TShapeBounds b = ShapeBounds(frags);
  const TPoint corner = BoardToScreen(FragCellCorner(FragNumber(b.Row, b.Column, 0)),
                                      TBoardPlacement{level.DeltaX, level.DeltaY, level.CurrentY});
  // Adds two pixels of margin around the shape's cells, held within 0..799 and 0..599.
  return {std::max(0, corner.X - 2), std::max(0, corner.Y - 2), std::min(799, corner.X + b.Columns * kCellSize + 2),
          std::min(599, corner.Y + b.Rows * kCellSize + 2)};
}

void TShapeEditor::DrawHeld(TPoint at) {
  TIntegers frags;
  bool fits = false;
  if (!HeldPlacement(at, frags, fits)) return;
  TKelGameEngine& game = Editor.Game;
  const TLevel& level = Editor.Flow.Level;
  const TBoardPlacement placement{level.DeltaX, level.DeltaY, level.CurrentY};
  for (int32_t f : frags) {
    TPoint anchor;
    if (!FragAnchor(game.Geometry, f, anchor)) continue;
    const TPoint p = FragPicturePosition(FragKindOf(f), BoardToScreen(anchor, placement));
    // Nothing is drawn over the tool column, the top strip or the list.
    if (p.X < kBoardOrigin.X || p.Y < kBoardOrigin.Y || InPanel({p.X + kCellSize - 1, p.Y})) continue;
    game.Surfaces.DrawWithAlphaChannel(RegionFragPicture(Held->Region, FragKindOf(f)), kFrameSurface, p.X, p.Y,
                                       fits ? kHeldAlpha : kHeldMisfitAlpha);
  }
}

TRect TShapeEditor::HeldSlotRect() const {
  // Nothing is framed while no shape is held, or while the held shape is from a set other than the
  // one shown.
  if (!Held || Held->Set != Set) return {0, 0, -1, -1};
  const std::vector<size_t> shapes = ShapesOfSet(Library, Set);
  const int32_t first = Library.First[static_cast<size_t>(Set)];
  for (int32_t k = 0; k < kShownShapes; ++k) {
    const size_t place = static_cast<size_t>(first + k);
    // Only a held shape that sits in one of the visible slots is framed.
    if (place < shapes.size() && shapes[place] == Held->Index) {
      const TRect r = WidgetScreenRect(Editor.Game.Ui, Slot(k));
      // The frame lies two pixels outside the left and top edges and one pixel outside the right
      // and bottom edges.
      return {r.Left - 2, r.Top - 2, r.Right + 1, r.Bottom + 1};
    }
  }
  return {0, 0, -1, -1};
}

void TShapeEditor::RegisterHandlers() {
  THostMethods& m = Editor.Game.Ui.HostMethods;
  for (int32_t s = 0; s < kShapeSetCount; ++s)
    m.Add("WEditorStack_" + std::string(kSetButtons[static_cast<size_t>(s)]) + "_MouseUp", [this, s] { ChooseSet(s); });
  // The scroll buttons act on the press; the other buttons act on the release.
  m.Add("WEditorStack_BZoneUp_MouseDown", [this] { ScrollList(-1); });
  m.Add("WEditorStack_BZoneDown_MouseDown", [this] { ScrollList(1); });
  m.Add("WEditorStack_TFSecretButtons_BEdit_MouseUp", [this] { EditHeld(); });
  m.Add("WEditorStack_TFSecretButtons_BNew_MouseUp", [this] { NewShape(); });
  m.Add("WEditorStack_TFSecretButtons_BDelete_MouseUp", [this] { AskDelete(); });
  RegisterShapeDialogHandlers();
}

}  // namespace zv
