// TKelMemo: the multi-line text input with word wrapping. Its Caption marks each line break
// with the two characters "%." (a percent sign and a full stop), which the caret steps over
// at once and Backspace and Delete remove together. The text is wrapped to the memo's width;
// an edit wraps again only the lines it can change. The lines that fit its height are shown,
// scrolled so that the caret stays in view; the memo keeps what it drew and draws again only
// the lines that changed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/drawing/kept_picture.h"
#include "ui/widgets/inputs/kel_text_input.h"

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
  // Off: each frame draws every line in view on the screen, as the kept picture must show it.
  bool KeepDrawnLines = true;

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
  // What a line of the view showed when the memo last drew it into its kept picture.
  struct TShownLine {
    std::u16string Text;
    int32_t SelFrom = 0;  // the selected characters of Text: [SelFrom, SelTo)
    int32_t SelTo = 0;
    bool operator==(const TShownLine&) const = default;
  };
  // What every line was drawn with: a change draws them all again.
  struct TShownLook {
    const TKelFont* Font = nullptr;
    std::string FontPicture;
    int32_t FontHeight = 0;
    int64_t TextX = 0;  // the text's origin in the kept area
    int64_t TextY = 0;
    uint8_t Alpha = 0;
    int32_t Color = 0;
    int32_t SelectColor = 0;
    int32_t SelectBackColor = 0;
    bool operator==(const TShownLook&) const = default;
  };
  // The caret as drawn (no picture while it is hidden), placed from the text's origin.
  struct TShownCaret {
    std::string Picture;
    std::string BumpMap;
    TBlendingMode Mode = TBlendingMode::bmNormal;
    uint8_t Alpha = 0;
    int64_t X = 0;
    int64_t Y = 0;
    int32_t Height = 0;
    bool operator==(const TShownCaret&) const = default;
  };

  // ---- Drawing (memo_draw.cpp) -----------------------------------------------------------
  size_t RowOfSlot(size_t slot) const;  // the line shown in a row of the view
  // The part of the selection on a line, as indexes into its text; (0, 0) for none.
  std::pair<int32_t, int32_t> SelectionOnLine(size_t row) const;
  TShownLine LineInView(size_t slot) const;
  bool ShowsLine(const TShownLine& shown, size_t slot) const;
  TShownCaret CaretInView(const TKelFont& font) const;
  void DrawShownLine(const TKelFont& font, IKelGraphic& graphic, const TShownLine& line, int64_t x, int64_t y) const;
  void DrawCaret(IKelGraphic& graphic, const TShownCaret& caret, int64_t textX, int64_t textY) const;
  // The screen area the memo's text and caret can cover, cut to the screen.
  TRect KeptArea(const TKelFont& font, IKelGraphic& graphic, int32_t slots) const;
  // Draws into the kept picture the lines and the caret that changed since the last frame.
  void DrawChangedLines(const TKelFont& font, IKelGraphic& graphic, TKeptPicture::TFrame frame, const TRect& area,
                        int32_t slots);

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
  TKeptPicture kept_;
  std::vector<TShownLine> shownLines_;
  TShownLook shownLook_;
  TShownCaret shownCaret_;
};

}  // namespace zv
