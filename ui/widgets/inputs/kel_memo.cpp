// TKelMemo: properties, laying the text out in lines, the caret, selection and the
// clipboard.
#include "ui/widgets/inputs/kel_memo.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/fonts/kel_font.h"
#include "ui/fonts/kel_font_engine.h"
#include "ui/widgets/inputs/text_input.h"

namespace zv {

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

std::u16string_view TKelMemo::LineText(size_t row) const {
  if (row >= Lines.size()) return {};
  const TMemoString& line = Lines[row];
  return std::u16string_view(caption_).substr(static_cast<size_t>(line.Start), static_cast<size_t>(line.Length));
}

bool TKelMemo::BreakAt(int32_t position) const {
  return position >= 0 && static_cast<size_t>(position) + 2 <= caption_.size() &&
         std::u16string_view(caption_).substr(static_cast<size_t>(position), 2) == kMemoBreak;
}

int32_t TKelMemo::RowsInView() const {
  const TKelFont* font = Font();
  if (font == nullptr || font->Height <= 0) return 1;
  return std::max(1, (height_ - TextShiftTop) / font->Height);
}

// ---- Properties ---------------------------------------------------------------------------------

void TKelMemo::SetFontName(const std::string& name) {
  fontName_ = name;
  LayoutLines();
  SyncCursor();
  Invalidate();
}

void TKelMemo::SetCaption(const std::u16string& text) {
  caption_ = text;
  cursorPosition_ = std::clamp(cursorPosition_, 0, Length());
  ClampSelection();
  LayoutLines();
  SyncCursor();
  Invalidate();
}

void TKelMemo::SetWidth(int32_t v) {
  TKelFocusedObject::SetWidth(v);
  LayoutLines();
  SyncCursor();
}

// ---- Layout -------------------------------------------------------------------------------------

namespace {

// Lays the text out in lines from a line's start (a paragraph's, or one inside a wrapped
// paragraph: wrapping starts afresh at either) to the end of the text, handing each line to
// take, which returns false to stop. A line breaks after a blank, which stays at its end, and
// takes at least one character however narrow the memo is; an empty paragraph is an empty
// line, and so is the end of a text that ends with a break.
template <class Take>
void WrapFrom(const TKelFont& font, int64_t room, std::u16string_view text, size_t from, Take&& take) {
  size_t start = from;
  while (true) {
    const size_t end = std::min(text.find(kMemoBreak, start), text.size());
    size_t pos = start;
    size_t cut = start;
    int64_t w = 0;
    while (pos < end) {
      w += font.CharWidth(text[pos]);
      if (w > room && pos > start) {
        const size_t lineEnd = cut == start ? pos : cut;
        if (!take(TMemoString{static_cast<int32_t>(start), static_cast<int32_t>(lineEnd - start)})) return;
        start = pos = cut = lineEnd;
        w = 0;
        continue;
      }
      ++pos;
      if (pos < end && text[pos] == u' ') cut = pos + 1;
    }
    if (!take(TMemoString{static_cast<int32_t>(start), static_cast<int32_t>(pos - start)})) return;
    if (end >= text.size()) return;
    start = end + kMemoBreak.size();
  }
}

}  // namespace

bool TKelMemo::CanWrap() const {
  return Font() != nullptr && !caption_.empty() && width_ != 0 && height_ != 0;
}

void TKelMemo::LayoutLines() {
  Lines.clear();
  if (!CanWrap()) return;
  WrapFrom(*Font(), int64_t{width_} - TextShiftLeft, caption_, 0, [this](const TMemoString& line) {
    Lines.push_back(line);
    return true;
  });
}

void TKelMemo::RewrapEdit(int32_t position, int32_t removed, int32_t inserted) {
  // Without lines to keep (an empty text before or after, no font) the whole text is laid out.
  if (Lines.empty() || !CanWrap()) {
    LayoutLines();
    return;
  }
  const TKelFont& font = *Font();
  const int64_t room = int64_t{width_} - TextShiftLeft;
  const std::u16string_view text = caption_;
  const size_t at = static_cast<size_t>(std::clamp(position, 0, Length()));
  const int64_t delta = int64_t{inserted} - removed;

  // The text before the edit is unchanged, and so is every line whose wrapping read only that
  // text. A line reads each character it takes and the one after it (a break is two), up to
  // the first that did not fit, or up to its break when it ends a paragraph.
  const auto readsTheEdit = [&](size_t row) {
    const TMemoString& line = Lines[row];
    const size_t start = static_cast<size_t>(line.Start);
    const size_t end = start + static_cast<size_t>(line.Length);
    if (row + 1 == Lines.size() || Lines[row + 1].Start != line.Start + line.Length)
      return end + kMemoBreak.size() - 1 >= at;
    int64_t w = 0;
    for (size_t i = start;; ++i) {
      if (i + 1 >= at) return true;
      w += font.CharWidth(text[i]);
      if (w > room && i > start) return false;
    }
  };
  // Wrapping again starts at the last line beginning at or before the edit, or earlier when
  // the lines above read up to it (a first word made shorter may now fit on the line above).
  size_t first = static_cast<size_t>(std::upper_bound(Lines.begin(), Lines.end(), at,
                                                      [](size_t v, const TMemoString& line) {
                                                        return v < static_cast<size_t>(line.Start);
                                                      }) -
                                     Lines.begin());
  first = first > 0 ? first - 1 : 0;
  while (first > 0 && readsTheEdit(first - 1)) --first;

  // It stops at the first new line that begins in the unchanged text after the edit where an
  // old line began: from there on the old lines stand, shifted by the edit's length.
  const size_t tail = at + static_cast<size_t>(std::max(inserted, 0));
  size_t resume = Lines.size();
  std::vector<TMemoString> wrapped;
  WrapFrom(font, room, text, static_cast<size_t>(Lines[first].Start), [&](const TMemoString& line) {
    if (static_cast<size_t>(line.Start) >= tail) {
      const int64_t old = line.Start - delta;
      const auto same = std::lower_bound(Lines.begin() + static_cast<std::ptrdiff_t>(first), Lines.end(), old,
                                         [](const TMemoString& l, int64_t v) { return l.Start < v; });
      if (same != Lines.end() && same->Start == old) {
        resume = static_cast<size_t>(same - Lines.begin());
        return false;
      }
    }
    wrapped.push_back(line);
    return true;
  });
  for (size_t row = resume; row < Lines.size(); ++row) Lines[row].Start = static_cast<int32_t>(Lines[row].Start + delta);
  Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(first), Lines.begin() + static_cast<std::ptrdiff_t>(resume));
  Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(first), wrapped.begin(), wrapped.end());
}

