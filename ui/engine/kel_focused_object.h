// TKelFocusedObject: a widget that takes typed input (edit, memo, grid). It holds the
// keyboard focus or not, and has a place in its form's tab order.
#pragma once

#include "ui/engine/kel_interface_object.h"

namespace zv {

class TKelFocusedObject : public TKelInterfaceObject {
public:
  ZV_KEL_CLASS_INFO
  // Leaves the forms' focus lists.
  ~TKelFocusedObject() override;

  bool Focused() const { return focused_; }
  int32_t TabOrder() const { return tabOrder_; }
  bool Pressed = false;  // the last mouse-down was inside

  // Takes focus on a press inside and takes it from the form's other focusable widget.
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  // Stores and invalidates.
  virtual void SetFocused(bool v);
  // While loading only stores (the form builds its focus list afterwards). Otherwise the
  // value is clamped to the focus list and the widget moves to that place, the entries that
  // moved taking their new positions as their TabOrder.
  void SetTabOrder(int32_t v);

  // Stores the focus without invalidating (a form's only focusable widget takes it so).
  void SetFocusedQuietly(bool v) { focused_ = v; }
  void SetTabOrderQuietly(int32_t v) { tabOrder_ = v; }

protected:
  bool focused_ = false;
  int32_t tabOrder_ = 0;
};

}  // namespace zv
