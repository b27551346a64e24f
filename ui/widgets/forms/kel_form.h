// TKelForm: the container widget. It draws its picture and then its children, passes input
// on to them, keeps the keyboard focus order of its focusable children, can be dragged by
// its head line, and can declare an opaque rectangle under which the engine skips drawing.
#pragma once

#include <string>
#include <vector>

#include "ui/engine/kel_focused_object.h"
#include "ui/engine/kel_interface_object.h"

namespace zv {

// "Left;Top;Right;Bottom;" read into a rectangle in place: each ";" ends the next of the
// four numbers (strict decimals), numbers beyond the fourth are ignored and a number not
// followed by ";" is lost. Throws TPropertyError at a number that is not one, after the
// earlier numbers were stored.
void ParseRectText(std::string_view text, TRect& rect);
std::string RectText(const TRect& rect);

class TKelForm : public TKelInterfaceObject {
public:
  ZV_KEL_CLASS_INFO
  // Leaves ModalList.
  ~TKelForm() override;

  // Published.
  std::string HeadLineText() const { return RectText(HeadLine); }
  void SetHeadLineText(const std::string& text) { ParseRectText(text, HeadLine); }
  std::string OpaqueRectText() const { return RectText(OpaqueRect); }
  void SetOpaqueRectText(const std::string& text) { ParseRectText(text, OpaqueRect); }
  bool UseOpaqueRect = false;
  // The buttons that Enter and Escape press while the form is on top, as a click would (its
  // sound and its OnMouseUp script): names of widgets, several separated by ";" (the first
  // visible one is pressed). A form with a default button keeps Enter from its edits.
  std::string DefaultButton;
  std::string CancelButton;

  TRect HeadLine;    // the draggable area, relative to the form
  TRect OpaqueRect;  // a screen rectangle

  // The engine's widgets whose ParentName is this form's name, in engine order (not owned).
  std::vector<TKelInterfaceObject*> Children;
  // Focusable children at the index of their TabOrder; empty places where the numbers
  // leave gaps.
  std::vector<TKelFocusedObject*> FocusList;
  // Set at the first engine tick after the form became visible; 0 while hidden.
  uint32_t StartTime = 0;
  bool Dragging = false;

  void CollectChildren();
  void BuildFocusList();
  void FocusNext();
  void FocusPrevious();

  void SetName(const std::string& name) override;
  void SetVisible(bool v) override;
  std::string GetPictures() const override;
  void UpdatePosition() override;
  void KeyDown(int32_t& key, TShiftState shift) override;
  void KeyPress(char16_t& key) override;
  void KeyUp(int32_t& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mouse, bool& handled) override;
  void Draw() override;
  // Draws what none of the covering rectangles wholly covers.
  void DrawUncovered(const TRects& covering);
  // The base copy; then every child of the source is cloned into a new widget named this
  // form's name followed by the child's name.
  void Assign(const TKelObject& source) override;

  // Presses the first visible button of a ";"-separated list of names; false when none is.
  bool PressButton(const std::string& names);

  // Drop references to a widget that is going away.
  void ForgetWidget(const TKelInterfaceObject* widget);
  void ForgetFocusable(const TKelFocusedObject* widget);

private:
  struct TDragRecord {
    TKelInterfaceObject* Widget;
    int32_t ScreenX;
    int32_t ScreenY;
  };
  bool IsAncestorOrSelf(const TKelObject* object) const;

  int32_t dragStartX_ = 0, dragStartY_ = 0;
  int32_t dragStartLeft_ = 0, dragStartTop_ = 0;
  std::vector<TDragRecord> dragRecords_;
};

}  // namespace zv
