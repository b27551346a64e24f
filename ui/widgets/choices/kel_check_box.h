// TKelCheckBox: a label with a checked state, shown by its box picture (Picture when
// unchecked, MouseDownPicture when checked) on the left or right of its text.
#pragma once

#include "ui/widgets/labels/kel_label.h"

namespace zv {

enum class TBoxPlace : uint8_t { bpLeft, bpRight };
inline constexpr std::string_view kBoxPlaceNames[] = {"bpLeft", "bpRight"};

class TKelCheckBox : public TKelLabel {
public:
  ZV_KEL_CLASS_INFO

  // Written directly: writing it by name does not redraw the box.
  bool Checked = false;
  TBoxPlace BoxPlace = TBoxPlace::bpLeft;

  // Width less the box picture's.
  int32_t TextAreaWidth() const override;
  void Assign(const TKelObject& source) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  // A release inside after a press inside toggles Checked.
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void Draw() override;
};

}  // namespace zv
