// TKelInterfaceEngine per frame: drawing the shown forms, ticking them, the redraw
// rectangles and the screen size.
#include "core/kel_exception.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/engine/kel_interface_engine.h"

namespace zv {

namespace {

void DrawBump(IKelGraphic& graphic, const TKelInterfaceObject& widget) {
  graphic.DrawBumpMap(widget.Picture(), widget.CurrentBumpMapPicture, widget.ScreenX, widget.ScreenY);
}

// Forms nest (tab forms inside forms inside tab forms); a file cannot make a cycle of
// parents (CollectChildren refuses one), and this bound keeps a broken one finite anyway.
constexpr int kMaxFormDepth = 32;

// Ticks the form's widgets and, at every depth, those of its visible child forms.
void TickForm(TKelForm& form, uint32_t time, bool top, int depth = 0) {
  if (form.StartTime == 0) form.StartTime = time;
  for (size_t i = 0; i < form.Children.size(); ++i) {
    TKelInterfaceObject* child = form.Children[i];
    child->Tick(time, top);
    auto* childForm = dynamic_cast<TKelForm*>(child);
    if (childForm != nullptr && childForm->Visible() && depth < kMaxFormDepth) TickForm(*childForm, time, top, depth + 1);
  }
}

void AddChanged(const TKelInterfaceObject& widget, TRects& list) {
  const TRect current = widget.CurrentRect();
  list.push_back(current);
  if (widget.OldRect != current) list.push_back(widget.OldRect);
}

// The changed widgets below a form that has not changed as a whole, at every depth: a changed
// child form covers its own children.
void AddChangedChildren(const TKelForm& form, TRects& list, int depth) {
  for (const TKelInterfaceObject* child : form.Children) {
    if (child->Dirty) {
      AddChanged(*child, list);
      continue;
    }
    const auto* childForm = dynamic_cast<const TKelForm*>(child);
    if (childForm != nullptr && depth < kMaxFormDepth) AddChangedChildren(*childForm, list, depth + 1);
  }
}

void AddVisibleChildren(const TKelForm& form, TRects& list, int depth) {
  for (const TKelInterfaceObject* child : form.Children) {
    if (!child->Visible()) continue;
    list.push_back(child->CurrentRect());
    const auto* childForm = dynamic_cast<const TKelForm*>(child);
    if (childForm != nullptr && depth < kMaxFormDepth) AddVisibleChildren(*childForm, list, depth + 1);
  }
}

}  // namespace

void TKelInterfaceEngine::Draw() {
  KelGuard("TKelInterfaceEngine.Draw", [&] {
    if (BumpDirty && Graphic != nullptr) {
      for (TKelForm* form : modalList_) {
        if (!form->Visible()) continue;
        DrawBump(*Graphic, *form);
        for (TKelInterfaceObject* child : form->Children)
          if (child->Visible()) DrawBump(*Graphic, *child);
      }
      BumpDirty = false;
    }
    OpaqueRects.clear();
    for (TKelForm* form : modalList_)
      if (form->Visible() && form->UseOpaqueRect) OpaqueRects.push_back(form->OpaqueRect);
    // By index over the live list: a host hook may show, hide or delete forms while we draw.
    for (size_t i = 0; i < modalList_.size(); ++i) {
      TKelForm* form = modalList_[i];
      if (!form->Visible()) continue;
      const TKelForm* above = i + 1 < modalList_.size() ? modalList_[i + 1] : nullptr;
      if (above != nullptr && above->UseOpaqueRect) {
        // Only what the forms above cover is skipped; a form is never hidden by its own
        // opaque rectangle.
        TRects covering;
        for (size_t j = i + 1; j < modalList_.size(); ++j)
          if (modalList_[j]->Visible() && modalList_[j]->UseOpaqueRect) covering.push_back(modalList_[j]->OpaqueRect);
        form->DrawUncovered(covering);
      } else {
        form->Draw();
      }
      if (Graphic != nullptr) Graphic->PostFormDraw(form->Name());
    }
    for (const auto& object : Objects()) {
      if (auto* widget = dynamic_cast<TKelInterfaceObject*>(object.get())) {
        widget->Dirty = false;
        widget->OldRect = TRect{};
      }
    }
  });
}

void TKelInterfaceEngine::Tick(uint32_t time) {
  KelGuard("TKelInterfaceEngine.Tick", [&] {
    // By index over the live list: an effect's tick may end in a handler that hides forms.
    for (size_t i = 0; i < modalList_.size(); ++i) {
      TKelForm* form = modalList_[i];
      if (!form->Visible()) continue;
      const bool top = i + 1 == modalList_.size();
      TickForm(*form, time, top);
    }
  });
}

void TKelInterfaceEngine::CollectRedrawRects(TRects& list) const {
  for (const TKelForm* form : modalList_) {
    if (form->Dirty) {
      list.push_back(form->OldRect);
      list.push_back(form->CurrentRect());
      continue;
    }
    AddChangedChildren(*form, list, 0);
  }
}

void TKelInterfaceEngine::CollectAllRects(TRects& list) const {
  for (const TKelForm* form : modalList_) {
    list.push_back(form->CurrentRect());
    AddVisibleChildren(*form, list, 0);
  }
}

void TKelInterfaceEngine::UpdateScreenSize() {
  if (Graphic == nullptr) return;
  int32_t width = 0;
  int32_t height = 0;
  Graphic->GetScreenSize(width, height);
  if (width == ScreenWidth && height == ScreenHeight) return;
  ScreenWidth = width;
  ScreenHeight = height;
  RealignForms();
}

void TKelInterfaceEngine::RealignForms() {
  for (const auto& object : Objects())
    if (object->ClassName() == "TKelForm") static_cast<TKelForm*>(object.get())->Realign();
}

}  // namespace zv
