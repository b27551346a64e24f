// The Classic editor's tools: the brush piece and its turns, regions, paint mode, clear,
// flat, undo and redo, and what a click on the board does with them.
#include <string>

#include "editor/editor_handlers.h"
#include "editor/level_editor.h"
#include "editor/level_painting.h"
#include "game/geometry/board_transform.h"
#include "game/geometry/frag_lookup.h"
#include "shell/kel_game_engine.h"

namespace zv {

// MarkBrush runs both before and after the type changes, so the brush as it was and the brush as
// it becomes are both marked. Choosing a brush also drops any held shape and leaves paint mode.
void TLevelEditor::SetBrush(const char* typeName) {
  Shapes.DropHeld();
  MarkBrush();
  BrushType = FishkaTypeByName(Game.Geometry.FishkaTypes, typeName);
  PaintMode = false;
  MarkBrush();
}

void TLevelEditor::TurnBrush(bool backwards) {
  const TGeometry& g = Game.Geometry;
  // Turning is ignored in paint mode and while BrushType is not an index into the fishka types.
  if (PaintMode || BrushType < 0 || static_cast<size_t>(BrushType) >= g.FishkaTypes.size()) return;
  const TFishkaType& type = g.FishkaTypes[static_cast<size_t>(BrushType)];
  int32_t next = -1;
  if (!backwards) {
    next = FishkaTypeByName(g.FishkaTypes, type.NextName);
  } else {
    // Backwards has no direct link, so this scans for the type whose NextName is this one. If
    // several types name it, the last one in the list wins.
    for (size_t i = 0; i < g.FishkaTypes.size(); ++i)
      if (g.FishkaTypes[i].NextName == type.Name) next = static_cast<int32_t>(i);
  }
  // A type with no successor or predecessor leaves the brush unchanged.
  if (next < 0) return;
  MarkBrush();
  BrushType = next;
  MarkBrush();
}

void TLevelEditor::MarkChanged() {
  Changed = true;
  Flow.SetWidget(Widget("BSave"), "Visible", "True");
}

// In paint mode a click recolours the connected region under the mouse. Otherwise the brush piece,
// centred on the mouse, is fitted to the board and its missing frags are added. Marking and
// rebuilding happen only when the level actually changed.
void TLevelEditor::PaintAt(TPoint at) {
  TLevel& level = Flow.Level;
  const TBoardPlacement placement{level.DeltaX, level.DeltaY, level.CurrentY};
  if (PaintMode) {
    const TPoint board = ScreenToBoard(at, placement);
    const int32_t frag = FragAtBoardPoint(Game.Geometry, board.X, board.Y);
    if (frag >= 0 && PaintConnectedRegion(level, frag, Region)) {
      MarkChanged();
      RebuildBackground();
    }
    return;
  }
  const TFitResult fit = BrushFit(Game.Geometry, level, BrushType, ScreenToBoard(BrushCorner(at), placement));
  const bool stacker = Mode == kModeStacker;
  // Stacker strokes add frags to the zone that MouseDown started, not to the chosen region.
  // AddFragsToLevel returns 0 when every frag was already present, so no sound plays then.
  if (fit.Fits && AddFragsToLevel(level, fit.Placement, stacker ? StrokeZone : Region) > 0) {
    // Each addition can change which frag is a zone's smallest, so the anchors are computed again.
    if (stacker) AnchorStackerZones(level);
    Flow.Host.PlaySound("PutFishka");
    MarkChanged();
    RebuildBackground();
  }
}

// A picture 40 wide and 30 high with the mouse at (100,100) gives the corner (80,85). An invalid
// brush leaves the point as it is.
TPoint TLevelEditor::BrushCorner(TPoint at) const {
  const TGeometry& g = Game.Geometry;
  if (BrushType < 0 || static_cast<size_t>(BrushType) >= g.FishkaTypes.size()) return at;
  const TSurfaceSize size = Game.Surfaces.GetSurfaceSize(g.FishkaTypes[static_cast<size_t>(BrushType)].Picture);
  return {at.X - size.Width / 2, at.Y - size.Height / 2};
}

bool TLevelEditor::Change(const std::function<bool()>& change) {
  // The level is recorded before the change runs, so an undo restores it as it was. A change that
  // returns false discards that step, so actions that did nothing leave nothing to undo.
  History.Record(Flow.Level);
  if (!change()) {
    History.DropLast();
    return false;
  }
  MarkChanged();
  RebuildBackground();
  return true;
}

void TLevelEditor::Undo() {
  // History.Undo returning false means there was no step, and the level is left unmarked.
  if (!History.Undo(Flow.Level)) return;
  MarkChanged();
  RebuildBackground();
}

void TLevelEditor::Redo() {
  if (!History.Redo(Flow.Level)) return;
  MarkChanged();
  RebuildBackground();
}

void RegisterToolHandlers(TLevelEditor& e) {
  THostMethods& m = e.Game.Ui.HostMethods;
  AddToEditors(m, "BBrushSqr_MouseUp", [&e] { e.SetBrush("Sqr1"); });
  AddToEditors(m, "BBrushTri_MouseUp", [&e] { e.SetBrush("Tri1"); });
  AddToEditors(m, "BBrushPaint_MouseUp", [&e] {
    e.MarkBrush();
    e.PaintMode = true;
    e.Flow.Host.LoadPicture("BrushPaint.png");
    e.MarkBrush();
  });
  // Buttons are numbered from 1 and regions from 0: "BRegion3" sets Region 2. ColourHeld still
  // gets the button number.
  for (int32_t r = 1; r <= kEditorRegions; ++r)
    AddToEditors(m, "BRegion" + std::to_string(r) + "_MouseUp", [&e, r] {
      e.Region = r - 1;
      e.Shapes.ColourHeld(r);
      e.MarkBrush();
    });
  AddToEditors(m, "BClear_MouseUp", [&e] {
    e.Change([&e] {
      // An empty level refuses the clear, so no history step is kept.
      if (e.Flow.Level.Frags.empty()) return false;
      ClearPaintedLevel(e.Flow.Level);
      return true;
    });
  });
  AddToEditors(m, "BFlat_MouseUp", [&e] {
    e.Change([&e] {
      const TIntegers before = e.Flow.Level.FragZones;
      FlattenRegions(e.Flow.Level);
      // A level whose zones were already all 0 reports no change.
      return before != e.Flow.Level.FragZones;
    });
  });
  // These are added only under the Stacker form's names. Each press scrolls four wheel steps.
  m.Add("WEditorStack_BScrollUp_MouseUp", [&e] { e.ScrollColumn(kStackerScrollStep * 4); });
  m.Add("WEditorStack_BScrollDown_MouseUp", [&e] { e.ScrollColumn(-kStackerScrollStep * 4); });
  AddToEditors(m, "BUndo_MouseUp", [&e] { e.Undo(); });
  AddToEditors(m, "BRedo_MouseUp", [&e] { e.Redo(); });
}

}  // namespace zv
