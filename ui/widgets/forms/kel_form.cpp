// TKelForm: children, focus order, input dispatch, head-line dragging and drawing.
#include "ui/widgets/forms/kel_form.h"

#include <algorithm>

#include "core/kel_exception.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/drawing/ui_math.h"
#include "ui/fonts/ui_text.h"

namespace zv {

namespace {

bool Inside(const TRect& a, const TRect& r) {
  // Edges are inclusive, so a rectangle equal to r counts as inside.
  return a.Left >= r.Left && a.Top >= r.Top && a.Right <= r.Right && a.Bottom <= r.Bottom;
}

bool Covered(const TRect& a, const TRects& rects) {
  // A single rectangle must hold all of a; two rectangles that cover it only together do not
  // count.
  return std::any_of(rects.begin(), rects.end(), [&](const TRect& r) { return Inside(a, r); });
}

// Splits CR LF separated text into lines.
void AddLines(std::string_view text, std::vector<std::string>& lines) {
  size_t start = 0;
  // start moves two past each separator, so the loop ends once it passes the end. Empty lines are
  // skipped, so "a\r\n\r\nb\r\n" gives "a" and "b".
  while (start <= text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
}

}  // namespace

// Fields are filled in the order Left, Top, Right, Bottom, each ended by ';'. Text after the last
// ';' is ignored and missing fields keep their old values, so "1;2;3" sets only Left 1 and Top 2.
void ParseRectText(std::string_view text, TRect& rect) {
  int32_t* fields[4] = {&rect.Left, &rect.Top, &rect.Right, &rect.Bottom};
  size_t next = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size() && next < 4; ++i) {
    if (text[i] != ';') continue;
    const std::string_view number = text.substr(start, i - start);
    const auto value = StrictDecimal(number);
    // An empty or non-numeric field throws, and the fields before it stay written. Blanks before a
    // number are allowed, but not after it.
    if (!value) throw TPropertyError("\"" + std::string(number) + "\" is not an integer");
    *fields[next++] = *value;
    start = i + 1;
  }
}

// Every field, the last included, ends with ';', so ParseRectText reads all four back.
std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + ";" + std::to_string(r.Top) + ";" + std::to_string(r.Right) +
         ";" + std::to_string(r.Bottom) + ";";
}

const TKelClassInfo& TKelForm::ClassInfo() {
  using T = TKelForm;
  // HeadLine and OpaqueRect are rectangles published as text through their setters.
  static const TKelClassInfo info = MakeClassInfo<TKelForm>(
      "TKelForm", &TKelInterfaceObject::ClassInfo(),
      {
          Prop::Str("HeadLine", &T::HeadLineText, &T::SetHeadLineText),
          Prop::Str("OpaqueRect", &T::OpaqueRectText, &T::SetOpaqueRectText),
          Prop::Bool("UseOpaqueRect", &T::UseOpaqueRect),
          Prop::Str("DefaultButton", &T::DefaultButton),
          Prop::Str("CancelButton", &T::CancelButton),
      });
  return info;
}

// ---- Children and focus -----------------------------------------------------------------------

bool TKelForm::IsAncestorOrSelf(const TKelObject* object) const {
  const TKelObject* up = this;
  // Parent chains are short; the bound only matters for a cycle of parents in a broken file.
  for (int depth = 0; up != nullptr && depth < 1000; ++depth, up = up->Parent())
    if (up == object) return true;
  return false;
}

void TKelForm::CollectChildren() {
  // The list is rebuilt from the engine's object list, so children keep the engine's order, which
  // is the order they are drawn in and get input.
  Children.clear();
  const TKelEngine* engine = Engine();
  if (engine == nullptr) return;
  for (const auto& object : engine->Objects()) {
    auto* widget = dynamic_cast<TKelInterfaceObject*>(object.get());
    // A child is recognised only by its ParentName matching this form's name.
    if (widget == nullptr || widget->ParentName != Name()) continue;
    // A form among its own ancestors would make drawing and realigning endless.
    if (IsAncestorOrSelf(widget)) continue;
    Children.push_back(widget);
  }
}

