// The shape editor ("WShapeEditor", game state 7): a field of 8 x 8 cells where the square
// and triangle brushes add frags to a shape of one colour, turning and clearing it, saving it
// into its set's file ("WShapeSave" when it is empty) and deleting a held shape
// ("WShapeDelete").
#include <algorithm>

#include "editor/editor_handlers.h"
#include "editor/level_editor.h"
#include "editor/shape_editor.h"
#include "game/geometry/frag_numbers.h"
#include "game/geometry/geometry_tables.h"
#include "game/play/board/fit_test.h"
#include "shell/board/board_layers.h"
#include "shell/frame/frame_compose.h"
#include "shell/kel_game_engine.h"
#include "ui/engine/kel_input.h"

namespace zv {

namespace {

constexpr const char* kDialog = "WShapeEditor";
constexpr const char* kField = "WShapeEditor_LField";
constexpr const char* kSelectionPicture = "EditorSelect.png";
constexpr uint32_t kFieldColour = 1051152;     // deep ink under the field
constexpr uint32_t kFieldLineColour = 15780056;  // lavender
// Alphas out of 255 for the field's fill, its grid lines and the fainter cell diagonals.
constexpr uint8_t kFieldAlpha = 150, kLineAlpha = 60, kDiagonalAlpha = 26;
constexpr uint8_t kGhostAlpha = 210, kMisfitAlpha = 110;

bool InRect(TPoint p, const TRect& r) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }

// A frag is in the field when it is a board frag in rows and columns 0..7, that is, the top-left 8
// x 8 cells of the board numbering.
bool InField(int32_t frag) {
  return IsBoardFrag(frag) && FragRow(frag) < kShapeFieldCells && FragColumn(frag) < kShapeFieldCells;
}

}  // namespace

// Throughout this file, a Left below 0 means the field widget is not on screen.
TRect TShapeEditor::FieldRect() const { return WidgetScreenRect(Editor.Game.Ui, kField); }

// Both checks are needed: a message shown over the dialog becomes the top form and takes the
// mouse.
bool TShapeEditor::OwnsInput() const {
  return Editor.Game.Game.GameState == kStateShapeEditor && Editor.Flow.TopForm() == kDialog;
}

// Shows the resource's caption, followed by the detail after one space when there is one.
void TShapeEditor::TellPlayer(const char* resource, const std::string& detail) {
  Editor.TellPlayer(Editor.Caption(resource) + (detail.empty() ? "" : " " + detail));
}

// Prepares the edited shape before the dialog shows: its frags are normalized and its colour is
// held to 1..11. A stroke left from before is ended, and SetRegion checks the colour's button.
void TShapeEditor::OpenDialog() {
  TKelGameEngine& game = Editor.Game;
  Editor.MarkBrush();
  Edited.Frags = NormalizedShape(Edited.Frags);
  Edited.FragImage = static_cast<uint8_t>(std::clamp<int32_t>(Edited.FragImage, 1, 11));
  game.Ui.ShowModal(kDialog);
  game.Game.GameState = kStateShapeEditor;
  Stroke = false;
  SetRegion(Edited.FragImage);
}

void TShapeEditor::EditHeld() {
  // Only a shape held from the set now shown can be edited; otherwise the player is asked to
  // choose one.
  if (!Held || Held->Set != Set) {
    TellPlayer("WResource_LShapeChoose", "");
    return;
  }
  Edited = ShapeList(Library, Held->Set)[Held->Index];
  // Keeping the index makes SaveEdited replace this shape in its list instead of adding a new one.
  EditedIndex = Held->Index;
  SetBrush("Sqr1");
  OpenDialog();
}

void TShapeEditor::NewShape() {
  Edited = TZonsTypeFromXML{};
  Edited.Type = Set;
  // A new shape takes the held shape's colour, or 1. With no index, its save adds it to the list,
  // and it is drawn with the brush used last.
  Edited.FragImage = static_cast<uint8_t>(Held ? Held->Region : 1);
  EditedIndex.reset();
  SetBrush(LastBrush.c_str());
  OpenDialog();
}

void TShapeEditor::AskDelete() {
  if (!Held || Held->Set != Set) {
    TellPlayer("WResource_LShapeChoose", "");
    return;
  }
  Editor.Game.Ui.ShowModal("WShapeDelete");
}

