// TKelInterfaceEngine: creation and clearing, deleting widgets, keeping references valid
// when widgets go away, routing input to the top form, and the engine's lists and texts.
#include "ui/engine/kel_interface_engine.h"

#include <algorithm>

#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/labels/kel_label.h"
#include "ui/engine/ui_classes.h"

namespace zv {

TKelInterfaceEngine::TKelInterfaceEngine() { RegisterInterfaceClasses(); }

TKelInterfaceEngine::~TKelInterfaceEngine() {
  try {
    // The call is qualified, so this class's Clear runs, with its own cleanup before the base
    // clear.
    TKelInterfaceEngine::Clear();
  } catch (...) {
    // Logged by Clear; a destructor must not throw.
  }
}

void TKelInterfaceEngine::Clear() {
  KelGuard("TKelInterfaceEngine.Clear", [&] {
    // The modal list and script state are emptied before the base class destroys the widgets, so
    // the destroyed forms' FormGone calls find nothing left to erase.
    modalList_.clear();
    Scripts.ClearTags();
    ModProps.ClearTags();
    scriptSender_.clear();
    TKelEngine::Clear();
  });
}

// ---- References to widgets that go away -------------------------------------------------------

void TKelInterfaceEngine::WidgetGone(const TKelInterfaceObject* widget) {
  // Every form is told, not only the parent, because any form may hold a reference in its children
  // or drag records.
  for (const auto& object : Objects())
    if (auto* form = dynamic_cast<TKelForm*>(object.get())) form->ForgetWidget(widget);
}

void TKelInterfaceEngine::FocusableGone(const TKelFocusedObject* widget) {
  for (const auto& object : Objects())
    if (auto* form = dynamic_cast<TKelForm*>(object.get())) form->ForgetFocusable(widget);
}

// std::erase removes every entry equal to the form, so nothing left in the list points to it.
void TKelInterfaceEngine::FormGone(const TKelForm* form) { std::erase(modalList_, form); }

// ---- Deleting -----------------------------------------------------------------------------------

namespace {

// Linear search over the engine's objects; returns -1 when the object is no longer owned.
int IndexOfObject(const TKelEngine& engine, const TKelObject* object) {
  const auto& objects = engine.Objects();
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].get() == object) return static_cast<int>(i);
  return -1;
}

}  // namespace

void TKelInterfaceEngine::DeleteWithChildren(TKelInterfaceObject* widget, int depth) {
  // A form deletes its children before itself, recursing into nested forms. Below depth 64 a form
  // is removed directly and its children are not deleted with it.
  if (auto* form = dynamic_cast<TKelForm*>(widget); form != nullptr && depth < 64) {
    // A copy: each deletion takes the child out of Children.
    const std::vector<TKelInterfaceObject*> children = form->Children;
    for (TKelInterfaceObject* child : children) {
      // The index check skips a child that has already been removed by an earlier deletion in this
      // loop.
      if (IndexOfObject(*this, child) < 0) continue;
      DeleteWithChildren(child, depth + 1);
    }
  }
  RemoveObjectAt(IndexOfObject(*this, widget));
}

void TKelInterfaceEngine::DoDeleteObject(const std::string& name) {
  const int index = GetObjectIndexByName(name);
  // An object that is not a widget, for example one of another kind stored in the engine, is
  // removed with no extra steps.
  auto* widget = dynamic_cast<TKelInterfaceObject*>(Object(index));
  if (widget == nullptr) {
    RemoveObjectAt(index);
    return;
  }
  if (widget->Parent() == nullptr) {
    // A top-level form: its children first; the form leaves ModalList as it goes.
    DeleteWithChildren(widget, 0);
    return;
  }
  TKelForm* form = widget->ParentForm();
  // The source labels' names are read before the label is destroyed, because its Sources pointers
  // cannot be read afterwards.
  std::vector<std::string> sourceNames;
  if (const auto* label = dynamic_cast<const TKelLabel*>(widget))
    for (const TKelLabel* source : label->Sources) sourceNames.push_back(source->Name());
  RemoveObjectAt(index);
  // The parent form rebuilds its Children after the removal, so it holds no pointer to the deleted
  // widget.
  if (form != nullptr) form->CollectChildren();
  // Each source label sets its own SourcesList text again, so it resolves the names against the
  // objects that remain.
  for (const std::string& sourceName : sourceNames)
    if (auto* source = GetObjectAs<TKelLabel>(sourceName)) source->SetSourcesList(source->SourcesList());
}

