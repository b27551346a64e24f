// TKelMemo: properties, laying the text out in lines, the caret, selection and the
// clipboard.
#include "ui/widgets/kel_memo.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/fonts/kel_font.h"
#include "ui/fonts/kel_font_engine.h"
#include "ui/widgets/text_input.h"

namespace zv {

// Built once, on the first call, as a function-local static; each entry ties a published name to
// its member, with a setter where one is given.
const TKelClassInfo& TKelMemo::ClassInfo() {
  using T = TKelMemo;
  static const TKelClassInfo info = MakeClassInfo<TKelMemo>(
      "TKelMemo", &TKelTextInput::ClassInfo(),
      {
          Prop::Int("CursorPosition", &T::CursorPosition, Prop::kNone),
          Prop::Str("CursorPicture", &T::CursorPicture),
          Prop::Str("FontName", &T::FontName, &T::SetFontName),
          Prop::Wide("Caption", &T::Caption, &T::SetCaption),
          Prop::Byte("Alpha", &T::Alpha),
          Prop::Int("Color", &T::Color),
          Prop::Int("SelectColor", &T::SelectColor),
          Prop::Int("SelectBackColor", &T::SelectBackColor),
          Prop::Int("TextShiftLeft", &T::TextShiftLeft),
          Prop::Int("TextShiftTop", &T::TextShiftTop),
          Prop::Bool("ReadOnly", &T::ReadOnly),
          Prop::Int("MaxCharsCount", &T::MaxCharsCount),
          Prop::Int("MaxLinesCount", &T::MaxLinesCount),
      });
  return info;
}

// Returns a view into caption_ that is valid only until the text next changes; a row past the end
// gives an empty view. Lines[1] = {5, 3} yields caption_[5..8).
std::u16string_view TKelMemo::LineText(size_t row) const {
  if (row >= Lines.size()) return {};
  const TMemoString& line = Lines[row];
  return std::u16string_view(caption_).substr(static_cast<size_t>(line.Start), static_cast<size_t>(line.Length));
}

// Negative positions and positions too close to the end give false, so callers may ask at
// cursorPosition_ - 2 near the start. For "ab%.c", BreakAt(2) is true, and BreakAt(-1) and
// BreakAt(4) are false.
bool TKelMemo::BreakAt(int32_t position) const {
  return position >= 0 && static_cast<size_t>(position) + 2 <= caption_.size() &&
         std::u16string_view(caption_).substr(static_cast<size_t>(position), 2) == kMemoBreak;
}

// Example: height 100, TextShiftTop 10 and a font 18 pixels high give 90 / 18 = 5 rows.
int32_t TKelMemo::RowsInView() const {
  const TKelFont* font = Font();
  if (font == nullptr || font->Height <= 0) return 1;
  return std::max(1, (height_ - TextShiftTop) / font->Height);
}

// ---- Properties ---------------------------------------------------------------------------------

void TKelMemo::SetFontName(const std::string& name) {
  // cursorPosition_ survives the change. LayoutLines must run before SyncCursor, which maps the
  // position onto the new Lines.
  fontName_ = name;
  LayoutLines();
  SyncCursor();
  Invalidate();
}

void TKelMemo::SetCaption(const std::u16string& text) {
  caption_ = text;
  // Clamped first so that SyncCursor maps a position inside the new text.
  cursorPosition_ = std::clamp(cursorPosition_, 0, Length());
  ClampSelection();
  LayoutLines();
  SyncCursor();
  Invalidate();
}

void TKelMemo::SetWidth(int32_t v) {
  // A new width moves the wraps; the caret keeps its text position but gets a new row and column.
  TKelFocusedObject::SetWidth(v);
  LayoutLines();
  SyncCursor();
}

// ---- Layout -------------------------------------------------------------------------------------

void TKelMemo::LayoutLines() {
  Lines.clear();
  const TKelFont* font = Font();
  // With no font, no text or a zero size, Lines stays empty and the caret code puts everything at
  // 0.
  if (font == nullptr || caption_.empty() || width_ == 0 || height_ == 0) return;
  const int64_t room = int64_t{width_} - TextShiftLeft;
  const std::u16string_view text = caption_;
  size_t paragraph = 0;
  // Each pass lays out one paragraph, the text between two breaks, and fills its lines greedily. w
  // sums the widths from start; when it passes room, the line ends after the last blank, or before
  // the current character when no blank was seen since start.
  while (true) {
    // find gives npos for the last paragraph; min turns that into the text's end.
    const size_t end = std::min(text.find(kMemoBreak, paragraph), text.size());
    const std::u16string_view p = text.substr(paragraph, end - paragraph);
    const int32_t offset = static_cast<int32_t>(paragraph);
    if (p.empty()) {
      Lines.push_back({offset, 0});
    } else {
      size_t start = 0;
      size_t pos = 0;
      size_t cut = 0;
      int64_t w = 0;
      while (pos < p.size()) {
        w += font->CharWidth(p[pos]);
        // A line takes at least one character, however narrow the memo.
        if (w > room && pos > start) {
          // Example with 10-pixel characters and room 50: "ab cdefg" sets cut = 3 after the blank,
          // overflows at 'e' (w = 60), and yields "ab " and then "cdefg".
          const size_t lineEnd = cut == start ? pos : cut;
          Lines.push_back({offset + static_cast<int32_t>(start), static_cast<int32_t>(lineEnd - start)});
          // Measuring restarts at lineEnd without advancing pos, so the characters after the cut
          // are counted again on the new line.
          start = pos = cut = lineEnd;
          w = 0;
          continue;
        }
        ++pos;
        // A line breaks after a blank, which stays at its end.
        if (pos < p.size() && p[pos] == u' ') cut = pos + 1;
      }
      Lines.push_back({offset + static_cast<int32_t>(start), static_cast<int32_t>(pos - start)});
    }
    if (end >= text.size()) break;
    paragraph = end + kMemoBreak.size();
    if (paragraph == text.size()) {
      // A text ending with a break ends with an empty paragraph.
      Lines.push_back({static_cast<int32_t>(paragraph), 0});
      break;
    }
  }
}

// ---- Caret ----------------------------------------------------------------------------------------

void TKelMemo::SetCursor(int32_t row, int32_t column) {
  const TKelFont* font = Font();
  // With no lines only the position is kept inside the text; row, column and place are all 0.
  if (Lines.empty()) {
    CursorRow = CursorColumn = CursorX = CursorY = 0;
    cursorPosition_ = std::clamp(cursorPosition_, 0, Length());
    return;
  }
  CursorRow = std::clamp<int32_t>(row, 0, static_cast<int32_t>(Lines.size()) - 1);
  const TMemoString& line = Lines[static_cast<size_t>(CursorRow)];
  // A column past the line's end lands on the end: line {10, 6} with column 9 gives column 6 and
  // position 16.
  CursorColumn = std::clamp(column, 0, line.Length);
  cursorPosition_ = line.Start + CursorColumn;
  // CursorX is the width of the text before the caret and CursorY is the row's top, both measured
  // before scrolling.
  CursorX = font != nullptr ? font->TextWidth(LineText(static_cast<size_t>(CursorRow)).substr(0, static_cast<size_t>(CursorColumn))) : 0;
  CursorY = font != nullptr ? CursorRow * font->Height : 0;
  ScrollToCursor();
}

void TKelMemo::ScrollToCursor() {
  const int32_t rows = RowsInView();
  // Scrolls as little as needed: with 5 rows in view, TopLine 0 and CursorRow 7, TopLine becomes 3
  // so that rows 3 to 7 show.
  if (CursorRow < TopLine) TopLine = CursorRow;
  if (CursorRow >= TopLine + rows) TopLine = CursorRow - rows + 1;
  TopLine = std::clamp(TopLine, 0, std::max(0, static_cast<int32_t>(Lines.size()) - 1));
}

void TKelMemo::SyncCursor() {
  if (Lines.empty()) {
    SetCursor(0, 0);
    return;
  }
  cursorPosition_ = std::clamp(cursorPosition_, 0, Length());
  if (cursorPosition_ >= Length()) {
    const int32_t last = static_cast<int32_t>(Lines.size()) - 1;
    SetCursor(last, Lines.back().Length);
    return;
  }
  // The lines whose span holds the position: the caret's own line when it is one of them,
  // otherwise the first. A position inside a break (never reached by the caret) goes to the
  // end of the line before it.
  int32_t found = -1;
  for (size_t i = 0; i < Lines.size(); ++i) {
    const TMemoString& line = Lines[i];
    if (line.Start > cursorPosition_) break;
    // A wrap makes one line's end the next line's start, so a position can lie in two spans.
    if (cursorPosition_ <= line.Start + line.Length) {
      if (found < 0 || static_cast<int32_t>(i) == CursorRow) found = static_cast<int32_t>(i);
    }
  }
  if (found < 0) {
    for (size_t i = Lines.size(); i-- > 0;)
      if (Lines[i].Start <= cursorPosition_) {
        found = static_cast<int32_t>(i);
        break;
      }
    if (found < 0) found = 0;
  }
  SetCursor(found, cursorPosition_ - Lines[static_cast<size_t>(found)].Start);
}

// ---- Selection and editing --------------------------------------------------------------------

void TKelMemo::SelectAll() {
  // Selection ends are 1-based: SelStart 1 is before the first character and Length() + 1 is after
  // the last.
  SelStart = 1;
  SelEnd = Length() + 1;
  cursorPosition_ = Length();
  SyncCursor();
}

void TKelMemo::DeleteSelection() {
  ClampSelection();
  if (SelStart == SelEnd) return;
  // The ends may come in either order. SelStart 5 and SelEnd 2 erase indexes 1 to 3 and leave the
  // caret at index 1.
  const int32_t a = std::min(SelStart, SelEnd);
  const int32_t b = std::max(SelStart, SelEnd);
  caption_.erase(static_cast<size_t>(a - 1), static_cast<size_t>(b - a));
  SelStart = SelEnd = a;
  cursorPosition_ = a - 1;
  LayoutLines();
  SyncCursor();
}

void TKelMemo::DeleteAt(int32_t position) {
  // At a break's '%' both characters go. Lines is not rebuilt here, so callers lay out afterwards.
  if (position < 0 || position >= Length()) return;
  caption_.erase(static_cast<size_t>(position), BreakAt(position) ? 2 : 1);
}

bool TKelMemo::InsertAtCursor(std::u16string_view text) {
  const int32_t position = std::clamp(cursorPosition_, 0, Length());
  // The line limit can only be checked after wrapping. When the lines are too many, the same span
  // is erased and the layout is rebuilt with the caret unmoved. MaxCharsCount is left to the
  // callers.
  caption_.insert(static_cast<size_t>(position), text);
  LayoutLines();
  if (MaxLinesCount > 0 && static_cast<int32_t>(Lines.size()) > MaxLinesCount) {
    caption_.erase(static_cast<size_t>(position), text.size());
    LayoutLines();
    SyncCursor();
    return false;
  }
  cursorPosition_ = position + static_cast<int32_t>(text.size());
  SyncCursor();
  SelStart = SelEnd = cursorPosition_ + 1;
  return true;
}

// ---- Clipboard ----------------------------------------------------------------------------------

void TKelMemo::Copy() {
  // Copy, Cut and Paste all return at once unless both limits are positive.
  if (MaxCharsCount <= 0 || MaxLinesCount <= 0) return;
  PutOnClipboard(SelectedText());
}

void TKelMemo::Cut() {
  if (MaxCharsCount <= 0 || MaxLinesCount <= 0) return;
  const std::u16string text = SelectedText();
  DeleteSelection();
  PutOnClipboard(text);
}

void TKelMemo::Paste() {
  // Length() is checked against MaxCharsCount first, so the room passed on is positive and its
  // size_t cast cannot wrap.
  if (MaxCharsCount <= 0 || MaxLinesCount <= 0 || Length() >= MaxCharsCount) return;
  const TKelFont* font = Font();
  std::string clip;
  if (font == nullptr || !ReadClipboard(clip)) return;
  std::u16string text = ClipboardLine(clip, static_cast<size_t>(MaxCharsCount - Length()));
  // Line ends from the clipboard are already blanks, so a paste adds no break.
  std::erase_if(text, [&](char16_t c) { return !AdmitsChar(*font, c, false, {}); });
  // A paste that would make too many lines is refused as a whole.
  if (!text.empty()) InsertAtCursor(text);
}

// ---- Keys ---------------------------------------------------------------------------------------

void TKelMemo::MoveCursor(int32_t key, TShiftState shift) {
  const TKelFont* font = Font();
  if (Lines.empty() || font == nullptr) return;
  const int32_t lastRow = static_cast<int32_t>(Lines.size()) - 1;
  const int32_t row = CursorRow;
  const int32_t column = CursorColumn;
  const TMemoString& line = Lines[static_cast<size_t>(row)];
  // bestDistance starts as the distance to boundary 0, and only a strictly smaller distance
  // replaces it. With CursorX 15 and 10-pixel characters, boundary 1 (5 away) wins and boundary 2,
  // also 5 away, does not.
  const auto toNearest = [&](int32_t target) {
    if (IsEmptyLine(static_cast<size_t>(target))) {
      SetCursor(target, 0);
      return;
    }
    // The boundary nearest to the caret's old x; a tie goes to the earlier one.
    const std::u16string_view text = LineText(static_cast<size_t>(target));
    int32_t best = 0;
    int64_t bestDistance = CursorX;
    int64_t x = 0;
    for (size_t j = 0; j < text.size(); ++j) {
      x += font->CharWidth(text[j]);
      const int64_t distance = std::abs(x - CursorX);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = static_cast<int32_t>(j) + 1;
      }
    }
    SetCursor(target, best);
  };
  switch (key) {
    case kKeyLeft:
      if (column > 0) {
        SetCursor(row, column - 1);
      } else if (row > 0) {
        const TMemoString& above = Lines[static_cast<size_t>(row - 1)];
        // After a break the caret goes to the end of the line above; inside a wrapped
        // paragraph before its last character.
        SetCursor(row - 1, BreakAt(line.Start - 2) || above.Length == 0 ? above.Length : above.Length - 1);
      }
      break;
    case kKeyRight:
      if (row == lastRow && column >= line.Length) break;
      if (column < line.Length)
        SetCursor(row, column + 1);
      else
        SetCursor(row + 1, BreakAt(line.Start + line.Length) || line.Length == 0 ? 0 : 1);
      break;
    case kKeyUp:
      if (row > 0) toNearest(row - 1);
      break;
    case kKeyDown:
      if (row < lastRow) toNearest(row + 1);
      break;
    case kKeyHome:
      if ((shift & kShiftCtrl) != 0)
        SetCursor(0, 0);
      else
        SetCursor(row, 0);
      break;
    case kKeyEnd:
      if ((shift & kShiftCtrl) != 0)
        SetCursor(lastRow, Lines.back().Length);
      else
        SetCursor(row, line.Length);
      break;
    default:
      return;
  }
  // Without Shift a move collapses the selection onto the caret; with Shift, SelStart stays as the
  // anchor and only SelEnd follows.
  if ((shift & kShiftKey) == 0) SelStart = cursorPosition_ + 1;
  SelEnd = cursorPosition_ + 1;
}

