// The memo: its "%." line breaks, wrapping, the caret's keys, limits, the clipboard, clicks
// and the lines in view.
#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "tests/ui/ui_fixture.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/inputs/kel_memo.h"

namespace zv::test {
namespace {

// A focused memo at (0, 0), 40 pixels wide and 100 high: six letters of 6 pixels to a line.
struct TMemoBox {
  TRecordingUi ui;
  TKelMemo* memo = nullptr;

  TMemoBox() {
    ui.AddFont("F", 10, SimpleMetrics() + ",37:300:0:0:3:1,46:310:0:0:1:1");
    auto* form = ui.Add<TKelForm>("WForm", "Screen");
    ui.Set("WForm", "Width", "800");
    ui.Set("WForm", "Height", "600");
    memo = ui.Add<TKelMemo>("WForm_MText", "WForm");
    for (auto [prop, value] : {std::pair{"Width", "40"}, {"Height", "100"}, {"FontName", "F"}, {"Visible", "True"}})
      ui.Set("WForm_MText", prop, value);
    form->CollectChildren();
    form->BuildFocusList();
    ui.Ui.ShowModal("WForm");
    memo->SetFocused(true);
  }
  void Type(std::u16string_view text) {
    for (char16_t c : text) {
      char16_t k = c;
      ui.Ui.KeyPress(k);
    }
  }
  void Key(int32_t key, TShiftState shift = 0) { ui.Ui.KeyDown(key, shift); }
  std::string Text() const { return WideToUtf8(memo->Caption()); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < memo->Lines.size(); ++i) lines.push_back(WideToUtf8(memo->LineText(i)));
    return lines;
  }
};

TEST(Memo, WrapsAtBlanksAndBreaksAtTheMarker) {
  TMemoBox box;
  box.ui.Set("WForm_MText", "Caption", "AB CD EFGHIJKLMN%.%.X");
  EXPECT_EQ(box.Lines(), (std::vector<std::string>{"AB CD ", "EFGHIJ", "KLMN", "", "X"}));
  EXPECT_EQ(box.memo->Lines[3].Start, 18);
  box.ui.Set("WForm_MText", "Width", "3");  // narrower than a letter: a letter a line, blanks kept
  EXPECT_EQ(box.Lines().size(), 16u);
  EXPECT_EQ(box.Lines()[1], "B ");
}

TEST(Memo, EnterAddsTheMarkerAndBackspaceTakesItAtOnce) {
  TMemoBox box;
  box.Type(u"AB");
  box.Key(kKeyReturn);
  EXPECT_EQ(box.Text(), "AB%.");
  EXPECT_EQ(box.Lines(), (std::vector<std::string>{"AB", ""}));
  EXPECT_EQ(box.memo->CursorRow, 1);
  box.Type(u"C");
  EXPECT_EQ(box.Text(), "AB%.C");
  box.Key(kKeyLeft);
  box.Key(kKeyBack);
  EXPECT_EQ(box.Text(), "ABC");
  EXPECT_EQ(box.memo->CursorPosition(), 2);
  box.Key(kKeyEnd);
  box.Key(kKeyBack);
  box.Key(kKeyBack);
  box.Key(kKeyBack);
  box.Key(kKeyBack);  // nothing left
  EXPECT_EQ(box.Text(), "");
}

TEST(Memo, ALineLimitRefusesTheThirdLine) {
  TMemoBox box;
  box.ui.Set("WForm_MText", "MaxLinesCount", "2");
  box.Type(u"ABCDEF");
  box.Key(kKeyReturn);
  box.Type(u"GHIJKL");
  box.Type(u"M");  // would wrap to a third line
  box.Key(kKeyReturn);
  EXPECT_EQ(box.Text(), "ABCDEF%.GHIJKL");
  EXPECT_EQ(box.Lines().size(), 2u);
}

TEST(Memo, CaretKeysWalkLinesAndMarkers) {
  TMemoBox box;
  box.ui.Set("WForm_MText", "Caption", "ABC%.%.DEFGHIJKL");
  box.memo->SelectAll();  // the caret at the end
  EXPECT_EQ(box.memo->CursorRow, 3);
  box.Key(kKeyHome, kShiftCtrl);
  EXPECT_EQ(box.memo->CursorPosition(), 0);
  box.Key(kKeyRight);
  box.Key(kKeyDown);  // onto the empty line: its start
  EXPECT_EQ(box.memo->CursorRow, 1);
  EXPECT_EQ(box.memo->CursorPosition(), 5);
  box.Type(u"X");
  EXPECT_EQ(box.Text(), "ABC%.X%.DEFGHIJKL");
  box.Key(kKeyDown);
  box.Key(kKeyEnd);
  EXPECT_EQ(box.memo->CursorPosition(), 14);  // the end of the wrapped "DEFGHI"
  box.Key(kKeyRight);  // behind the first letter of the next line
  EXPECT_EQ(box.memo->CursorPosition(), 15);
  EXPECT_EQ(box.memo->CursorRow, 3);
  box.Key(kKeyLeft);
  box.Key(kKeyLeft);  // before the last letter of the line above
  EXPECT_EQ(box.memo->CursorPosition(), 13);
  box.Key(kKeyHome, kShiftKey | kShiftCtrl);
  EXPECT_EQ(WideToUtf8(box.memo->SelectedText()), "ABC%.X%.DEFGH");
}

TEST(Memo, AnEditWrapsItsParagraphsAsTheWholeTextWouldBe) {
  // Edits rewrap only the lines they can change; after each one the lines must be those a
  // layout of the whole text gives. Letters, blanks, lone "%" and ".", breaks typed, joined and
  // split, words made to fit the line above or pushed to the next, selections across
  // paragraphs deleted, all at places a seeded walk picks.
  TMemoBox box;
  box.ui.Set("WForm_MText", "Caption", "AB CD EFGHIJKLMN%.%.X YZ%.QRS TUV WXYZAB CDEF");
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const int32_t moves[] = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyHome, kKeyEnd};
  const char16_t typed[] = {u'A', u'B', u' ', u' ', u'%', u'.', u'Q'};
  for (int step = 0; step < 6000; ++step) {
    switch (next(6)) {
      case 0:
      case 1: box.Type(std::u16string(1, typed[next(7)])); break;
      case 2: box.Key(kKeyReturn); break;
      case 3: box.Key(next(2) == 0 ? kKeyBack : kKeyDelete); break;
      case 4: box.Key(moves[next(6)], next(3) == 0 ? kShiftKey : 0); break;
      default: box.Key(moves[next(6)], next(4) == 0 ? kShiftCtrl : 0); break;
    }
    // Keep the text between a few characters and a few lines' worth.
    if (box.memo->Length() > 200) box.ui.Set("WForm_MText", "Caption", "AB%.CD EF GH IJ%.");
    const std::vector<TMemoString> edited = box.memo->Lines;
    box.memo->LayoutLines();
    ASSERT_EQ(edited.size(), box.memo->Lines.size()) << "step " << step << ": " << box.Text();
    for (size_t i = 0; i < edited.size(); ++i) {
      ASSERT_EQ(edited[i].Start, box.memo->Lines[i].Start) << "step " << step << " line " << i << ": " << box.Text();
      ASSERT_EQ(edited[i].Length, box.memo->Lines[i].Length) << "step " << step << " line " << i << ": " << box.Text();
    }
  }
}

