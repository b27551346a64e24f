// TKelCheckBox: toggling on click and drawing the box beside the text.
#include "ui/widgets/choices/kel_check_box.h"

#include "ui/drawing/ui_math.h"

namespace zv {

const TKelClassInfo& TKelCheckBox::ClassInfo() {
  using T = TKelCheckBox;
  // These properties are declared on top of TKelLabel's; BoxPlace is written and read by the names
  // in kBoxPlaceNames.
  static const TKelClassInfo info = MakeClassInfo<TKelCheckBox>(
      "TKelCheckBox", &TKelLabel::ClassInfo(),
      {
          Prop::Bool("Checked", &T::Checked),
          Prop::Enum("BoxPlace", &T::BoxPlace, kBoxPlaceNames),
      });
  return info;
}

int32_t TKelCheckBox::TextAreaWidth() const {
  // Computed in 64 bits and clamped, so a large picture or an extreme width cannot overflow.
  return Clamp32(int64_t{width_} - PictureSize(picture_).Width);
}

void TKelCheckBox::Assign(const TKelObject& source) {
  TKelLabel::Assign(source);
  // Only BoxPlace is copied here; Checked is not copied.
  if (const auto* s = dynamic_cast<const TKelCheckBox*>(&source)) BoxPlace = s->BoxPlace;
}

void TKelCheckBox::MouseDown(TMouseButton button, TShiftState, int32_t x, int32_t y) {
  // Pressed is cleared on every press, so a press outside the box, or with another button, cancels
  // an earlier one.
  Pressed = false;
  if (button != TMouseButton::mbLeft || !Contains(x, y)) return;
  Pressed = true;
  QueueScript(SoundMouseDown, OnMouseDown);
  Invalidate();
}

void TKelCheckBox::MouseUp(TMouseButton button, TShiftState, int32_t x, int32_t y) {
  if (button != TMouseButton::mbLeft || !Pressed || !Contains(x, y)) return;
  // Pressed stays set until the next press.
  Invalidate();
  Checked = !Checked;
  QueueScript(SoundMouseUp, OnMouseUp);
}

void TKelCheckBox::Draw() {
  const std::string& box = Checked ? MouseDownPicture : picture_;
  // A checked box shows MouseDownPicture. On the right the box is placed by its own width: a width
  // of 100 with a 16-wide box draws it at x 84.
  const int32_t boxX = BoxPlace == TBoxPlace::bpRight ? Clamp32(int64_t{width_} - PictureSize(box).Width) : 0;
  DrawPictureAt(box, Clamp32(int64_t{ScreenX} + boxX), ScreenY);
  // The text offset always uses the unchecked picture's width, whichever box is shown.
  const int32_t textX = BoxPlace == TBoxPlace::bpLeft ? PictureSize(picture_).Width : 0;
  DrawLines(Clamp32(int64_t{ScreenX} + textX), ScreenY,
            static_cast<uint32_t>(MouseOver ? MouseOverColor : Color));
}

}  // namespace zv
