// TKelInterfaceEngine modal list: showing, hiding and changing the top-level forms.
#include <algorithm>

#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/engine/kel_interface_engine.h"

namespace zv {

namespace {

// Linear scan by name: true at the first form whose Name matches, false for an empty list.
bool Shown(const std::vector<TKelForm*>& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const TKelForm* f) { return f->Name() == name; });
}

}  // namespace

// The back of modalList_ is the form drawn last and the one that gets input; null when no form is
// shown.
TKelForm* TKelInterfaceEngine::TopModal() const {
  return modalList_.empty() ? nullptr : modalList_.back();
}

bool TKelInterfaceEngine::IsInModalList(const std::string& name) {
  if (Shown(modalList_, name)) return true;
  KelLog().LogAndShow("Exception error in [TKelInterfaceEngine.HideModal] [Name:" + name +
                      "] not present in ModalList!");
  return false;
}

// Showing a name that is already in the list does nothing, so ShowModal never puts a form in
// twice.
void TKelInterfaceEngine::ShowModal(const std::string& name) {
  KelGuard("TKelInterfaceEngine.ShowModal", [&] {
    if (Shown(modalList_, name)) return;
    // Only a form can be shown; a name that no form bears does nothing.
    auto* form = GetObjectAs<TKelForm>(name);
    if (form == nullptr) return;
    // The form goes on top before it becomes visible, and BumpDirty asks for the bump layer to be
    // rebuilt before the next draw.
    modalList_.push_back(form);
    form->Invalidate();
    BumpDirty = true;
    form->SetVisible(true);
  });
}

void TKelInterfaceEngine::HideModal(const std::string& name) {
  KelGuard("TKelInterfaceEngine.HideModal", [&] {
    if (modalList_.empty() || !IsInModalList(name)) return;
    // Pops and hides every form above the named one. With the list [A, B, C], HideModal("A") hides
    // C, then B, then A, and leaves the list empty. IsInModalList has confirmed the name, so the
    // loop stops at it.
    while (modalList_.back()->Name() != name) {
      TKelForm* top = modalList_.back();
      modalList_.pop_back();
      top->SetVisible(false);
    }
    TKelForm* named = modalList_.back();
    // The rectangle is read before the form leaves the list, so the form below it gets the area
    // the hidden form covered.
    const TRect area = named->CurrentRect();
    modalList_.pop_back();
    named->SetVisible(false);
    if (!modalList_.empty()) {
      // The uncovered area is redrawn with the form below.
      TKelForm* below = modalList_.back();
      below->OldRect = area;
      below->Dirty = true;
    }
    BumpDirty = true;
  });
}

void TKelInterfaceEngine::HideTopModal() {
  if (!modalList_.empty()) HideModal(modalList_.back()->Name());
}

void TKelInterfaceEngine::HideModalList() {
  // The bottom form is hidden last, after every form above it, so the whole list empties.
  if (!modalList_.empty()) HideModal(modalList_.front()->Name());
}

void TKelInterfaceEngine::ChangeModal(const std::string& hide, const std::string& show) {
  KelGuard("TKelInterfaceEngine.ChangeModal", [&] {
    if (!IsInModalList(hide)) return;
    while (!modalList_.empty() && modalList_.back()->Name() != hide) HideTopModal();
    HideTopModal();
    ShowModal(show);
    // If show was already lower in the list, ShowModal returns early and that form is now on top,
    // so it is invalidated here so that it is redrawn.
    if (TKelForm* top = TopModal()) top->Invalidate();
    BumpDirty = true;
  });
}

void TKelInterfaceEngine::ChangeTopModal(const std::string& show) {
  if (!modalList_.empty()) ChangeModal(modalList_.back()->Name(), show);
}

}  // namespace zv