void TShapeEditor::DeleteHeld() {
  // The state goes back to the level editor first, so the delete message closes to it even when
  // nothing is held or the deletion fails.
  Editor.Game.Game.GameState = kStateLevelEditor;
  if (!Held) return;
  const int32_t set = Held->Set;
  // The name is taken before deleting, while the index still points at this shape.
  const std::string name = ShapeList(Library, set)[Held->Index].Name;
  std::string error;
  if (!DeleteShape(Library, FileOfSet(set), set, Held->Index, error)) {
    TellPlayer("WResource_LShapeNotSaved", error);
    return;
  }
  Editor.Game.WriteLog("Shape deleted: " + name);
  DropHeld();
  // Rebuilding removes the preview surface left past the shortened list. The list is then laid out
  // again and the background redrawn.
  RebuildPreviews(set);
  LayOutList();
  Editor.RebuildBackground();
}

void TShapeEditor::SaveEdited() {
  const TGeometry& g = Editor.Game.Geometry;
  // The brush is remembered even when the save stops below, so the next new shape starts with it.
  if (BrushType >= 0 && static_cast<size_t>(BrushType) < g.FishkaTypes.size())
    LastBrush = g.FishkaTypes[static_cast<size_t>(BrushType)].Name;
  // An empty shape is not saved: the WShapeSave message shows, and its Ok returns to the shape
  // editor.
  if (Edited.Frags.empty()) {
    Editor.Game.Ui.ShowModal("WShapeSave");
    return;
  }
  TZonsTypeFromXML shape = Edited;
  shape.Frags = NormalizedShape(Edited.Frags);
  shape.FragsCount = static_cast<int32_t>(shape.Frags.size());
  // A nameless shape is named after the size of its set: with 4 shapes in the set it becomes
  // "Shape 5".
  if (shape.Name.empty()) shape.Name = "Shape " + std::to_string(ShapeList(Library, shape.Type).size() + 1);
  const std::filesystem::path file = FileOfSet(shape.Type);
  std::error_code ec;
  // A failure to make the folder is left for SaveShape to report.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Empty for a new shape. SaveShape takes it by reference, and after a save *index is read as the
  // shape's place in its list.
  std::optional<size_t> index = EditedIndex;
  std::string error;
  if (!SaveShape(Library, file, shape, index, error)) {
    TellPlayer("WResource_LShapeNotSaved", error);
    return;
  }
  Editor.Game.WriteLog("Shape saved: " + shape.Name + " in " + file.filename().string());
  Set = shape.Type;
  RebuildPreviews(Set);
  const std::vector<size_t> shapes = ShapesOfSet(Library, Set);
  // The shape's position among the set's listed shapes, so that ShowShapeInList scrolls the list
  // to it.
  const auto place = std::find(shapes.begin(), shapes.end(), *index) - shapes.begin();
  ShowShapeInList(Library, Set, static_cast<int32_t>(place), kShownShapes);
  // The shape just drawn is in the hand, ready to be laid.
  Held = THeld{Set, *index, shape.Frags, shape.FragImage};
  // Editor.Region counts from 0 and the shape's colour from 1, so colour 3 is region 2.
  Editor.Region = shape.FragImage - 1;
  Editor.ShowEditor();
}

void TShapeEditor::CloseDialog() {
  Stroke = false;
  Editor.ShowEditor();
}

void TShapeEditor::SetBrush(const char* typeName) {
  // Every use of BrushType checks that it lies within FishkaTypes before indexing, so a name that
  // is not found leaves no usable brush.
  BrushType = FishkaTypeByName(Editor.Game.Geometry.FishkaTypes, typeName);
}

void TShapeEditor::TurnBrush(bool backwards) {
  const TFishkaTypes& types = Editor.Game.Geometry.FishkaTypes;
  if (BrushType < 0 || static_cast<size_t>(BrushType) >= types.size()) return;
  // Shift turns the other way. When no rotation is found (next below 0), the brush stays as it
  // was.
  const int32_t next = backwards ? PreviousRotation(types, BrushType) : NextRotation(types, BrushType);
  if (next >= 0) BrushType = next;
}

void TShapeEditor::SetRegion(int32_t region) {
  // The colour is held to 1..11, and the checked radio button follows the held value.
  Edited.FragImage = static_cast<uint8_t>(std::clamp(region, 1, 11));
  Editor.Flow.SetWidget("WShapeEditor_RBRegion" + std::to_string(Edited.FragImage), "Checked", "True");
}

