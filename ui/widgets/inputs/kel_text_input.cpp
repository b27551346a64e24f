// TKelTextInput: the font, selection, caret blink and clipboard of the edit and the memo.
#include "ui/widgets/inputs/kel_text_input.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/fonts/kel_font.h"
#include "ui/fonts/kel_font_engine.h"
#include "ui/widgets/picture_list.h"
#include "ui/widgets/inputs/text_input.h"

namespace zv {

const TKelClassInfo& TKelTextInput::ClassInfo() {
  static const TKelClassInfo info = MakeAbstractClassInfo("TKelTextInput", &TKelFocusedObject::ClassInfo(), {});
  return info;
}

// Null when there is no font engine or no font name; otherwise whatever the engine finds under
// fontName_.
TKelFont* TKelTextInput::Font() const {
  TKelFontEngine* fonts = FontEngine();
  return fonts != nullptr && !fontName_.empty() ? fonts->FindFont(fontName_) : nullptr;
}

// Both ends go into 1 .. Length() + 1 unless both are 0 ("none"); if only one is 0 it becomes 1.
// For example, with a length of 5, ends of 0 and 9 become 1 and 6.
void TKelTextInput::ClampSelection() {
  const int32_t end = Length() + 1;
  if (SelStart != 0 || SelEnd != 0) {
    SelStart = std::clamp(SelStart, 1, end);
    SelEnd = std::clamp(SelEnd, 1, end);
  }
}

// The ends are clamped first, so stale ends never reach substr out of range. For example, "hello"
// with ends 4 and 2 gives a = 2 and b = 4, so substr(1, 2) is "el"; ends of 0 and 0 give an empty
// text.
std::u16string TKelTextInput::SelectedText() const {
  const int32_t end = Length() + 1;
  const int32_t a = std::clamp(std::min(SelStart, SelEnd), 1, end);
  const int32_t b = std::clamp(std::max(SelStart, SelEnd), 1, end);
  return caption_.substr(static_cast<size_t>(a - 1), static_cast<size_t>(b - a));
}

void TKelTextInput::PutOnClipboard(const std::u16string& text) const {
  TKelInterfaceEngine* engine = InterfaceEngine();
  if (!text.empty() && engine != nullptr) engine->TextClipboard().SetText(WideToUtf8(text));
}

bool TKelTextInput::ReadClipboard(std::string& utf8) const {
  TKelInterfaceEngine* engine = InterfaceEngine();
  return engine != nullptr && engine->TextClipboard().GetText(utf8);
}

void TKelTextInput::BlinkCursor(uint32_t time) {
  if (focused_ && BlinkCursorPicture(ShownCursorPicture, CursorPicture, time, Pressed)) Invalidate();
}

void TKelTextInput::Tick(uint32_t time, bool inTopForm) {
  if (inTopForm) BlinkCursor(time);
}

// The base class sets the focus first; SelectAll is the subclass's own override.
void TKelTextInput::SetFocused(bool v) {
  TKelFocusedObject::SetFocused(v);
  if (v) {
    SelectAll();
  } else {
    SelStart = SelEnd = 0;
    ShownCursorPicture.clear();
  }
  Invalidate();
}

std::string TKelTextInput::GetPictures() const { return JoinPictureNames({picture_, CursorPicture}); }

// The base press runs first, and the selection collapses to 1 and 1 even for a press outside the
// widget.
bool TKelTextInput::PressPlacesCaret(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TKelFocusedObject::MouseDown(button, shift, x, y);
  SelStart = SelEnd = 1;
  if (!Contains(x, y)) return false;
  Invalidate();
  if (button != TMouseButton::mbLeft) return false;
  // A double click sets DoubleClicked, which makes DragsSelection false until MouseUp clears it.
  if ((shift & kShiftDoubleClick) != 0) {
    DoubleClicked = true;
    SelectAll();
    return false;
  }
  return true;
}

// Clearing Pressed and DoubleClicked ends any drag of the selection.
void TKelTextInput::MouseUp(TMouseButton, TShiftState, int32_t, int32_t) {
  DoubleClicked = false;
  Pressed = false;
}

void TKelTextInput::Assign(const TKelObject& source) {
  TKelFocusedObject::Assign(source);
  const auto* s = dynamic_cast<const TKelTextInput*>(&source);
  if (s == nullptr) return;
  CursorPicture = s->CursorPicture;
  fontName_ = s->fontName_;
  caption_ = s->caption_;
  Alpha = s->Alpha;
  Color = s->Color;
  SelectColor = s->SelectColor;
  TextShiftLeft = s->TextShiftLeft;
  TextShiftTop = s->TextShiftTop;
  ReadOnly = s->ReadOnly;
}

}  // namespace zv
