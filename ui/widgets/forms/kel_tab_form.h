// TKelTabForm: a form that belongs to a tab group; showing it hides the other tab forms of
// its group in the same parent form.
#pragma once

#include "ui/widgets/forms/kel_form.h"

namespace zv {

class TKelTabForm : public TKelForm {
public:
  ZV_KEL_CLASS_INFO

  int32_t TabGroup = 0;

  // Showing clears Visible of every tab form of the same group in the parent form directly
  // (without their own SetVisible effects); then this form's visibility is set.
  void SetVisible(bool v) override;
  void Assign(const TKelObject& source) override;
};

}  // namespace zv