// ---- Input --------------------------------------------------------------------------------------

template <class Fn>
void TKelInterfaceEngine::RouteToTop(const char* where, Fn&& fn) {
  KelGuard(where, [&] {
    // With no form shown, the input is dropped and no scripts run.
    if (modalList_.empty()) return;
    // The scripts that the top form's handler queued run straight after it, inside the same guard.
    fn(*modalList_.back());
    RunScripts();
  });
}

void TKelInterfaceEngine::KeyDown(int32_t& key, TShiftState shift) {
  // The key is passed by reference, so the top form can change it for the caller.
  RouteToTop("TKelInterfaceEngine.KeyDown", [&](TKelForm& top) { top.KeyDown(key, shift); });
}

void TKelInterfaceEngine::KeyPress(char16_t& key) {
  RouteToTop("TKelInterfaceEngine.KeyPress", [&](TKelForm& top) { top.KeyPress(key); });
}

void TKelInterfaceEngine::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  RouteToTop("TKelInterfaceEngine.MouseDown",
             [&](TKelForm& top) { top.MouseDown(button, shift, x, y); });
}

void TKelInterfaceEngine::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  RouteToTop("TKelInterfaceEngine.MouseMove", [&](TKelForm& top) { top.MouseMove(shift, x, y); });
}

void TKelInterfaceEngine::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  RouteToTop("TKelInterfaceEngine.MouseUp",
             [&](TKelForm& top) { top.MouseUp(button, shift, x, y); });
}

// handled is an out flag that the top form may set.
void TKelInterfaceEngine::MouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mouse,
                                     bool& handled) {
  RouteToTop("TKelInterfaceEngine.MouseWheel",
             [&](TKelForm& top) { top.MouseWheel(shift, wheelDelta, mouse, handled); });
}

// ---- Lists and texts ----------------------------------------------------------------------------

std::string TKelInterfaceEngine::GetPictureList() const {
  std::vector<std::string> seen;
  std::string list;
  for (const auto& object : Objects()) {
    const auto* form = dynamic_cast<const TKelForm*>(object.get());
    if (form == nullptr) continue;
    const std::string pictures = form->GetPictures();
    size_t start = 0;
    // Splits on CR LF. "a\r\nb" has size 4: the first pass finds "a" and start becomes 3, the
    // second takes "b" up to the end and start becomes 6, which ends the loop. An empty string or
    // a trailing CR LF gives an empty name, which is skipped.
    while (start <= pictures.size()) {
      size_t end = pictures.find("\r\n", start);
      if (end == std::string::npos) end = pictures.size();
      std::string name = pictures.substr(start, end - start);
      start = end + 2;
      // seen keeps the first-seen order. Forms giving "a\r\nb" and "b\r\nc" produce "a\r\nb\r\nc".
      if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
      if (!list.empty()) list += "\r\n";
      list += name;
      seen.push_back(std::move(name));
    }
  }
  return list;
}

std::string TKelInterfaceEngine::GetInfo() const {
  // Lines are joined by CR LF and indented with two tabs; only versionLine_ comes from the
  // engine's state.
  return "KelInterfaceInfo:\r\n\t\t" + versionLine_ +
         "\r\n\t\tKelInterfaceEngine: V4.00 (25.05.06)"
         "\r\n\t\tKelInterfaceClasses: V4.00 (25.05.06)";
}

std::optional<TMemoryStream> TKelInterfaceEngine::GetStreamFromFolder(const std::string& name) {
  // KelGuard returns the lambda's result, so a failure inside it leads to the guard's handling
  // rather than a stream.
  return KelGuard("TKelInterfaceEngine.GetStreamFromFolder", [&]() -> std::optional<TMemoryStream> {
    if (InterfaceFolder == nullptr) {
      KelLog().Log("Exception error in KelInterfaceEngine. Variable InterfaceFolder not assignment!");
      return std::nullopt;
    }
    TMemoryStream stream;
    if (!InterfaceFolder->ReadEntry(name, stream)) return std::nullopt;
    // The stream is rewound so that its reader starts at the first byte.
    stream.SetPosition(0);
    return stream;
  });
}

}  // namespace zv