void TShapeEditor::AddBrushAt(TPoint at) {
  const TGeometry& g = Editor.Game.Geometry;
  const TRect field = FieldRect();
  if (BrushType < 0 || static_cast<size_t>(BrushType) >= g.FishkaTypes.size() || field.Left < 0) return;
  const TFishkaType& type = g.FishkaTypes[static_cast<size_t>(BrushType)];
  const TSurfaceSize size = Editor.Game.Surfaces.GetSurfaceSize(type.Picture);
  // Centres the piece on the mouse: with a 40 x 40 picture and the mouse 100 pixels right of the
  // field's left edge, the corner's X is 100 - 20 = 80 in field pixels.
  const TPoint corner{at.X - field.Left - size.Width / 2, at.Y - field.Top - size.Height / 2};
  const TFragSet present(Edited.Frags);
  // Every frag of the piece must lie in the field and not yet be in the shape; otherwise nothing
  // is added.
  const TFitResult fit = MatchFishkaFrags(g, type, corner, [&](int32_t f) { return InField(f) && !present.Has(f); });
  if (!fit.Fits) return;
  for (int32_t f : fit.Placement) Edited.Frags.push_back(f);
  // New frags are appended at the end, so the list is sorted again.
  std::sort(Edited.Frags.begin(), Edited.Frags.end());
  // The sound plays only when frags were added.
  Editor.Flow.Host.PlaySound("PutFishka");
}

void TShapeEditor::MouseDown(int32_t button, uint32_t shift, TPoint at) {
  // The mouse is recorded even when another form has the input, so the brush ghost is drawn at the
  // right place once the dialog is on top again.
  Mouse = at;
  if (!OwnsInput()) return;
  if (button == platform::kButtonRight) {
    // The right button turns the brush, backwards with Shift, wherever the mouse is.
    TurnBrush((shift & kShiftKey) != 0);
    return;
  }
  if (button != platform::kButtonLeft || !InRect(at, FieldRect())) return;
  // A press on the field starts a stroke, which goes on adding frags through MouseMove.
  Stroke = true;
  AddBrushAt(at);
}

void TShapeEditor::MouseMove(TPoint at) {
  Mouse = at;
  // Dragging across frags already drawn adds nothing there, since a piece fits only on free frags
  // of the field.
  if (Stroke && OwnsInput()) AddBrushAt(at);
}

void TShapeEditor::MouseUp(int32_t button) {
  // The stroke ends on release even when the input belongs elsewhere, so it cannot carry on later.
  if (button == platform::kButtonLeft) Stroke = false;
}

void TShapeEditor::Tick() {
  // The field, the brush and the rings are drawn over the dialog every frame.
  const TRect dialog = WidgetScreenRect(Editor.Game.Ui, kDialog);
  // The whole dialog is marked for redrawing, so the field drawn over it is refreshed; this is
  // skipped while the dialog is not on screen.
  if (dialog.Left >= 0) FillRedrawRect(Editor.Game, {dialog.Left, dialog.Top, dialog.Right - 1, dialog.Bottom - 1});
}

