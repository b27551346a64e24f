// TKelFocusedObject: focus on click and the tab-order setter.
#include "ui/engine/kel_focused_object.h"

#include <algorithm>

#include "ui/widgets/forms/kel_form.h"
#include "ui/engine/kel_interface_engine.h"

namespace zv {

// The table is built once and reused. Focused and TabOrder are set through their setters, so
// loading or scripts reach SetTabOrder's reordering.
const TKelClassInfo& TKelFocusedObject::ClassInfo() {
  using T = TKelFocusedObject;
  static const TKelClassInfo info = MakeAbstractClassInfo(
      "TKelFocusedObject", &TKelInterfaceObject::ClassInfo(),
      {
          Prop::Bool("Focused", &T::Focused, &T::SetFocused),
          Prop::Int("TabOrder", &T::TabOrder, &T::SetTabOrder),
      });
  return info;
}

TKelFocusedObject::~TKelFocusedObject() {
  // The destructor has the engine remove this widget from every form's focus list.
  if (TKelInterfaceEngine* engine = InterfaceEngine()) engine->FocusableGone(this);
}

void TKelFocusedObject::SetFocused(bool v) {
  // Invalidate comes first, so OldRect records the area before the change; it records nothing when
  // the widget is already dirty.
  Invalidate();
  focused_ = v;
}

void TKelFocusedObject::MouseDown(TMouseButton, TShiftState, int32_t x, int32_t y) {
  // Pressed is reset on every press and set again only when the press is inside.
  Pressed = false;
  if (!Contains(x, y)) return;
  Pressed = true;
  TKelForm* form = ParentForm();
  // A form's only focusable widget takes focus without a redraw and without looking for another
  // holder.
  if (form != nullptr && form->FocusList.size() == 1) {
    focused_ = true;
    return;
  }
  if (form != nullptr) {
    // Only the first focused entry is cleared. If that entry is this widget, it loses focus here
    // and takes it back below.
    for (TKelFocusedObject* entry : form->FocusList) {
      if (entry != nullptr && entry->Focused()) {
        entry->SetFocused(false);
        break;
      }
    }
  }
  focused_ = true;
  Invalidate();
}

void TKelFocusedObject::SetTabOrder(int32_t v) {
  const TKelInterfaceEngine* engine = InterfaceEngine();
  TKelForm* form = ParentForm();
  // While the loader reads, or without a form or focus list, the value is only stored. The form
  // builds its list from these values afterwards.
  if ((engine != nullptr && engine->State == kReadingState) || form == nullptr ||
      form->FocusList.empty()) {
    tabOrder_ = v;
    return;
  }
  auto& list = form->FocusList;
  // Clamping to the list: with 3 entries, 7 becomes 2 and -4 becomes 0.
  v = std::clamp<int32_t>(v, 0, static_cast<int32_t>(list.size()) - 1);
  if (v == tabOrder_) return;
  const auto place = std::find(list.begin(), list.end(), this);
  if (place == list.end()) {
    // Not in the tab order (a negative TabOrder when the list was built): only stored.
    tabOrder_ = v;
    return;
  }
  // The widget moves to index v and every entry is renumbered. With [A, B, C], B.SetTabOrder(0)
  // gives [B, A, C] with TabOrders 0, 1 and 2.
  list.erase(place);
  list.insert(list.begin() + v, this);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] != nullptr) list[i]->tabOrder_ = static_cast<int32_t>(i);
}

}  // namespace zv