void TKelMemo::KeyDown(int32_t& key, TShiftState shift) {
  if (!focused_ || ReadOnly) return;
  ClampSelection();
  const bool selection = SelStart != SelEnd;
  switch (key) {
    case kKeyBack:
      if (selection) {
        DeleteSelection();
      } else if (cursorPosition_ > 0) {
        // In "ab%.c" with the caret at 4, BreakAt(2) is true, so the caret goes to 2 and DeleteAt
        // erases "%.".
        const int32_t back = BreakAt(cursorPosition_ - 2) ? 2 : 1;
        cursorPosition_ -= back;
        DeleteAt(cursorPosition_);
        LayoutLines();
        SyncCursor();
        SelStart = SelEnd = cursorPosition_ + 1;
      }
      break;
    case kKeyDelete:
      if (selection) {
        DeleteSelection();
      } else {
        DeleteAt(cursorPosition_);
        LayoutLines();
        SyncCursor();
        SelStart = SelEnd = cursorPosition_ + 1;
      }
      break;
    case kKeyReturn:
      // A break adds two characters; with MaxCharsCount 10, Enter is refused once the text has 8
      // characters.
      if (MaxCharsCount > 0 && Length() >= MaxCharsCount - 2) break;
      {
        // Saved before DeleteSelection, so that a refused break brings back the deleted selection
        // as well.
        const std::u16string before = caption_;
        const int32_t position = cursorPosition_;
        DeleteSelection();
        if (!InsertAtCursor(kMemoBreak)) {
          // Enter undoes the deleted selection too.
          caption_ = before;
          cursorPosition_ = position;
          LayoutLines();
          SyncCursor();
        }
      }
      break;
    default:
      MoveCursor(key, shift);
      break;
  }
  Invalidate();
}

