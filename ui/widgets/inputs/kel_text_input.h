// TKelTextInput: what the edit and the memo share. Both hold 16-bit text drawn with a bitmap
// font, a caret picture that blinks while they have the focus, a selection between two
// 1-based ends (the characters from the smaller up to before the larger; equal ends mean
// none, 0 and 0 after losing the focus), and the clipboard.
#pragma once

#include <string>

#include "ui/engine/kel_focused_object.h"

namespace zv {

class TKelFont;

class TKelTextInput : public TKelFocusedObject {
public:
  ZV_KEL_CLASS_INFO

  // ---- Published by both ---------------------------------------------------------------
  std::string CursorPicture;
  const std::string& FontName() const { return fontName_; }
  const std::u16string& Caption() const { return caption_; }
  uint8_t Alpha = 255;
  int32_t Color = 0;
  int32_t SelectColor = 0;
  int32_t SelectBackColor = 0;
  int32_t TextShiftLeft = 0;
  int32_t TextShiftTop = 0;
  bool ReadOnly = false;

  // ---- State -----------------------------------------------------------------------------
  int32_t SelStart = 0;
  int32_t SelEnd = 0;
  std::string ShownCursorPicture;  // CursorPicture or empty: the blink
  bool DoubleClicked = false;

  TKelFont* Font() const;
  int32_t Length() const { return static_cast<int32_t>(caption_.size()); }
  bool HasSelection() const { return SelStart != SelEnd; }
  std::u16string SelectedText() const;
  virtual void SelectAll() = 0;
  // Shows or hides the caret by the time; invalidates only when that changes.
  void BlinkCursor(uint32_t time);

  // Gaining the focus selects the whole text, so that typing replaces it; losing it drops the
  // selection and the caret.
  void SetFocused(bool v) override;
  std::string GetPictures() const override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void Tick(uint32_t time, bool inTopForm) override;
  // The look and text both copy.
  void Assign(const TKelObject& source) override;

protected:
  // A press as the edit and the memo both begin it: the focus, no selection, and a double
  // click inside selecting the whole text. True for a single left click inside, which places
  // the caret; a press inside redraws the widget.
  bool PressPlacesCaret(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  // A move drags the selection while the left button is held since a single press inside.
  bool DragsSelection(TShiftState shift) const {
    return focused_ && Pressed && (shift & kShiftLeftButton) != 0 && !DoubleClicked;
  }
  // Keeps both selection ends inside 1 .. length + 1 (0 and 0 stay "none").
  void ClampSelection();
  // Puts UTF-8 text on the engine's clipboard; nothing for an empty text.
  void PutOnClipboard(const std::u16string& text) const;
  // The clipboard's text; false when it holds none.
  bool ReadClipboard(std::string& utf8) const;

  std::string fontName_;
  std::u16string caption_;
};

}  // namespace zv
