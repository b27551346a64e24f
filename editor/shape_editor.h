// TShapeEditor: the Stacker editor's shape list and the shape editor (game state 7). The list
// on the right of the column shows one set of shapes as preview pictures; a click on one holds
// it at the mouse and a click on the column lays it there as a new zone. The shape editor
// ("WShapeEditor") draws a new shape or changes a held one on its own field; its shapes are
// saved in "CustomShapes.xml" of the packs folder (the main sets, in the debug mode, in
// "MainShapes.xml" of the single-files folder). The list and the holding live in
// shape_list.cpp, the dialog in shape_editor.cpp, the previews in shape_previews.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry_types.h"
#include "editor/zone_shapes.h"

namespace zv {

class TLevelEditor;
class TSurfEngine;
struct TGeometry;

// Builds the preview surface `name` (replacing one of that name) of a shape in its colour
// (1..11): the shape drawn whole with its frag pictures, shrunk to fit a list cell of
// kShapeCellWidth x kShapeCellHeight and centred in it, with a thin dark rim. False when
// the shape is empty or nothing can be drawn.
inline constexpr int32_t kShapeCellWidth = 92;
inline constexpr int32_t kShapeCellHeight = 54;
bool BuildShapePreview(TSurfEngine& surfaces, const TGeometry& geometry, const TIntegers& frags, int32_t region,
                       const std::string& name);
// "ZonePreview" + index for a main shape, "ZonePreviewCustom" + index for the player's own.
std::string ShapePreviewName(int32_t set, size_t index);

// The shape editor's field: this many cells each way.
inline constexpr int32_t kShapeFieldCells = 8;
// Preview places of the list.
inline constexpr int32_t kShownShapes = 3;

class TShapeEditor {
public:
  explicit TShapeEditor(TLevelEditor& editor);
  void RegisterHandlers();

  // ---- The Stacker editor's list (shape_list.cpp) -----------------------------------------
  // The Stacker editor is shown: the library read at the first time, the list laid out.
  void Show();
  // The editor closes: the next opening reads the files again.
  void Forget();
  void LoadShapes();
  void ChooseSet(int32_t set);
  void LayOutList();
  void ScrollList(int32_t step);
  // Whether the point lies on the list's panel (the column is not painted under it).
  bool InPanel(TPoint at) const;
  // A click on a preview of the list: holds that shape. False when no preview is there.
  bool PickAt(TPoint at);
  bool Holding() const { return Held.has_value(); }
  void DropHeld();
  void TurnHeld();
  void ColourHeld(int32_t region);
  // The held shape where it would go with the mouse at `at`; false when it cannot go there
  // (off the board). `fits` tells whether every frag is free.
  bool HeldPlacement(TPoint at, TIntegers& frags, bool& fits) const;
  // Lays the held shape as a new zone of the column where the mouse is.
  bool PlaceHeld(TPoint at);
  // Screen area the held shape covers with the mouse at `at` (empty when none).
  TRect HeldRect(TPoint at) const;
  void DrawHeld(TPoint at);
  // The frame around the held shape's preview in the list; empty when it is not shown.
  TRect HeldSlotRect() const;
  void RebuildPreviews(int32_t set);
  std::filesystem::path FileOfSet(int32_t set) const;

  // ---- The shape editor (shape_editor.cpp) ------------------------------------------------
  void EditHeld();
  void NewShape();
  void AskDelete();
  void DeleteHeld();
  void SaveEdited();
  void CloseDialog();
  bool OwnsInput() const;
  void MouseDown(int32_t button, uint32_t shift, TPoint at);
  void MouseMove(TPoint at);
  void MouseUp(int32_t button);
  void TurnBrush(bool backwards);
  void SetBrush(const char* typeName);
  void SetRegion(int32_t region);
  void Tick();
  void DrawDialog();

  TLevelEditor& Editor;
  TShapeLibrary Library;
  bool Loaded = false;
  int32_t Set = kZonsTypeBig;
  // The held shape: its set and place in its list, its frags as turned, its colour.
  struct THeld {
    int32_t Set = 0;
    size_t Index = 0;
    TIntegers Frags;
    int32_t Region = 1;
  };
  std::optional<THeld> Held;

  // The shape editor's state: the shape being drawn (frags within the field from its first
  // cell), its place in its list (nothing for a new one), the brush and the stroke.
  TZonsTypeFromXML Edited;
  std::optional<size_t> EditedIndex;
  int32_t BrushType = -1;
  std::string LastBrush = "Sqr1";
  bool Stroke = false;
  TPoint Mouse{400, 300};

private:
  void RegisterShapeDialogHandlers();
  void OpenDialog();
  TRect FieldRect() const;
  void AddBrushAt(TPoint at);
  void TellPlayer(const char* resource, const std::string& detail);
};

}  // namespace zv
