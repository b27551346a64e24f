// What the level editor draws: its background (the level's picture, grid and painted frags,
// built once per change onto "BackGround"), and over the forms the brush at the mouse (the
// frags it would add, in the current region's colour, or the piece itself where it does
// not fit, or the paint pot in paint mode) and the glowing rings around the chosen brush and
// region.
#include <algorithm>

#include "editor/level_editor.h"
#include "editor/level_painting.h"
#include "game/geometry/board_transform.h"
#include "shell/board/board_layers.h"
#include "shell/frame/frame_background.h"
#include "shell/kel_game_engine.h"

namespace zv {

namespace {

constexpr int32_t kBrushReach = 90;  // the brush is drawn within this distance of the mouse
constexpr uint8_t kGhostAlpha = 220;
constexpr uint8_t kMisfitAlpha = 110;
constexpr const char* kSelectionPicture = "EditorSelect.png";
constexpr const char* kPaintPicture = "BrushPaint.png";
// The faint lines of the whole board under the level's own grid, so that the player sees
// where cells can go: 20 cells by 14 rows fill the board area.
constexpr int32_t kBoardGridColumns = 20, kBoardGridRows = 14;
constexpr uint32_t kBoardGridColour = 15780056;  // lavender
constexpr uint8_t kBoardGridAlpha = 34, kBoardDiagonalAlpha = 16;
constexpr uint32_t kSlotFrameColour = 7919615;  // the lantern gold of the labels

TRect AroundMouse(TPoint at) {
  return {std::max(0, at.X - kBrushReach), std::max(0, at.Y - kBrushReach),
          std::min(799, at.X + kBrushReach), std::min(599, at.Y + kBrushReach)};
}

}  // namespace

void TLevelEditor::InstallLayers() {
  TFrameLayerHooks& layers = Game.Frame.Layers;
  layers.EditorBackgroundParts = [this] {
    if (Open) DrawBoardGrid();
  };
  layers.EditorAfterForms = [this] {
    if (!Open) return;
    DrawSelection();
    DrawBrush();
  };
  layers.ShapeEditor = [this] {
    if (Open) Shapes.DrawDialog();
  };
}

void TLevelEditor::RebuildBackground() {
  if (!Open || Game.Surfaces.FindSurface(kBackgroundSurface) == nullptr) return;
  // A Stacker column is drawn by its zones: they follow every change of the frags.
  if (Mode == kModeStacker) AnchorStackerZones(Flow.Level);
  Flow.Host.LoadPicture("EditorBack.jpg");
  TFrameContext ctx = FrameContextOf(Game);
  BuildEditorBackground(ctx, true);
}

void TLevelEditor::DrawBoardGrid() {
  const TLevel& level = Flow.Level;
  const TPoint corner = BoardToScreen({0, 0}, TBoardPlacement{level.DeltaX, level.DeltaY, level.CurrentY});
  const int32_t right = corner.X + kBoardGridColumns * kCellSize, bottom = corner.Y + kBoardGridRows * kCellSize;
  TSurfEngine& s = Game.Surfaces;
  for (int32_t r = 0; r <= kBoardGridRows; ++r) {
    const int32_t y = corner.Y + r * kCellSize;
    s.DrawLine(kBackgroundSurface, kBoardGridColour, corner.X, y, right, y, kBoardGridAlpha);
  }
  for (int32_t c = 0; c <= kBoardGridColumns; ++c) {
    const int32_t x = corner.X + c * kCellSize;
    s.DrawLine(kBackgroundSurface, kBoardGridColour, x, corner.Y, x, bottom, kBoardGridAlpha);
  }
  for (int32_t r = 0; r < kBoardGridRows; ++r)
    for (int32_t c = 0; c < kBoardGridColumns; ++c) {
      const int32_t x = corner.X + c * kCellSize, y = corner.Y + r * kCellSize;
      s.DrawLine(kBackgroundSurface, kBoardGridColour, x, y, x + kCellSize, y + kCellSize, kBoardDiagonalAlpha);
      s.DrawLine(kBackgroundSurface, kBoardGridColour, x + kCellSize, y, x, y + kCellSize, kBoardDiagonalAlpha);
    }
}

void TLevelEditor::MarkBrush() {
  if (BrushDrawn.Right >= BrushDrawn.Left) FillRedrawRect(Game, BrushDrawn);
  FillRedrawRect(Game, AroundMouse(Mouse));
  if (Shapes.Holding()) {
    const TRect held = Shapes.HeldRect(Mouse);
    if (held.Right >= held.Left) FillRedrawRect(Game, held);
  }
}

void TLevelEditor::MarkDrawnLayers() {
  // What the layers drew over the forms last frame is drawn again on a restored background,
  // never over itself.
  MarkBrush();
  for (const TRect& r : RingsDrawn) FillRedrawRect(Game, r);
}

void TLevelEditor::DrawBrush() {
  BrushDrawn = {0, 0, -1, -1};
  if (Flow.TopForm() != EditorForm() || Mouse.X < kBoardOrigin.X || Mouse.Y < kBoardOrigin.Y) return;
  if (Mode == kModeStacker && Shapes.InPanel(Mouse)) return;
  BrushDrawn = AroundMouse(Mouse);
  if (Shapes.Holding()) {
    const TRect held = Shapes.HeldRect(Mouse);
    if (held.Right >= held.Left)
      BrushDrawn = {std::min(BrushDrawn.Left, held.Left), std::min(BrushDrawn.Top, held.Top),
                    std::max(BrushDrawn.Right, held.Right), std::max(BrushDrawn.Bottom, held.Bottom)};
    Shapes.DrawHeld(Mouse);
    return;
  }
  TSurfEngine& surfaces = Game.Surfaces;
  if (PaintMode) {
    const TSurfaceSize size = surfaces.GetSurfaceSize(kPaintPicture);
    // The pot's spout is where the paint goes.
    surfaces.DrawWithAlphaChannel(kPaintPicture, kFrameSurface, Mouse.X - 2, Mouse.Y - size.Height + 2, 255);
    return;
  }
  const TGeometry& g = Game.Geometry;
  if (BrushType < 0 || static_cast<size_t>(BrushType) >= g.FishkaTypes.size()) return;
  const TLevel& level = Flow.Level;
  const TBoardPlacement placement{level.DeltaX, level.DeltaY, level.CurrentY};
  const TPoint corner = BrushCorner(Mouse);
  const TFitResult fit = BrushFit(g, level, BrushType, ScreenToBoard(corner, placement));
  if (!fit.Fits) {
    surfaces.DrawWithAlphaChannel(g.FishkaTypes[static_cast<size_t>(BrushType)].Picture, kFrameSurface, corner.X,
                                  corner.Y, kMisfitAlpha);
    return;
  }
  for (int32_t f : fit.Placement) {
    TPoint anchor;
    if (!FragAnchor(g, f, anchor)) continue;
    const TPoint p = FragPicturePosition(FragKindOf(f), BoardToScreen(anchor, placement));
    surfaces.DrawWithAlphaChannel(RegionFragPicture(Region + 1, FragKindOf(f)), kFrameSurface, p.X, p.Y, kGhostAlpha);
    surfaces.DrawWithAlphaChannel("SqrFrag" + std::to_string(FragKindOf(f) + 1) + ".png", kFrameSurface, p.X, p.Y, 90);
  }
}

void TLevelEditor::DrawSelection() {
  if (Flow.TopForm() != EditorForm()) return;
  const TSurfaceSize ring = Game.Surfaces.GetSurfaceSize(kSelectionPicture);
  RingsDrawn.clear();
  auto around = [&](const std::string& widget) {
    const TRect r = WidgetScreenRect(Game.Ui, widget);
    if (r.Left < 0) return;
    const int32_t x = (r.Left + r.Right - ring.Width) / 2, y = (r.Top + r.Bottom - ring.Height) / 2;
    Game.Surfaces.DrawWithAlphaChannel(kSelectionPicture, kFrameSurface, x, y, 255);
    RingsDrawn.push_back({x, y, x + ring.Width - 1, y + ring.Height - 1});
  };
  around(Widget("BRegion") + std::to_string(Region + 1));
  // The held shape's preview in the list gets a gold frame.
  const TRect slot = Shapes.HeldSlotRect();
  if (slot.Right > slot.Left) {
    TSurfEngine& s = Game.Surfaces;
    s.DrawLine(kFrameSurface, kSlotFrameColour, slot.Left, slot.Top, slot.Right, slot.Top, 255);
    s.DrawLine(kFrameSurface, kSlotFrameColour, slot.Left, slot.Bottom, slot.Right, slot.Bottom, 255);
    s.DrawLine(kFrameSurface, kSlotFrameColour, slot.Left, slot.Top, slot.Left, slot.Bottom, 255);
    s.DrawLine(kFrameSurface, kSlotFrameColour, slot.Right, slot.Top, slot.Right, slot.Bottom, 255);
    RingsDrawn.push_back({slot.Left - 1, slot.Top - 1, slot.Right + 1, slot.Bottom + 1});
  }
  const TGeometry& g = Game.Geometry;
  const bool square = BrushType >= 0 && static_cast<size_t>(BrushType) < g.FishkaTypes.size() &&
                      g.FishkaTypes[static_cast<size_t>(BrushType)].Name.starts_with("Sqr");
  // A held shape is the brush while it is held.
  if (!Shapes.Holding()) around(Widget(PaintMode ? "BBrushPaint" : square ? "BBrushSqr" : "BBrushTri"));
}

}  // namespace zv