void TKelForm::BuildFocusList() {
  FocusList.clear();
  // Each entry goes to the place its TabOrder gives. A later child with the same TabOrder replaces
  // the earlier one, and unused places stay null.
  for (TKelInterfaceObject* child : Children) {
    auto* focusable = dynamic_cast<TKelFocusedObject*>(child);
    // A negative TabOrder keeps the widget out of the tab order.
    if (focusable == nullptr || focusable->TabOrder() < 0) continue;
    const size_t place = static_cast<size_t>(focusable->TabOrder());
    // Tab orders come from files; a huge one must not allocate a huge list.
    if (place >= Children.size() + 64) continue;
    if (FocusList.size() < place + 1) FocusList.resize(place + 1, nullptr);
    FocusList[place] = focusable;
  }
}

namespace {

// Index of the first focused entry, or 0 when none is focused.
size_t FocusedIndex(const std::vector<TKelFocusedObject*>& list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] != nullptr && list[i]->Focused()) return i;
  // With nothing focused, the search starts at place 0, so the first Tab goes to the next filled
  // place after 0.
  return 0;
}

// Moves the focus one step (+1 or -1) around the list, skipping empty places.
void MoveFocus(std::vector<TKelFocusedObject*>& list, int step) {
  if (list.empty()) return;
  const size_t n = list.size();
  const size_t i = FocusedIndex(list);
  size_t next = i;
  // The loop stops at the next filled place, or back at i after a full turn.
  do {
    next = step > 0 ? (next + 1) % n : (next + n - 1) % n;
  } while (list[next] == nullptr && next != i);
  // A list with one filled place, or none, leaves the focus as it is.
  if (next == i || list[next] == nullptr) return;
  // The new entry is focused before the old one is unfocused.
  list[next]->SetFocused(true);
  if (list[i] != nullptr) list[i]->SetFocused(false);
}

}  // namespace

void TKelForm::FocusNext() { MoveFocus(FocusList, 1); }
void TKelForm::FocusPrevious() { MoveFocus(FocusList, -1); }

TKelForm::~TKelForm() {
  // The engine is told of the form's removal from its destructor.
  if (TKelInterfaceEngine* engine = InterfaceEngine()) engine->FormGone(this);
}

void TKelForm::ForgetWidget(const TKelInterfaceObject* widget) {
  std::erase(Children, widget);
  // Drag records are dropped along with the widget, so a later drag never writes to it. FocusList
  // is left to ForgetFocusable.
  std::erase_if(dragRecords_, [&](const TDragRecord& r) { return r.Widget == widget; });
}

void TKelForm::ForgetFocusable(const TKelFocusedObject* widget) {
  // The place stays empty, so that the other entries keep their tab order.
  for (auto& entry : FocusList)
    if (entry == widget) entry = nullptr;
}

// ---- Overridden operations ------------------------------------------------------------------

void TKelForm::SetName(const std::string& name) {
  TKelInterfaceObject::SetName(name);
  // Children find their form by ParentName, so they must follow a rename or CollectChildren loses
  // them.
  for (TKelInterfaceObject* child : Children) child->ParentName = Name();
}

namespace {

// A button that had the mouse when its form was hidden never hears that the mouse left: it
// would come back lit wherever the mouse is. Hiding or showing a form forgets the mouse in
// everything it holds; the next move over it lights what is under the mouse.
void ForgetMouse(TKelForm& form) {
  // The walk goes down through nested forms, so every level is unlit.
  for (TKelInterfaceObject* child : form.Children) {
    if (child->MouseOver) {
      child->MouseOver = false;
      child->Invalidate();
    }
    if (auto* inner = dynamic_cast<TKelForm*>(child)) ForgetMouse(*inner);
  }
}

}  // namespace

void TKelForm::SetVisible(bool v) {
  // The mouse is forgotten only on a real change of visibility.
  if (v != Visible()) ForgetMouse(*this);
  TKelInterfaceObject::SetVisible(v);
  if (v) return;
  // Hiding resets StartTime and stops each direct child whose class is exactly TKelEffect; effects
  // inside nested forms are not stopped here.
  StartTime = 0;
  for (TKelInterfaceObject* child : Children)
    if (child->ClassName() == "TKelEffect") child->StopEffect();
}

