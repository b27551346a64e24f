// TKelEdit: the one-line text input (player names, level titles, file names). It takes typed
// characters while it holds the focus, keeps a caret and a selection that the mouse and the
// shifted arrow keys extend, exchanges text with the clipboard, and refuses what would make
// its text longer than MaxLength characters or wider than MaxWidth pixels. The host reads
// Caption; the edit fires no scripts of its own.
#pragma once

#include <string>

#include "ui/widgets/inputs/kel_text_input.h"

namespace zv {

class TKelFont;

enum class TInputMode : uint8_t { imNormal, imNumbersOnly };
inline constexpr std::string_view kInputModeNames[] = {"imNormal", "imNumbersOnly"};

class TKelEdit : public TKelTextInput {
public:
  ZV_KEL_CLASS_INFO

  // ---- Published -------------------------------------------------------------------------
  void SetFontName(const std::string& name);
  // Filtered by InputMode and ForbiddenChars; the caret goes to the end. Neither MaxLength
  // nor MaxWidth applies.
  void SetCaption(const std::u16string& text);
  std::string PasswordChar;  // UTF-8; shown once per character when not empty
  TInputMode InputMode() const { return inputMode_; }
  void SetInputMode(TInputMode v);
  const std::string& ForbiddenChars() const { return forbiddenChars_; }
  void SetForbiddenChars(const std::string& v);
  int32_t MaxLength = 0;  // at 0 nothing can be typed
  int32_t MaxWidth = 0;

  // ---- State -----------------------------------------------------------------------------
  // 1-based: the caret stands before character CursorIndex (length + 1 at the end). Every
  // operation clamps it and the selection to the text first.
  int32_t CursorIndex = 0;

  void SelectAll() override;
  void DeleteSelection();
  void Copy();
  void Cut();
  void Paste();

  // ---- Overridden ------------------------------------------------------------------------
  void Assign(const TKelObject& source) override;
  void KeyDown(int32_t& key, TShiftState shift) override;
  void KeyPress(char16_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Draw() override;

private:
  std::string CaptionUtf8() const;
  void SetCaptionUtf8(const std::string& text);
  // The caption without the characters InputMode and ForbiddenChars refuse.
  std::u16string Filtered(const std::u16string& text) const;
  // The text as drawn: the caption, or the mask once per character.
  std::u16string Shown() const;
  int32_t ShownWidth(const TKelFont& font, std::u16string_view text) const;
  // Keeps the caret and the selection ends inside 1 .. length + 1 (0 stays "none").
  void ClampCaret();
  // The caret for a click at x: before the character under it, or none.
  int32_t IndexAt(const TKelFont& font, int32_t x) const;
  void TypeChar(char16_t c);

  TInputMode inputMode_ = TInputMode::imNormal;
  std::string forbiddenChars_;
};

}  // namespace zv