TEST(Memo, DeleteTakesALonePercentAndTheClipboardNeedsLimits) {
  TMemoBox box;
  box.Type(u"A%");
  box.Key(kKeyLeft);
  box.Key(kKeyDelete);
  EXPECT_EQ(box.Text(), "A");
  box.Type(u"\x01\x03");
  std::string clip;
  EXPECT_FALSE(box.ui.Ui.TextClipboard().GetText(clip));  // no character limit: no clipboard
  box.ui.Set("WForm_MText", "MaxCharsCount", "8");
  box.ui.Set("WForm_MText", "MaxLinesCount", "3");
  box.ui.Ui.TextClipboard().SetText(std::string(100000, 'Z'));
  box.Key(kKeyEnd);
  box.Type(u"\x16");
  EXPECT_EQ(box.Text(), "AZZZZZZZ");
}

TEST(Memo, ClicksPlaceTheCaretAndOnlyTheLinesInViewAreDrawn) {
  TMemoBox box;
  std::u16string text;
  for (int i = 0; i < 30; ++i) text += u"ABCDEF";
  box.memo->SetCaption(text);
  EXPECT_EQ(box.memo->Lines.size(), 30u);
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 8, 15);  // the second line, nearer before B
  EXPECT_EQ(box.memo->CursorPosition(), 7);
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 10, 15);  // nearer after B
  EXPECT_EQ(box.memo->CursorPosition(), 8);
  box.ui.Graphic.Forget();
  box.memo->Draw();
  EXPECT_EQ(box.ui.Graphic.Texts.size(), 10u);  // a hundred pixels of ten-pixel lines
  box.Key(kKeyEnd, kShiftCtrl);
  EXPECT_EQ(box.memo->TopLine, 20);
}

}  // namespace
}  // namespace zv::test