std::string TKelForm::GetPictures() const {
  std::vector<std::string> lines;
  // The children's lists are split into lines so that duplicates can be dropped one picture at a
  // time.
  for (const TKelInterfaceObject* child : Children) AddLines(child->GetPictures(), lines);
  std::string text = Picture();
  std::vector<std::string> seen;
  for (auto& line : lines) {
    // A picture named by several children appears once, in first-seen order. The form's own
    // picture is not in seen, so a child repeating it adds it again.
    if (std::find(seen.begin(), seen.end(), line) != seen.end()) continue;
    seen.push_back(line);
    // There is no separator before the first line when the form has no picture.
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

void TKelForm::UpdatePosition() {
  TKelInterfaceObject::UpdatePosition();
  // Children are placed from the form's position, so each one realigns after the form moves.
  for (TKelInterfaceObject* child : Children) child->Realign();
}

// ---- Keyboard -----------------------------------------------------------------------------------

bool TKelForm::PressButton(const std::string& names) {
  TKelInterfaceEngine* engine = InterfaceEngine();
  if (engine == nullptr) return false;
  size_t start = 0;
  // Names are separated by ';', and the first one naming a shown button of this form is pressed.
  // For example, "Ok;Ok2" falls back to Ok2 when Ok is hidden or belongs elsewhere.
  while (start < names.size()) {
    size_t end = names.find(';', start);
    if (end == std::string::npos) end = names.size();
    auto* button = engine->GetObjectAs<TKelInterfaceObject>(names.substr(start, end - start));
    start = end + 1;
    if (button == nullptr) continue;
    // A button of this form (or of a frame inside it) that shows, with every frame up to here.
    bool shown = true, inside = false;
    const TKelObject* up = button;
    // The walk goes up from the button to this form. The form's own visibility is not checked,
    // only that of every object below it.
    for (int depth = 0; up != nullptr && depth < 1000 && !inside; ++depth, up = up->Parent()) {
      inside = up == this;
      if (const auto* w = dynamic_cast<const TKelInterfaceObject*>(up); w != nullptr && !inside)
        shown = shown && w->Visible();
    }
    if (!inside || !shown) continue;
    // Pressing queues the button's mouse-up script with its mouse-down sound.
    button->QueueScript(button->SoundMouseDown, button->OnMouseUp);
    return true;
  }
  return false;
}

void TKelForm::KeyDown(int32_t& key, TShiftState shift) {
  if (key == kKeyReturn && (shift & kShiftAlt) == 0 && !DefaultButton.empty()) {
    PressButton(DefaultButton);
    // Return is consumed whenever DefaultButton is set, even when no named button could be
    // pressed; Escape below is consumed only when a cancel button was pressed.
    key = 0;
    return;
  }
  if (key == kKeyEscape && PressButton(CancelButton)) {
    key = 0;
    return;
  }
  if (key == kKeyTab) {
    // Tab moves the focus but leaves key set.
    if (shift & kShiftKey)
      FocusPrevious();
    else
      FocusNext();
    return;
  }
  // The first focused child gets the key and the search stops there; nested forms met before it
  // also receive the key.
  for (size_t i = 0; i < Children.size(); ++i) {
    TKelInterfaceObject* child = Children[i];
    if (auto* focusable = dynamic_cast<TKelFocusedObject*>(child)) {
      if (focusable->Focused()) {
        focusable->KeyDown(key, shift);
        return;
      }
    } else if (dynamic_cast<TKelForm*>(child) != nullptr) {
      child->KeyDown(key, shift);
    }
  }
}

void TKelForm::KeyPress(char16_t& key) {
  // Every child, shown or hidden, gets the character here and the key release below.
  for (size_t i = 0; i < Children.size(); ++i) Children[i]->KeyPress(key);
}

void TKelForm::KeyUp(int32_t& key, TShiftState shift) {
  for (size_t i = 0; i < Children.size(); ++i) Children[i]->KeyUp(key, shift);
}

// ---- Mouse and dragging -------------------------------------------------------------------------

void TKelForm::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // The comparisons are strict, so the head line's border itself does not start a drag.
  if (button == TMouseButton::mbLeft && int64_t{ScreenX} + HeadLine.Left < x &&
      x < int64_t{ScreenX} + HeadLine.Right && int64_t{ScreenY} + HeadLine.Top < y &&
      y < int64_t{ScreenY} + HeadLine.Bottom) {
    Dragging = true;
    dragStartX_ = x;
    dragStartY_ = y;
    dragStartLeft_ = Left();
    dragStartTop_ = Top();
    // Start positions are recorded for the children and, one level down, for nested forms'
    // children, so each move applies one offset from the start.
    dragRecords_.clear();
    for (TKelInterfaceObject* child : Children) {
      dragRecords_.push_back({child, child->ScreenX, child->ScreenY});
      if (auto* childForm = dynamic_cast<TKelForm*>(child))
        for (TKelInterfaceObject* grandchild : childForm->Children)
          dragRecords_.push_back({grandchild, grandchild->ScreenX, grandchild->ScreenY});
    }
  }
  // The press still reaches the children when a drag starts.
  for (size_t i = 0; i < Children.size(); ++i)
    if (Children[i]->Visible()) Children[i]->MouseDown(button, shift, x, y);
}

void TKelForm::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (Dragging && (shift & kShiftLeftButton)) {
    TKelInterfaceEngine* engine = InterfaceEngine();
    // Without an engine, the screen is taken as 800 by 600.
    const int32_t sw = engine != nullptr ? engine->ScreenWidth : 800;
    const int32_t sh = engine != nullptr ? engine->ScreenHeight : 600;
    // A pointer off the screen leaves everything where it was until it comes back.
    if (x < 0 || x > sw || y < 0 || y > sh) return;
    // Offsets are measured from the drag start, not the last move. A start at x 100 with Left 50
    // and the pointer at 130 gives Left 80.
    const int64_t dx = int64_t{x} - dragStartX_;
    const int64_t dy = int64_t{y} - dragStartY_;
    SetPosition(Clamp32(dragStartLeft_ + dx), Clamp32(dragStartTop_ + dy));
    for (const TDragRecord& r : dragRecords_) {
      r.Widget->ScreenX = Clamp32(r.ScreenX + dx);
      r.Widget->ScreenY = Clamp32(r.ScreenY + dy);
    }
    if (engine != nullptr) engine->BumpDirty = true;
    // Moves during a drag are not passed to the children.
    return;
  }
  for (size_t i = 0; i < Children.size(); ++i)
    if (Children[i]->Visible()) Children[i]->MouseMove(shift, x, y);
}

