// TKelMemo: the multi-line text input with word wrapping. Its Caption marks each line break
// with the two characters "%." (a percent sign and a full stop), which the caret steps over
// at once and Backspace and Delete remove together. The text is wrapped to the memo's width;
// an edit wraps again only the lines it can change. The lines that fit its height are shown,
// scrolled so that the caret stays in view.
#pragma once

#include <string>
#include <vector>

#include "ui/widgets/kel_text_input.h"

namespace zv {

class TKelFont;

// One laid-out line: Length characters of Caption from Start (0-based). An empty line is an
// empty paragraph.
struct TMemoString {
  int32_t Start = 0;
  int32_t Length = 0;
};

// The line break of a memo's text.
inline constexpr std::u16string_view kMemoBreak = u"%.";

class TKelMemo : public TKelTextInput {
public:
  ZV_KEL_CLASS_INFO

  // ---- Published -------------------------------------------------------------------------
  int32_t CursorPosition() const { return cursorPosition_; }  // characters before the caret
  void SetFontName(const std::string& name);
  // Stored without filtering and laid out; the caret stays where it was, inside the text.
  void SetCaption(const std::u16string& text);
  int32_t MaxCharsCount = 0;  // 0: no limit
  int32_t MaxLinesCount = 0;  // 0: no limit

  // ---- State -----------------------------------------------------------------------------
  std::vector<TMemoString> Lines;
  int32_t CursorRow = 0;
  int32_t CursorColumn = 0;
  int32_t CursorX = 0;  // pixels from the text's origin
  int32_t CursorY = 0;  // CursorRow x font height
  int32_t TopLine = 0;  // the first line shown

  std::u16string_view LineText(size_t row) const;
  // Lines that fit the memo's height (at least one).
  int32_t RowsInView() const;

  // Wraps the whole text.
  void LayoutLines();
  // The caret's line, column and place from CursorPosition; a position that two lines share
  // stays on the caret's line when it is one of them.
  void SyncCursor();
  void SelectAll() override;
  void DeleteSelection();
  void Copy();
  void Cut();
  void Paste();
  // Puts the caret at the boundary nearest to a point of the text (pixels from its origin).
  void PlaceCursorAt(int32_t x, int32_t y);

  // ---- Overridden ------------------------------------------------------------------------
  void Assign(const TKelObject& source) override;
  void SetWidth(int32_t v) override;
  void KeyDown(int32_t& key, TShiftState shift) override;
  void KeyPress(char16_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Draw() override;

private:
  bool BreakAt(int32_t position) const;
  // A font, a text and a size to wrap in.
  bool CanWrap() const;
  // After caption_[position, position + removed) was replaced by inserted characters: wraps
  // again only the lines the edit can change and shifts the lines after them, so that a
  // keystroke costs a few lines, not the text.
  void RewrapEdit(int32_t position, int32_t removed, int32_t inserted);
  bool IsEmptyLine(size_t row) const { return Lines[row].Length == 0; }
  // Moves the caret to a column of a line.
  void SetCursor(int32_t row, int32_t column);
  void ScrollToCursor();
  void MoveCursor(int32_t key, TShiftState shift);
  void DeleteAt(int32_t position);
  // Inserts text at the caret; false (and nothing changed) when the lines would be too many.
  bool InsertAtCursor(std::u16string_view text);

  int32_t cursorPosition_ = 0;
};

}  // namespace zv
