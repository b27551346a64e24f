// TKelTabForm: tab groups.
#include "ui/widgets/forms/kel_tab_form.h"

namespace zv {

const TKelClassInfo& TKelTabForm::ClassInfo() {
  static const TKelClassInfo info = MakeClassInfo<TKelTabForm>(
      "TKelTabForm", &TKelForm::ClassInfo(), {Prop::Int("TabGroup", &TKelTabForm::TabGroup)});
  return info;
}

void TKelTabForm::SetVisible(bool v) {
  if (v) {
    if (TKelForm* parent = ParentForm()) {
      for (TKelInterfaceObject* sibling : parent->Children) {
        auto* tab = dynamic_cast<TKelTabForm*>(sibling);
        // Only widgets whose class name is exactly TKelTabForm count, so subclasses in the same
        // group keep their visibility. Writing visible_ directly hides the others without running
        // their own SetVisible.
        if (tab != nullptr && tab->ClassName() == "TKelTabForm" && tab->TabGroup == TabGroup)
          tab->visible_ = false;
      }
    }
  }
  // This runs after the loop, so if this form is itself among the parent's children, it is first
  // hidden there and then shown again here.
  TKelForm::SetVisible(v);
}

void TKelTabForm::Assign(const TKelObject& source) {
  TKelForm::Assign(source);
  if (const auto* s = dynamic_cast<const TKelTabForm*>(&source)) TabGroup = s->TabGroup;
}

}  // namespace zv