// ---- Caret ----------------------------------------------------------------------------------------

void TKelMemo::SetCursor(int32_t row, int32_t column) {
  const TKelFont* font = Font();
  if (Lines.empty()) {
    CursorRow = CursorColumn = CursorX = CursorY = 0;
    cursorPosition_ = std::clamp(cursorPosition_, 0, Length());
    return;
  }
  CursorRow = std::clamp<int32_t>(row, 0, static_cast<int32_t>(Lines.size()) - 1);
  const TMemoString& line = Lines[static_cast<size_t>(CursorRow)];
  CursorColumn = std::clamp(column, 0, line.Length);
  cursorPosition_ = line.Start + CursorColumn;
  CursorX = font != nullptr ? font->TextWidth(LineText(static_cast<size_t>(CursorRow)).substr(0, static_cast<size_t>(CursorColumn))) : 0;
  CursorY = font != nullptr ? CursorRow * font->Height : 0;
  ScrollToCursor();
}

void TKelMemo::ScrollToCursor() {
  const int32_t rows = RowsInView();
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
  SelStart = 1;
  SelEnd = Length() + 1;
  cursorPosition_ = Length();
  SyncCursor();
}

void TKelMemo::DeleteSelection() {
  ClampSelection();
  if (SelStart == SelEnd) return;
  const int32_t a = std::min(SelStart, SelEnd);
  const int32_t b = std::max(SelStart, SelEnd);
  caption_.erase(static_cast<size_t>(a - 1), static_cast<size_t>(b - a));
  SelStart = SelEnd = a;
  cursorPosition_ = a - 1;
  RewrapEdit(a - 1, b - a, 0);
  SyncCursor();
}

void TKelMemo::DeleteAt(int32_t position) {
  if (position < 0 || position >= Length()) return;
  const int32_t count = BreakAt(position) ? 2 : 1;
  caption_.erase(static_cast<size_t>(position), static_cast<size_t>(count));
  RewrapEdit(position, count, 0);
}

bool TKelMemo::InsertAtCursor(std::u16string_view text) {
  const int32_t position = std::clamp(cursorPosition_, 0, Length());
  const int32_t count = static_cast<int32_t>(text.size());
  caption_.insert(static_cast<size_t>(position), text);
  RewrapEdit(position, 0, count);
  if (MaxLinesCount > 0 && static_cast<int32_t>(Lines.size()) > MaxLinesCount) {
    caption_.erase(static_cast<size_t>(position), text.size());
    RewrapEdit(position, count, 0);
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
  if (MaxCharsCount <= 0 || MaxLinesCount <= 0 || Length() >= MaxCharsCount) return;
  const TKelFont* font = Font();
  std::string clip;
  if (font == nullptr || !ReadClipboard(clip)) return;
  std::u16string text = ClipboardLine(clip, static_cast<size_t>(MaxCharsCount - Length()));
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
        const int32_t back = BreakAt(cursorPosition_ - 2) ? 2 : 1;
        cursorPosition_ -= back;
        DeleteAt(cursorPosition_);
        SyncCursor();
        SelStart = SelEnd = cursorPosition_ + 1;
      }
      break;
    case kKeyDelete:
      if (selection) {
        DeleteSelection();
      } else {
        DeleteAt(cursorPosition_);
        SyncCursor();
        SelStart = SelEnd = cursorPosition_ + 1;
      }
      break;
    case kKeyReturn:
      if (MaxCharsCount > 0 && Length() >= MaxCharsCount - 2) break;
      {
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
  if (!focused_ || ReadOnly || (MaxCharsCount > 0 && Length() >= MaxCharsCount)) return;
  const TKelFont* font = Font();
  if (key >= 32 && font != nullptr && font->HasChar(key)) {
    DeleteSelection();
    const char16_t c = key;
    InsertAtCursor(std::u16string_view(&c, 1));
  } else {
    switch (key) {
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
  const auto* s = dynamic_cast<const TKelMemo*>(&source);
  if (s == nullptr) return;
  cursorPosition_ = s->cursorPosition_;
  MaxCharsCount = s->MaxCharsCount;
  MaxLinesCount = s->MaxLinesCount;
  LayoutLines();
  SyncCursor();
}

}  // namespace zv