void TShapeEditor::DrawDialog() {
  TKelGameEngine& game = Editor.Game;
  // A message over the shape editor covers its field: nothing is drawn over the message.
  if (game.Game.GameState != kStateShapeEditor || Editor.Flow.TopForm() != kDialog) return;
  const TRect field = FieldRect();
  if (field.Left < 0) return;
  TSurfEngine& s = game.Surfaces;
  const int32_t side = kShapeFieldCells * kCellSize;
  s.DrawColorRect(kFrameSurface, {field.Left, field.Top, field.Left + side, field.Top + side}, kFieldAlpha, kFieldColour);
  // Nine lines each way bound the eight cells; the first and the last are the field's edges.
  for (int32_t i = 0; i <= kShapeFieldCells; ++i) {
    const int32_t d = i * kCellSize;
    s.DrawLine(kFrameSurface, kFieldLineColour, field.Left + d, field.Top, field.Left + d, field.Top + side, kLineAlpha);
    s.DrawLine(kFrameSurface, kFieldLineColour, field.Left, field.Top + d, field.Left + side, field.Top + d, kLineAlpha);
  }
  for (int32_t r = 0; r < kShapeFieldCells; ++r)
    for (int32_t c = 0; c < kShapeFieldCells; ++c) {
      const int32_t x = field.Left + c * kCellSize, y = field.Top + r * kCellSize;
      s.DrawLine(kFrameSurface, kFieldLineColour, x, y, x + kCellSize, y + kCellSize, kDiagonalAlpha);
      s.DrawLine(kFrameSurface, kFieldLineColour, x + kCellSize, y, x, y + kCellSize, kDiagonalAlpha);
    }
  const TGeometry& g = game.Geometry;
  // Frags outside the field, or without an anchor in the geometry, are skipped. The rest are drawn
  // at their picture position within the field.
  auto drawFrag = [&](int32_t f, const std::string& picture, int32_t alpha) {
    TPoint anchor;
    if (!InField(f) || !FragAnchor(g, f, anchor)) return;
    const TPoint p = FragPicturePosition(FragKindOf(f), anchor);
    s.DrawWithAlphaChannel(picture, kFrameSurface, field.Left + p.X, field.Top + p.Y, alpha);
  };
  for (int32_t f : Edited.Frags) drawFrag(f, RegionFragPicture(Edited.FragImage, FragKindOf(f)), 255);

  // The rings around the chosen colour and brush.
  const TSurfaceSize ring = s.GetSurfaceSize(kSelectionPicture);
  // The ring picture is centred on the widget; a widget that is not on screen gets no ring.
  auto around = [&](const std::string& widget) {
    const TRect r = WidgetScreenRect(game.Ui, widget);
    if (r.Left < 0) return;
    s.DrawWithAlphaChannel(kSelectionPicture, kFrameSurface, (r.Left + r.Right - ring.Width) / 2,
                           (r.Top + r.Bottom - ring.Height) / 2, 255);
  };
  around("WShapeEditor_RBRegion" + std::to_string(Edited.FragImage));
  // Square and triangle brushes are told apart by the "Sqr" prefix of the type name; any other
  // type counts as a triangle.
  const bool square = BrushType >= 0 && static_cast<size_t>(BrushType) < g.FishkaTypes.size() &&
                      g.FishkaTypes[static_cast<size_t>(BrushType)].Name.starts_with("Sqr");
  around(square ? "WShapeEditor_BBrushSqr" : "WShapeEditor_BBrushTri");

  // The brush at the mouse: the frags it would add, or the piece faded where it does not fit.
  if (!InRect(Mouse, {field.Left - kCellSize, field.Top - kCellSize, field.Left + side + kCellSize,
                      field.Top + side + kCellSize}) ||
      BrushType < 0 || static_cast<size_t>(BrushType) >= g.FishkaTypes.size())
    return;
  const TFishkaType& type = g.FishkaTypes[static_cast<size_t>(BrushType)];
  const TSurfaceSize size = s.GetSurfaceSize(type.Picture);
  const TPoint corner{Mouse.X - field.Left - size.Width / 2, Mouse.Y - field.Top - size.Height / 2};
  const TFragSet present(Edited.Frags);
  // Uses the same test as AddBrushAt, so the ghost shows exactly what a click would add.
  const TFitResult fit = MatchFishkaFrags(g, type, corner, [&](int32_t f) { return InField(f) && !present.Has(f); });
  if (!fit.Fits) {
    // When the piece does not fit, the whole piece is drawn faded at the mouse position, not
    // snapped to frags.
    s.DrawWithAlphaChannel(type.Picture, kFrameSurface, Mouse.X - size.Width / 2, Mouse.Y - size.Height / 2, kMisfitAlpha);
    return;
  }
  for (int32_t f : fit.Placement) {
    drawFrag(f, RegionFragPicture(Edited.FragImage, FragKindOf(f)), kGhostAlpha);
    // Each frag the brush would add is drawn in the shape's colour, then overlaid with the square
    // frag picture of its kind (kind 0 uses "SqrFrag1.png").
    drawFrag(f, "SqrFrag" + std::to_string(FragKindOf(f) + 1) + ".png", 90);
  }
}

void TShapeEditor::RegisterShapeDialogHandlers() {
  THostMethods& m = Editor.Game.Ui.HostMethods;
  m.Add("WShapeEditor_BBrushSqr_MouseUp", [this] { SetBrush("Sqr1"); });
  m.Add("WShapeEditor_BBrushTri_MouseUp", [this] { SetBrush("Tri1"); });
  for (int32_t r = 1; r <= 11; ++r)
    m.Add("WShapeEditor_" + ("BRegion" + std::to_string(r)) + "_MouseUp", [this, r] { SetRegion(r); });
  m.Add("WShapeEditor_BClear_MouseUp", [this] { Edited.Frags.clear(); });
  m.Add("WShapeEditor_BRotate_MouseUp", [this] {
    // Turning an empty shape does nothing and plays no sound.
    if (Edited.Frags.empty()) return;
    Edited.Frags = TurnedShape(Edited.Frags);
    Editor.Flow.Host.PlaySound("Rotate");
  });
  m.Add("WShapeEditor_BOk_MouseUp", [this] { SaveEdited(); });
  m.Add("WShapeEditor_BCancel_MouseUp", [this] {
    // An exception while closing is written to the log instead of leaving the handler.
    try {
      CloseDialog();
    } catch (const std::exception&) {
      Editor.Game.WriteLog("Error WShapeEditor_BCancel_MouseUp");
    }
  });
  // The empty shape's message goes back to the shape editor.
  m.Add("WShapeSave_BOk_MouseUp", [this] { Editor.Game.Game.GameState = kStateShapeEditor; });
  m.Add("WShapeDelete_BOk_MouseUp", [this] { DeleteHeld(); });
  // Cancelling the delete returns to the level editor state without touching the shape.
  m.Add("WShapeDelete_BCancel_MouseUp", [this] { Editor.Game.Game.GameState = kStateLevelEditor; });
}

}  // namespace zv