void TKelForm::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // Any release ends a drag, whatever the button.
  Dragging = false;
  for (size_t i = 0; i < Children.size(); ++i)
    if (Children[i]->Visible()) Children[i]->MouseUp(button, shift, x, y);
}

void TKelForm::MouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mouse, bool& handled) {
  // All visible children share one handled flag, and each is called whatever an earlier one set.
  for (size_t i = 0; i < Children.size(); ++i)
    if (Children[i]->Visible()) Children[i]->MouseWheel(shift, wheelDelta, mouse, handled);
}

// ---- Drawing ------------------------------------------------------------------------------------

void TKelForm::Draw() {
  // Children are drawn after the form in Children order, later ones on top; a nested form draws
  // its own children.
  TKelInterfaceObject::Draw();
  for (TKelInterfaceObject* child : Children)
    if (child->Visible()) child->Draw();
}

void TKelForm::DrawUncovered(const TRects& opaque) {
  // The form or a child whose rectangle lies wholly in one opaque rectangle is skipped, as are
  // hidden children. Nested forms are drawn with Draw, not DrawUncovered.
  if (!Covered(ScreenRect(), opaque)) TKelInterfaceObject::Draw();
  for (TKelInterfaceObject* child : Children)
    if (child->Visible() && !Covered(child->ScreenRect(), opaque)) child->Draw();
}

// ---- Cloning ------------------------------------------------------------------------------------

void TKelForm::Assign(const TKelObject& source) {
  KelGuard("TKelForm.Assign", [&] {
    TKelInterfaceObject::Assign(source);
    const auto* s = dynamic_cast<const TKelForm*>(&source);
    // Assigning a form to itself would clear its children and then copy the empty list, so it
    // stops after the base copy.
    if (s == nullptr || s == this) return;
    Children.clear();
    dragRecords_.clear();
    TKelEngine* engine = Engine();
    if (engine == nullptr) return;
    // A copy: cloning a form into one of its own children adds to the source's children.
    const std::vector<TKelInterfaceObject*> sourceChildren = s->Children;
    for (const TKelInterfaceObject* child : sourceChildren) {
      // Each clone is named form name plus child name and parented to this form: cloning child
      // "Ok" into "Copy" creates "CopyOk".
      const int index = engine->AddObject(Name() + child->Name(), Name(), child->ClassName());
      auto* clone = dynamic_cast<TKelInterfaceObject*>(engine->Object(index));
      if (clone == nullptr) continue;
      // A nested form's Assign clones its own children in turn.
      clone->Assign(*child);
      Children.push_back(clone);
    }
    // Parents are resolved once, after all the clones exist.
    engine->SetParents();
  });
}

}  // namespace zv
