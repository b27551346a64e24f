// The edit: what typing admits, the editing keys, selection and the clipboard, the mouse, the
// caret's blink and drawing; the loader's line for a class it does not know.
#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "ui/widgets/inputs/kel_edit.h"
#include "ui/widgets/forms/kel_form.h"
#include "tests/ui/ui_fixture.h"

namespace zv::test {
namespace {

// Blank 4, A..Z 6 and the digits 0..9 5 pixels wide.
std::string EditMetrics() {
  std::string m = SimpleMetrics();
  // Appends one entry per digit to the SimpleMetrics list, each with its own source position
  // offset by its character code, so digits are characters the font has; without these entries
  // typed digits would be dropped like the characters the font lacks.
  for (int c = '0'; c <= '9'; ++c) m += "," + std::to_string(c) + ":" + std::to_string(300 + c) + ":0:0:4:1";
  return m;
}

// A focused edit at (100, 50), 200 x 20, on a shown form.
struct TEditBox {
  TRecordingUi ui;
  TKelForm* form = nullptr;
  TKelEdit* edit = nullptr;

  // The font and the caret picture are registered before the edit names them. The form collects
  // its children and builds its focus list only after the edit exists. The focus is given last,
  // once the form is shown modal, so every test starts with a focused, empty edit.
  TEditBox() {
    ui.AddFont("F", 10, EditMetrics());
    ui.Graphic.PictureSizes["Caret"] = {2, 10};
    form = ui.Add<TKelForm>("WForm", "Screen");
    ui.Set("WForm", "Width", "800");
    ui.Set("WForm", "Height", "600");
    ui.Set("WForm", "Visible", "True");
    edit = ui.Add<TKelEdit>("WForm_EName", "WForm");
    // MaxLength 10 and MaxWidth 200 are the starting limits; each table case below overrides one
    // setting.
    for (auto [prop, value] : {std::pair{"Left", "100"}, {"Top", "50"}, {"Width", "200"}, {"Height", "20"},
                               {"FontName", "F"}, {"CursorPicture", "Caret"}, {"MaxLength", "10"},
                               {"MaxWidth", "200"}, {"Visible", "True"}})
      ui.Set("WForm_EName", prop, value);
    form->CollectChildren();
    form->BuildFocusList();
    ui.Ui.ShowModal("WForm");
    edit->SetFocused(true);
  }
  void Set(const std::string& prop, const std::string& value) { ui.Set("WForm_EName", prop, value); }
  // Control characters such as Ctrl+A (\x01) or Ctrl+V (\x16) go through KeyPress like letters,
  // which is how the clipboard tests reach the shortcuts.
  void Type(std::u16string_view text) {
    for (char16_t c : text) {
      char16_t k = c;
      ui.Ui.KeyPress(k);
    }
  }
  void Key(int32_t key, TShiftState shift = 0) { ui.Ui.KeyDown(key, shift); }
  std::string Text() const { return WideToUtf8(edit->Caption()); }
  // Gives "(none)" when GetText reports failure, so a clipboard the edit never wrote differs from
  // one holding an empty string.
  std::string Clip() {
    std::string text;
    return ui.Ui.TextClipboard().GetText(text) ? text : "(none)";
  }
};

TEST(Edit, TypingAdmitsWhatFitsTheLimitsAndFilters) {
  struct Case {
    const char* setting;
    const char* value;
    std::u16string typed;
    const char* text;
  };
  const Case cases[] = {
      {"MaxLength", "10", u"AB CD", "AB CD"},
      {"MaxLength", "0", u"ABC\x01\x16", ""},   // nothing, not even Ctrl+A or Ctrl+V
      {"MaxLength", "3", u"ABCDE", "ABC"},
      {"MaxWidth", "20", u"ABCDE", "ABC"},     // 18 pixels stay below 20, 24 would not
      {"InputMode", "imNumbersOnly", u"1A2B3", "123"},
      {"ForbiddenChars", "B;", u"AB;C", "AC"},
      {"MaxLength", "10", u"A\u0416B\uFFFDC", "ABC"},  // characters the font lacks
      {"ReadOnly", "True", u"ABC", ""},
  };
  // Each case gets a fresh box, so no setting or text carries over to the next.
  for (const Case& c : cases) {
    TEditBox box;
    box.Set(c.setting, c.value);
    box.Type(c.typed);
    EXPECT_EQ(box.Text(), c.text) << c.setting << "=" << c.value;
    // The caret index counts from 1: after a text of length n it stands at n + 1, and on an empty
    // text at 1.
    EXPECT_EQ(box.edit->CursorIndex, box.edit->Length() + 1);
  }
}

TEST(Edit, TypingIntoAnUnfocusedEditDoesNothing) {
  TEditBox box;
  box.edit->SetFocused(false);
  box.Type(u"AB");
  EXPECT_EQ(box.Text(), "");
}

// A written caption passes InputMode and ForbiddenChars, so "12A34B5" keeps "12345" and the caret
// moves to 5 + 1 = 6.
TEST(Edit, WrittenCaptionIsFilteredAndPutsTheCaretAtTheEnd) {
  TEditBox box;
  box.Set("InputMode", "imNumbersOnly");
  box.Set("Caption", "12A34B5");
  EXPECT_EQ(box.Text(), "12345");
  EXPECT_EQ(box.edit->CursorIndex, 6);
  box.Set("InputMode", "imNormal");
  box.Set("ForbiddenChars", ";");
  box.Set("Caption", "A;B;CDEFGHIJKLMNOP");  // longer than MaxLength: a written caption may be
  EXPECT_EQ(box.Text(), "ABCDEFGHIJKLMNOP");
}

TEST(Edit, TypingReplacesTheSelectionThatFocusMade) {
  TEditBox box;
  box.Set("Caption", "OLD");
  // Losing the focus and gaining it again selects all of "OLD", so the typed N replaces it rather
  // than being appended.
  box.edit->SetFocused(false);
  box.edit->SetFocused(true);  // gaining the focus selects the whole text
  box.Type(u"N");
  EXPECT_EQ(box.Text(), "N");
}

TEST(Edit, KeysMoveTheCaretAndDelete) {
  TEditBox box;
  box.Type(u"ABCD");
  // From the end of "ABCD" (caret 5), two Lefts put the caret between B and C, where X goes in.
  box.Key(kKeyLeft);
  box.Key(kKeyLeft);
  box.Type(u"X");
  EXPECT_EQ(box.Text(), "ABXCD");
  box.Key(kKeyBack);
  EXPECT_EQ(box.Text(), "ABCD");
  box.Key(kKeyDelete);
  EXPECT_EQ(box.Text(), "ABD");
  box.Key(kKeyEnd);
  box.Key(kKeyDelete);  // at the end: nothing
  EXPECT_EQ(box.Text(), "ABD");
  box.Key(kKeyHome);
  box.Key(kKeyBack);  // at the start: nothing
  EXPECT_EQ(box.Text(), "ABD");
  // From the start, Shift+End selects all three letters; Backspace then deletes the selection, not
  // one character, and the caret returns to 1 on the empty text.
  box.Key(kKeyEnd, kShiftKey);
  EXPECT_EQ(WideToUtf8(box.edit->SelectedText()), "ABD");
  box.Key(kKeyBack);
  EXPECT_EQ(box.Text(), "");
  EXPECT_EQ(box.edit->CursorIndex, 1);
}

TEST(Edit, ShiftedArrowsSelectAndTheClipboardTakesTheSelection) {
  TEditBox box;
  box.Type(u"ABCD");
  // From the end of "ABCD", each Shift+Left widens the selection by one letter, giving "CD".
  box.Key(kKeyLeft, kShiftKey);
  box.Key(kKeyLeft, kShiftKey);
  EXPECT_EQ(WideToUtf8(box.edit->SelectedText()), "CD");
  box.Type(u"\x03");  // Ctrl+C
  EXPECT_EQ(box.Clip(), "CD");
  box.Key(kKeyHome);
  // Home then Shift+Right selects "A", so the cut leaves "BCD"; pasting at the end appends the cut
  // "A".
  box.Key(kKeyRight, kShiftKey);
  box.Type(u"\x18");  // Ctrl+X
  EXPECT_EQ(box.Clip(), "A");
  EXPECT_EQ(box.Text(), "BCD");
  box.Key(kKeyEnd);
  box.Type(u"\x16");  // Ctrl+V
  EXPECT_EQ(box.Text(), "BCDA");
  box.Type(u"\x01");  // Ctrl+A
  EXPECT_EQ(WideToUtf8(box.edit->SelectedText()), "BCDA");
}

TEST(Edit, APasswordIsCutButNotCopied) {
  TEditBox box;
  box.Set("PasswordChar", "*");
  // Ctrl+A selects "AB", but Ctrl+C on a password leaves the clipboard unwritten, while Ctrl+X
  // below still writes the text and removes it.
  box.Type(u"AB\x01\x03");
  EXPECT_EQ(box.Clip(), "(none)");
  box.Type(u"\x18");
  EXPECT_EQ(box.Clip(), "AB");
  EXPECT_EQ(box.Text(), "");
}

TEST(Edit, PasteIsCutToTheLimitsAndFiltered) {
  struct Case {
    std::string clip;
    const char* setting;
    const char* value;
    const char* text;
  };
  const Case cases[] = {
      {"AB\r\nC\tD", "MaxLength", "10", "AB C D"},
      {std::string(1 << 20, 'A'), "MaxLength", "10", "AAAAAAAAAA"},       // a megabyte
      {std::string(1 << 20, 'A'), "MaxWidth", "40", "AAAAAA"},              // 36 of 40 pixels
      {"A\xff\xfe" "B\xc3", "MaxLength", "10", "AB"},                       // bytes that are no UTF-8
      {"1a2b3", "InputMode", "imNumbersOnly", "123"},
      {"", "MaxLength", "10", ""},
  };
  for (const Case& c : cases) {
    TEditBox box;
    box.Set(c.setting, c.value);
    // The paste goes through Ctrl+V on an empty edit; afterwards the caret must stand behind
    // everything that was admitted.
    box.ui.Ui.TextClipboard().SetText(c.clip);
    box.Type(u"\x16");
    EXPECT_EQ(box.Text(), c.text) << c.setting;
    EXPECT_EQ(box.edit->CursorIndex, box.edit->Length() + 1);
  }
}

TEST(Edit, ACaretBeyondAShortenedCaptionIsBroughtBack) {
  TEditBox box;
  box.Type(u"ABCDEFGH");
  box.Key(kKeyHome, kShiftKey);  // selects all eight
  // The selection still spans eight characters of a two-character text; Delete must clamp it to
  // the text and empty it.
  box.Set("Caption", "AB");      // the host writes a shorter text
  box.Key(kKeyDelete);
  EXPECT_EQ(box.Text(), "");
  box.Set("Caption", "XY");
  // A caret and selection bounds out of range on both sides are clamped: Backspace removes the
  // whole "XY", and a caret beyond the end types at the end.
  box.edit->CursorIndex = 40;
  box.edit->SelStart = -3;
  box.edit->SelEnd = 99;
  box.Key(kKeyBack);
  EXPECT_EQ(box.Text(), "");
  box.Set("Caption", "XY");
  box.edit->CursorIndex = 40;
  box.Type(u"Z");
  EXPECT_EQ(box.Text(), "XYZ");
}

TEST(Edit, ClicksPlaceTheCaret) {
  TEditBox box;
  box.Type(u"ABCD");
  // The edit starts at x 100 with no text shift, so x 108 lies 8 pixels in, inside B; the caret
  // goes before B, index 2.
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 108, 55);  // on B (6..11)
  box.ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 108, 55);
  EXPECT_EQ(box.edit->CursorIndex, 2);
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 250, 55);  // behind the text
  box.ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 250, 55);
  EXPECT_EQ(box.edit->CursorIndex, 5);
  // A drag from B to the end selects B, C and D.
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 108, 55);
  box.ui.Ui.MouseMove(kShiftLeftButton, 180, 55);
  box.ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 180, 55);
  EXPECT_EQ(WideToUtf8(box.edit->SelectedText()), "BCD");
  // A double click on B selects the whole word, which here is all of "ABCD".
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton | kShiftDoubleClick, 108, 55);
  EXPECT_EQ(WideToUtf8(box.edit->SelectedText()), "ABCD");
}