void TKelMemo::KeyPress(char16_t& key) {
  // At the character limit every key press returns here, the control codes included.
  if (!focused_ || ReadOnly || (MaxCharsCount > 0 && Length() >= MaxCharsCount)) return;
  const TKelFont* font = Font();
  if (key >= 32 && font != nullptr && font->HasChar(key)) {
    DeleteSelection();
    const char16_t c = key;
    InsertAtCursor(std::u16string_view(&c, 1));
  } else {
    switch (key) {
      // These are the ASCII control codes that Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V produce.
      case 1: SelectAll(); break;
      case 3: Copy(); break;
      case 24: Cut(); break;
      case 22:
        DeleteSelection();
        Paste();
        break;
      default: break;
    }
  }
  Invalidate();
}

// ---- Copying ------------------------------------------------------------------------------------

void TKelMemo::Assign(const TKelObject& source) {
  TKelTextInput::Assign(source);
  // This method copies neither Lines nor the caret's row; both are rebuilt from the text and the
  // copied position.
  const auto* s = dynamic_cast<const TKelMemo*>(&source);
  if (s == nullptr) return;
  cursorPosition_ = s->cursorPosition_;
  MaxCharsCount = s->MaxCharsCount;
  MaxLinesCount = s->MaxLinesCount;
  LayoutLines();
  SyncCursor();
}

}  // namespace zv
