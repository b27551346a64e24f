// The registration order of the widget classes.
#include "ui/engine/ui_classes.h"

#include "core/kel_object.h"
#include "ui/widgets/choices/kel_check_box.h"
#include "ui/widgets/pictures/kel_effect.h"
#include "ui/widgets/pictures/kel_figure.h"
#include "ui/widgets/inputs/kel_edit.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/lists/kel_grid.h"
#include "ui/widgets/labels/kel_label.h"
#include "ui/widgets/inputs/kel_memo.h"
#include "ui/widgets/choices/kel_radio_button.h"
#include "ui/widgets/labels/kel_rich_label.h"
#include "ui/widgets/choices/kel_slider.h"
#include "ui/widgets/forms/kel_tab_form.h"
#include "ui/widgets/lists/kel_tree.h"

namespace zv {

namespace {

// The table fixes both the names the interface file can use and the order in which
// RegisterInterfaceClasses hands the class descriptions to KelClassReg; each entry pairs a name
// with the function that returns its description.
const TInterfaceClassEntry kClassOrder[] = {
    {"TKelForm", &TKelForm::ClassInfo},
    {"TKelTabForm", &TKelTabForm::ClassInfo},
    {"TKelLabel", &TKelLabel::ClassInfo},
    {"TKelCheckBox", &TKelCheckBox::ClassInfo},
    {"TKelRadioButton", &TKelRadioButton::ClassInfo},
    {"TKelMemo", &TKelMemo::ClassInfo},
    {"TKelEdit", &TKelEdit::ClassInfo},
    {"TKelSlider", &TKelSlider::ClassInfo},
    {"TKelGrid", &TKelGrid::ClassInfo},
    {"TKelProgressBar", &TKelProgressBar::ClassInfo},
    {"TKelRichLabel", &TKelRichLabel::ClassInfo},
    {"TKelHint", &TKelHint::ClassInfo},
    {"TKelMoving", &TKelMoving::ClassInfo},
    {"TKelFigure", &TKelFigure::ClassInfo},
    {"TKelEffect", &TKelEffect::ClassInfo},
    {"TKelTree", &TKelTree::ClassInfo},
};

}  // namespace

// The span views the static table itself, so every caller sees the same entries in the same order
// without a copy, and the view stays valid for the whole run.
std::span<const TInterfaceClassEntry> InterfaceClassOrder() { return kClassOrder; }

void RegisterInterfaceClasses() {
  // An entry whose Info is null is skipped, so it keeps its place in the order without being
  // registered; the others reach the registry in table order.
  for (const TInterfaceClassEntry& entry : kClassOrder)
    if (entry.Info != nullptr) KelClassReg().RegisterClass(entry.Info());
}

}  // namespace zv