TEST(Edit, DrawsTheSelectionAndABlinkingCaret) {
  TEditBox box;
  box.Set("TextShiftLeft", "4");
  box.Set("TextShiftTop", "3");
  box.Type(u"ABCD");
  box.Key(kKeyLeft, kShiftKey);
  box.ui.Ui.Tick(1000);  // an even half second: shown
  EXPECT_EQ(box.edit->ShownCursorPicture, "Caret");
  box.ui.Graphic.Forget();
  box.edit->Draw();
  ASSERT_EQ(box.ui.Graphic.Rects.size(), 1u);  // behind the selected D
  // The selection rectangle starts at 100 + 4 + 18 = 122 (three 6-pixel letters after the shift),
  // is 6 wide for D, and runs from 50 + 3 = 53 down one 10-pixel line to 63.
  EXPECT_EQ(box.ui.Graphic.Rects[0], (TRect{122, 53, 128, 63}));
  ASSERT_EQ(box.ui.Graphic.Draws.size(), 1u);  // the caret before D: 104 + 18 - 1 - 1
  EXPECT_EQ(box.ui.Graphic.Draws[0].X, 120);
  // 1500 is an odd number of half seconds: the caret is hidden and Draw draws no caret picture.
  box.ui.Ui.Tick(1500);
  EXPECT_EQ(box.edit->ShownCursorPicture, "");
  box.ui.Graphic.Forget();
  box.edit->Draw();
  EXPECT_TRUE(box.ui.Graphic.Draws.empty());
}

TEST(Edit, APasswordIsDrawnMasked) {
  TEditBox box;
  box.Set("PasswordChar", "*");
  box.Type(u"AB");
  box.ui.Graphic.Forget();
  box.edit->Draw();
  // The blank stands in for "*" in the test font: two of them, no selection background.
  EXPECT_TRUE(box.ui.Graphic.Rects.empty());
}

TEST(InterfaceLoader, AClassThatIsNotRegisteredIsNamedInTheLog) {
  TRecordingUi ui;
  ui.LoadText(R"(<KelInterface>
  <o c="TKelForm"><p n="Name">WForm</p><p n="ParentName">Screen</p></o>
  <o c="TKelGadget"><p n="Name">WForm_GThing</p><p n="ParentName">WForm</p></o>
</KelInterface>)");
  // The registered form before the unknown class is still created.
  EXPECT_TRUE(LogHas("[ClassName:TKelGadget] Class is not registered: object \"WForm_GThing\" is not created!"));
  EXPECT_NE(ui.Ui.GetObjectByName("WForm"), nullptr);
}

}  // namespace
}  // namespace zv::test
