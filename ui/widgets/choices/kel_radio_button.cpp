// TKelRadioButton: radio groups, clicks and drawing.
#include "ui/widgets/choices/kel_radio_button.h"

#include "ui/widgets/forms/kel_form.h"
#include "ui/drawing/ui_math.h"

namespace zv {

const TKelClassInfo& TKelRadioButton::ClassInfo() {
  using T = TKelRadioButton;
  // Checked is published through SetChecked, so setting it by name also unchecks the rest of the
  // group.
  static const TKelClassInfo info = MakeClassInfo<TKelRadioButton>(
      "TKelRadioButton", &TKelLabel::ClassInfo(),
      {
          Prop::Bool("Checked", &T::Checked, &T::SetChecked),
          Prop::Int("CheckedColor", &T::CheckedColor),
          Prop::Enum("BoxPlace", &T::BoxPlace, kBoxPlaceNames),
          Prop::Int("RadioGroup", &T::RadioGroup),
      });
  return info;
}

void TKelRadioButton::SetChecked(bool v) {
  if (v) {
    if (TKelForm* form = ParentForm()) {
      for (TKelInterfaceObject* sibling : form->Children) {
        auto* radio = dynamic_cast<TKelRadioButton*>(sibling);
        // Only direct children of the parent form are searched. The exact class-name test keeps
        // subclasses out of the group even when they share the number.
        if (radio == nullptr || radio == this || radio->ClassName() != "TKelRadioButton" ||
            radio->RadioGroup != RadioGroup || !radio->checked_)
          continue;
        // Each button is invalidated before its state changes, so the area of its old checked
        // picture is redrawn.
        radio->Invalidate();
        radio->checked_ = false;
      }
    }
  }
  // Unchecking (v false) touches no other button, so a group can end up with none checked.
  Invalidate();
  checked_ = v;
  UpdatePictureOffset();
}

void TKelRadioButton::Assign(const TKelObject& source) {
  TKelLabel::Assign(source);
  if (const auto* s = dynamic_cast<const TKelRadioButton*>(&source)) {
    CheckedColor = s->CheckedColor;
    BoxPlace = s->BoxPlace;
    RadioGroup = s->RadioGroup;
  }
}

void TKelRadioButton::UpdatePictureOffset() {
  if (picture_.empty() || MouseDownPicture.empty()) return;
  // The checked state decides which picture's size PlacePicture lays out.
  PlacePicture(PictureSize(checked_ ? MouseDownPicture : picture_));
}

void TKelRadioButton::MouseDown(TMouseButton button, TShiftState, int32_t x, int32_t y) {
  // A checked button never sets Pressed, so its MouseUp also returns at once.
  if (checked_) return;
  Pressed = false;
  if (button != TMouseButton::mbLeft || !Contains(x, y)) return;
  Pressed = true;
  QueueScript(SoundMouseDown, OnMouseDown);
  Invalidate();
}

void TKelRadioButton::MouseUp(TMouseButton button, TShiftState, int32_t x, int32_t y) {
  if (checked_ || button != TMouseButton::mbLeft || !Pressed) return;
  // Pressed is cleared before the position test, so releasing outside the button cancels the
  // press.
  Pressed = false;
  if (!Contains(x, y)) return;
  SetChecked(true);
  QueueScript(SoundMouseUp, OnMouseUp);
  Invalidate();
}

void TKelRadioButton::ApplyLineStyle() {
  TKelLabel::ApplyLineStyle();
  // The base style is applied first, then every line's ThirdColor is overwritten with
  // CheckedColor.
  for (TTextBlock& line : Lines) line.ThirdColor = static_cast<uint32_t>(CheckedColor);
}

void TKelRadioButton::Draw() {
  // The box is placed by MouseDownPicture's width in both states. With a width of 100 and a
  // 20-wide checked picture, a right-hand box sits at 80.
  const int32_t checkedWidth = PictureSize(MouseDownPicture).Width;
  const int32_t boxX = BoxPlace == TBoxPlace::bpRight ? Clamp32(int64_t{width_} - checkedWidth) : 0;
  DrawPictureAt(checked_ ? MouseDownPicture : picture_,
                Clamp32(int64_t{ScreenX} + boxX + PictureOffsetX),
                Clamp32(int64_t{ScreenY} + PictureOffsetY));
  // CheckedColor takes precedence over the mouse-over colour, which takes precedence over Color.
  const uint32_t color = static_cast<uint32_t>(checked_ ? CheckedColor : MouseOver ? MouseOverColor : Color);
  const int64_t textX = int64_t{ScreenX} + (BoxPlace == TBoxPlace::bpLeft ? checkedWidth : 0) + textShiftLeft_;
  // Checked text is moved down by TextDownShiftTop.
  const int64_t textY = int64_t{ScreenY} + textShiftTop_ + (checked_ ? TextDownShiftTop : 0);
  DrawLines(Clamp32(textX), Clamp32(textY), color);
}

}  // namespace zv
