// Property tables of the test widgets.
#include "kel_test_widgets.h"

namespace zv::test_widgets {

// An abstract info, so the class cannot be created by name or registered. It publishes the
// property shapes: a plain int field, a byte with default "255", a string, an enum with a names
// table, and a bool reached through a getter and setter.
const TKelClassInfo& TTestBase::ClassInfo() {
  static const TKelClassInfo info = MakeAbstractClassInfo(
      "TTestBase", &TKelObject::ClassInfo(),
      {
          Prop::Int("Left", &TTestBase::Left),
          Prop::Byte("Alpha", &TTestBase::Alpha).WithDefault("255"),
          Prop::Str("Picture", &TTestBase::Picture),
          Prop::Enum("BlendingMode", &TTestBase::BlendingMode, kTestBlendNames),
          Prop::Bool("Visible", &TTestBase::GetVisible, &TTestBase::SetVisible),
      });
  return info;
}

// Adds to the base table. Height reads the field but writes through the virtual SetHeight.
// CursorPosition has no setter and Metrics has no getter, and the failure tests rely on that
// read-only and write-only pair.
const TKelClassInfo& TTestWidget::ClassInfo() {
  static const TKelClassInfo info = MakeClassInfo<TTestWidget>(
      "TTestWidget", &TTestBase::ClassInfo(),
      {
          Prop::Utf8("Caption", &TTestWidget::Caption),
          Prop::Wide("Text", &TTestWidget::GetText, &TTestWidget::SetText),
          Prop::Int("Width", &TTestWidget::Width).WithDefault("100"),
          Prop::Int("Height", &TTestWidget::Height, &TTestWidget::SetHeight),
          Prop::Enum("HAlign", &TTestWidget::GetHAlign, &TTestWidget::SetHAlign,
                     kTestHAlignNames),
          Prop::Int("CursorPosition", &TTestWidget::CursorPosition, Prop::kNone),
          Prop::Str("Metrics", Prop::kNone, &TTestWidget::SetMetrics),
      });
  return info;
}

// Redeclares Alpha on LabelAlpha with its own default of "128", so a label's Alpha names a
// different field than the base's.
const TKelClassInfo& TTestLabel::ClassInfo() {
  static const TKelClassInfo info = MakeClassInfo<TTestLabel>(
      "TTestLabel", &TTestWidget::ClassInfo(),
      {
          Prop::Byte("Alpha", &TTestLabel::LabelAlpha).WithDefault("128"),
      });
  return info;
}

// Only the two concrete classes are registered, because the registry rejects the abstract base. A
// second call leaves the registry's size unchanged.
void RegisterTestWidgets() {
  KelClassReg().RegisterClass(TTestWidget::ClassInfo());
  KelClassReg().RegisterClass(TTestLabel::ClassInfo());
}

}  // namespace zv::test_widgets
