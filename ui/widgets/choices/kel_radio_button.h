// TKelRadioButton: a label with a checked state; checking one unchecks the radio buttons of
// the same group in the same form. A checked radio button ignores the mouse.
#pragma once

#include "ui/widgets/choices/kel_check_box.h"
#include "ui/widgets/labels/kel_label.h"

namespace zv {

class TKelRadioButton : public TKelLabel {
public:
  ZV_KEL_CLASS_INFO

  bool Checked() const { return checked_; }
  // Checking unchecks the group's other buttons in the parent form first.
  void SetChecked(bool v);
  int32_t CheckedColor = 0;
  TBoxPlace BoxPlace = TBoxPlace::bpLeft;
  int32_t RadioGroup = 0;

  void Assign(const TKelObject& source) override;
  // Places the state picture (only when both Picture and MouseDownPicture are set).
  void UpdatePictureOffset() override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void Draw() override;
  void ApplyLineStyle() override;

private:
  bool checked_ = false;
};

}  // namespace zv
