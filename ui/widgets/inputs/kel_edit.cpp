// TKelEdit: properties, filtering, typing, the editing keys and the clipboard.
#include "ui/widgets/inputs/kel_edit.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/fonts/kel_font.h"
#include "ui/fonts/kel_font_engine.h"
#include "ui/widgets/inputs/text_input.h"

namespace zv {

namespace {

// The control characters typing delivers for Ctrl+A, Ctrl+C, Ctrl+V and Ctrl+X.
constexpr char16_t kCtrlA = 1;
constexpr char16_t kCtrlC = 3;
constexpr char16_t kCtrlV = 22;
constexpr char16_t kCtrlX = 24;

}  // namespace

// Caption, FontName, InputMode and ForbiddenChars are published through their setters, so
// assigning them filters the text or redraws.
const TKelClassInfo& TKelEdit::ClassInfo() {
  using T = TKelEdit;
  static const TKelClassInfo info = MakeClassInfo<TKelEdit>(
      "TKelEdit", &TKelTextInput::ClassInfo(),
      {
          Prop::Str("CursorPicture", &T::CursorPicture),
          Prop::Str("FontName", &T::FontName, &T::SetFontName),
          Prop::Wide("Caption", &T::Caption, &T::SetCaption),
          Prop::Byte("Alpha", &T::Alpha),
          Prop::Int("Color", &T::Color),
          Prop::Str("PasswordChar", &T::PasswordChar),
          Prop::Enum("InputMode", &T::InputMode, &T::SetInputMode, kInputModeNames),
          Prop::Str("ForbiddenChars", &T::ForbiddenChars, &T::SetForbiddenChars),
          Prop::Int("SelectColor", &T::SelectColor),
          Prop::Int("SelectBackColor", &T::SelectBackColor),
          Prop::Int("TextShiftLeft", &T::TextShiftLeft),
          Prop::Int("TextShiftTop", &T::TextShiftTop),
          Prop::Int("MaxLength", &T::MaxLength),
          Prop::Int("MaxWidth", &T::MaxWidth),
          Prop::Bool("ReadOnly", &T::ReadOnly),
      });
  return info;
}

// ---- Text and its filters ---------------------------------------------------------------------

std::u16string TKelEdit::Filtered(const std::u16string& text) const {
  const std::u16string forbidden = Utf8ToWide(forbiddenChars_);
  // With no filter active, the text is returned unchanged.
  if (inputMode_ == TInputMode::imNormal && forbidden.empty()) return text;
  std::u16string kept;
  kept.reserve(text.size());
  for (char16_t c : text) {
    // Numbers-only keeps just the ASCII digits 0 to 9.
    if (inputMode_ == TInputMode::imNumbersOnly && (c < u'0' || c > u'9')) continue;
    if (forbidden.find(c) != std::u16string::npos) continue;
    kept += c;
  }
  return kept;
}

void TKelEdit::SetCaption(const std::u16string& text) {
  caption_ = Filtered(text);
  // After a new caption the caret sits after its last character.
  CursorIndex = Length() + 1;
  ClampCaret();
  Invalidate();
}

void TKelEdit::SetFontName(const std::string& name) {
  fontName_ = name;
  Invalidate();
}

void TKelEdit::SetInputMode(TInputMode v) {
  inputMode_ = v;
  // Switching to numbers-only refilters the current caption. Switching back to normal does not
  // bring back removed characters.
  if (v == TInputMode::imNumbersOnly) SetCaption(caption_);
  Invalidate();
}

void TKelEdit::SetForbiddenChars(const std::string& v) {
  forbiddenChars_ = v;
  // A non-empty list refilters the caption at once. Clearing the list restores nothing.
  if (!v.empty()) SetCaption(caption_);
  Invalidate();
}

std::u16string TKelEdit::Shown() const {
  if (PasswordChar.empty()) return caption_;
  const std::u16string mask = Utf8ToWide(PasswordChar);
  std::u16string shown;
  shown.reserve(mask.size() * caption_.size());
  for (size_t i = 0; i < caption_.size(); ++i) shown += mask;
  return shown;
}

int32_t TKelEdit::ShownWidth(const TKelFont& font, std::u16string_view text) const {
  if (PasswordChar.empty()) return font.TextWidth(text);
  // The masked width is the mask's width times the character count, capped at INT32_MAX so long
  // texts cannot overflow int32_t.
  return static_cast<int32_t>(std::min<int64_t>(
      int64_t{font.TextWidth(Utf8ToWide(PasswordChar))} * static_cast<int64_t>(text.size()), INT32_MAX));
}

void TKelEdit::ClampCaret() {
  const int32_t end = Length() + 1;
  CursorIndex = std::clamp(CursorIndex, 1, end);
  ClampSelection();
}

// ---- Selection ----------------------------------------------------------------------------------

void TKelEdit::SelectAll() {
  // Selects from the first character through the end, with the caret at the end.
  SelStart = 1;
  SelEnd = CursorIndex = Length() + 1;
}

void TKelEdit::DeleteSelection() {
  ClampCaret();
  // The selection can run either way. The text between the smaller and larger end is erased, and
  // caret and both ends collapse to the smaller one. With SelStart 5 and SelEnd 2, three units
  // from offset 1 go and the caret becomes 2.
  if (SelStart < SelEnd) {
    caption_.erase(static_cast<size_t>(SelStart - 1), static_cast<size_t>(SelEnd - SelStart));
    CursorIndex = SelEnd = SelStart;
  } else if (SelEnd < SelStart) {
    caption_.erase(static_cast<size_t>(SelEnd - 1), static_cast<size_t>(SelStart - SelEnd));
    CursorIndex = SelStart = SelEnd;
  }
}

// ---- Clipboard ----------------------------------------------------------------------------------

void TKelEdit::Copy() {
  // Nothing is copied from a masked field, nor when either limit is not positive.
  if (MaxLength <= 0 || MaxWidth <= 0 || !PasswordChar.empty()) return;
  PutOnClipboard(SelectedText());
}

void TKelEdit::Cut() {
  if (MaxLength <= 0 || MaxWidth <= 0) return;
  // The selected text is read before DeleteSelection erases it.
  const std::u16string text = SelectedText();
  DeleteSelection();
  PutOnClipboard(text);
}

void TKelEdit::Paste() {
  ClampCaret();
  // A field that is already full takes nothing.
  if (MaxLength <= 0 || MaxWidth <= 0 || Length() >= MaxLength) return;
  const TKelFont* font = Font();
  std::string clip;
  if (font == nullptr || !ReadClipboard(clip)) return;
  // Room is counted in characters after the caret is clamped. Callers that delete the selection
  // first therefore gain its length.
  const size_t room = static_cast<size_t>(MaxLength - Length());
  std::u16string text = ClipboardLine(clip, room);
  // What typing would refuse does not come in by the clipboard either: a number field stays
  // numbers, and characters the font cannot draw (invalid UTF-8 among them) are left out.
  const std::u16string forbidden = Utf8ToWide(forbiddenChars_);
  std::erase_if(text, [&](char16_t c) {
    return !AdmitsChar(*font, c, inputMode_ == TInputMode::imNumbersOnly, forbidden);
  });
  // Free pixels are MaxWidth minus the current width and the text shift. This can be negative, and
  // then nothing fits.
  const int64_t free = int64_t{MaxWidth} - ShownWidth(*font, caption_) - TextShiftLeft;
  if (ShownWidth(*font, text) > free) {
    // The longest prefix that fits, and then one character less than the room allows.
    size_t n = std::min(text.size(), room > 0 ? room - 1 : 0);
    while (n > 0 && ShownWidth(*font, std::u16string_view(text).substr(0, n)) > free) --n;
    text.resize(n);
  }
  if (text.empty()) return;
  // The text goes in at the caret, and the caret and an empty selection end up after it.
  caption_.insert(static_cast<size_t>(CursorIndex - 1), text);
  CursorIndex += static_cast<int32_t>(text.size());
  SelStart = SelEnd = CursorIndex;
}

// ---- Keys ---------------------------------------------------------------------------------------

void TKelEdit::TypeChar(char16_t c) {
  const TKelFont* font = Font();
  if (font == nullptr) return;
  // A typed character replaces the selection; the selection is gone even when the character is
  // then refused for width.
  DeleteSelection();
  std::u16string next = caption_;
  next.insert(static_cast<size_t>(CursorIndex - 1), 1, c);
  // The character is kept only if the new width stays strictly below MaxWidth minus TextShiftLeft.
  if (int64_t{ShownWidth(*font, next)} < int64_t{MaxWidth} - TextShiftLeft) {
    caption_ = std::move(next);
    ++CursorIndex;
    SelStart = SelEnd = CursorIndex;
  }
}

void TKelEdit::KeyPress(char16_t& key) {
  // Typing needs focus, a writable field and length below MaxLength; with MaxLength 0 the control
  // keys are ignored too.
  if (!focused_ || ReadOnly || Length() >= MaxLength) return;
  ClampCaret();
  const TKelFont* font = Font();
  // Only a printable character the font can draw is typed. Anything else goes to the control-key
  // switch.
  if (key >= 32 && font != nullptr && font->HasChar(key)) {
    // Typed text arrives as characters, not as key messages, so nothing is taken off a queue
    // after an admitted character.
    if (AdmitsChar(*font, key, inputMode_ == TInputMode::imNumbersOnly, Utf8ToWide(forbiddenChars_)))
      TypeChar(key);
  } else {
    switch (key) {
      case kCtrlA: SelectAll(); break;
      case kCtrlC: Copy(); break;
      // Deleting first makes the paste replace the selection, and Paste's room then counts the
      // freed characters.
      case kCtrlV:
        DeleteSelection();
        Paste();
        break;
      case kCtrlX: Cut(); break;
      default: break;
    }
  }
  // Every keypress that passes the guard redraws, even one that changed nothing.
  Invalidate();
}

void TKelEdit::KeyDown(int32_t& key, TShiftState shift) {
  if (!focused_ || ReadOnly) return;
  ClampCaret();
  const bool shifted = (shift & kShiftKey) != 0;
  const int32_t end = Length() + 1;
  switch (key) {
    case kKeyBack:
      // Backspace with no selection removes the character before the caret. With the caret at 3,
      // offset 1 is erased and the caret becomes 2.
      if (!HasSelection() && CursorIndex > 1) {
        caption_.erase(static_cast<size_t>(CursorIndex - 2), 1);
        --CursorIndex;
        // The caret's old place is gone: an empty selection stays at the caret.
        SelStart = SelEnd = CursorIndex;
      }
      // With a selection, DeleteSelection removes it instead. After a single-character erase the
      // selection is empty, so this call changes nothing.
      DeleteSelection();
      break;
    case kKeyDelete:
      // Delete removes the character at the caret, and the caret stays put.
      if (!HasSelection() && CursorIndex < end) {
        caption_.erase(static_cast<size_t>(CursorIndex - 1), 1);
        SelStart = SelEnd = CursorIndex;
      }
      DeleteSelection();
      break;
    case kKeyHome:
      // SelEnd always follows the caret. Without Shift the anchor moves too, so the selection
      // collapses.
      CursorIndex = SelEnd = 1;
      if (!shifted) SelStart = 1;
      break;
    case kKeyEnd:
      CursorIndex = SelEnd = end;
      if (!shifted) SelStart = end;
      break;
    case kKeyLeft:
      // Unshifted, the caret and both ends step left together, collapsing any selection.
      if (!shifted && CursorIndex >= 2) {
        CursorIndex = SelStart = SelEnd = CursorIndex - 1;
      } else if (shifted && CursorIndex > 1) {
        // A shifted step from no selection starts one at the caret.
        if (!HasSelection()) SelStart = CursorIndex;
        CursorIndex = SelEnd = CursorIndex - 1;
      }
      break;
    case kKeyRight:
      // Right mirrors Left, stopping at length + 1.
      if (!shifted && CursorIndex < end) {
        CursorIndex = SelStart = SelEnd = CursorIndex + 1;
      } else if (shifted && CursorIndex < end) {
        if (!HasSelection()) SelStart = CursorIndex;
        CursorIndex = SelEnd = CursorIndex + 1;
      }
      break;
    default:
      // Unhandled keys return without redrawing.
      return;
  }
  Invalidate();
}

// ---- Copying ------------------------------------------------------------------------------------

void TKelEdit::Assign(const TKelObject& source) {
  TKelTextInput::Assign(source);
  const auto* s = dynamic_cast<const TKelEdit*>(&source);
  if (s == nullptr) return;
  // The caret and both limits are copied from the source, then clamped to the text this widget now
  // holds.
  CursorIndex = s->CursorIndex;
  MaxLength = s->MaxLength;
  MaxWidth = s->MaxWidth;
  ClampCaret();
}

}  // namespace zv
