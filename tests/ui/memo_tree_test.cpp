// The memo (its "%." line breaks, wrapping, the caret's keys, limits) and the tree (rebuilding
// the lines in view, expanding and selecting by clicks and captions, moving items, scrolling
// with a slider).
#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "ui/widgets/kel_form.h"
#include "ui/widgets/kel_memo.h"
#include "ui/widgets/kel_slider.h"
#include "ui/widgets/kel_tree.h"
#include "ui_fixture.h"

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

// ---- Tree ---------------------------------------------------------------------------------------

constexpr const char* kPacks = R"(<Items>
  <i t="Pack A" x="1"><i t="Level 1"/><i t="Level 2"/><i t="Level 3"/></i>
  <i t="Pack B"><i t="Level 4"/></i>
  <i t="Single"/>
</Items>)";

struct TTreeBox {
  TRecordingUi ui;
  TKelTree* tree = nullptr;

  explicit TTreeBox(int height = 100) {
    ui.AddFont("F", 10, SimpleMetrics() + ",48:300:0:0:5:1,49:306:0:0:5:1,50:312:0:0:5:1,51:318:0:0:5:1,52:324:0:0:5:1");
    ui.Graphic.PictureSizes["Plus"] = {10, 10};
    auto* form = ui.Add<TKelForm>("WForm", "Screen");
    ui.Set("WForm", "Width", "800");
    ui.Set("WForm", "Height", "600");
    tree = ui.Add<TKelTree>("WForm_TPacks", "WForm");
    for (auto [prop, value] : {std::pair{"Width", "200"}, {"FontName", "F"}, {"DeepIndent", "20"},
                               {"ExpandedImage", "Plus"}, {"CollapsedImage", "Plus"}, {"Visible", "True"}})
      ui.Set("WForm_TPacks", prop, value);
    ui.Set("WForm_TPacks", "Height", std::to_string(height));
    ui.Set("WForm_TPacks", "Text", kPacks);
    form->CollectChildren();
    ui.Ui.ShowModal("WForm");
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> lines;
    for (const TTreeItem& line : tree->ViewItems)
      if (line.Item != nullptr) lines.push_back(std::string(line.Indent / 20, '>') + WideToUtf8(line.Caption));
    return lines;
  }
};

TEST(Tree, AnItemWithoutTheMarkIsCollapsedAndItsExpanderTogglesIt) {
  TTreeBox box;
  EXPECT_EQ(box.Shown(), (std::vector<std::string>{"Pack A", "Pack B", "Single"}));
  EXPECT_EQ(box.tree->TotalLines, 3);
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 5, 5);  // Pack A's expander
  EXPECT_EQ(box.Shown(), (std::vector<std::string>{"Pack A", ">Level 1", ">Level 2", ">Level 3", "Pack B", "Single"}));
  EXPECT_NE(box.tree->Text().find("c=\"False\""), std::string::npos);
  EXPECT_NE(box.tree->Text().find("x=\"1\""), std::string::npos);  // other attributes stay
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 5, 5);
  EXPECT_EQ(box.Shown().size(), 3u);
  EXPECT_NE(box.tree->Text().find("c=\"True\""), std::string::npos);
}

TEST(Tree, SelectingByCaptionsAndByClicks) {
  TTreeBox box;
  box.tree->SelectItem("Items", "Single");
  ASSERT_NE(box.tree->GetSelectedItem(), nullptr);
  EXPECT_EQ(box.tree->GetSelectedItem()->FindAttribute("t")->Value, "Single");
  box.tree->SelectItem("Pack B", "Level 4");  // expands the pack
  EXPECT_EQ(box.tree->GetSelectedItem()->FindAttribute("t")->Value, "Level 4");
  EXPECT_EQ(box.Shown(), (std::vector<std::string>{"Pack A", "Pack B", ">Level 4", "Single"}));
  EXPECT_EQ(box.tree->Text().find("s=\"True\"", box.tree->Text().find("Single")), std::string::npos);
  box.tree->SelectItem("Pack B", "No such level");
  EXPECT_EQ(box.tree->GetSelectedItem()->FindAttribute("t")->Value, "Level 4");
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 20, 5);  // Pack A's caption
  EXPECT_EQ(box.tree->GetSelectedItem()->FindAttribute("t")->Value, "Pack A");
  box.tree->SelectItem("Pack (\")", "x");  // captions with selector characters find nothing
}

TEST(Tree, AnItemWithAPictureTakesClicksOverItsWholeCaption) {
  TTreeBox box;
  box.ui.Set("WForm_TPacks", "Text", R"(<Items><i t="Plain"/><i t="Pic" p="Plus"/></Items>)");
  const TTreeItem& pic = box.tree->ViewItems[1];
  ASSERT_EQ(pic.ItemPictureWidth, 10);
  // The caption is drawn after the expander, the picture and the two indents (3 each).
  const int32_t drawnEnd = box.tree->ScreenX + 10 + 3 + 10 + 3 + pic.CaptionWidth;
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, drawnEnd - 2, box.tree->ScreenY + pic.LineTop + 2);
  ASSERT_NE(box.tree->GetSelectedItem(), nullptr);
  EXPECT_EQ(box.tree->GetSelectedItem()->FindAttribute("t")->Value, "Pic");
  // Without a picture the area is the caption's width from the expander, as before.
  const TTreeItem& plain = box.tree->ViewItems[0];
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, box.tree->ScreenX + 10 + plain.CaptionWidth + 2,
                      box.tree->ScreenY + plain.LineTop + 2);
  EXPECT_EQ(box.tree->GetSelectedItem()->FindAttribute("t")->Value, "Pic");
}

TEST(Tree, LevelsMoveWithinTheirPackOnly) {
  TTreeBox box;
  box.tree->SelectItem("Pack A", "Level 2");
  box.tree->Draw();  // the bar finds its line
  box.tree->MoveItemUp();
  EXPECT_EQ(box.Shown(), (std::vector<std::string>{"Pack A", ">Level 2", ">Level 1", ">Level 3", "Pack B", "Single"}));
  box.tree->Draw();
  box.tree->MoveItemUp();  // the first child stays
  EXPECT_EQ(box.Shown()[1], ">Level 2");
  box.tree->SelectItem("Pack A", "Level 3");
  box.tree->Draw();
  box.tree->MoveItemDown();  // the last child stays
  EXPECT_EQ(box.Shown()[3], ">Level 3");
  box.tree->SelectItem("Items", "Pack B");
  box.tree->Draw();
  box.tree->MoveItemUp();  // top-level items stay
  EXPECT_EQ(box.Shown()[4], "Pack B");
  EXPECT_EQ(box.tree->GetSelectedItem()->FindAttribute("t")->Value, "Pack B");
}

TEST(Tree, ScrollsByWheelAndSliderAndForgetsASelectionOutOfView) {
  TTreeBox box(30);  // three lines in view
  box.tree->SelectItem("Pack A", "Level 1");
  EXPECT_EQ(box.tree->TotalLines, 6);
  auto* slider = box.ui.Add<TKelSlider>("WForm_SPacks", "WForm");
  box.ui.Set("WForm_SPacks", "LinkedObjectName", "WForm_TPacks");
  EXPECT_EQ(slider->Max(), 3);
  bool handled = false;
  box.ui.Ui.MouseWheel(0, -kWheelDelta, TPoint{5, 5}, handled);
  EXPECT_EQ(box.tree->TopIndex, 1);
  EXPECT_EQ(slider->Position(), 1);
  box.ui.Ui.MouseWheel(0, -kWheelDelta, TPoint{500, 500}, handled);  // outside: nothing
  EXPECT_EQ(box.tree->TopIndex, 1);
  slider->SetPosition(3);
  slider->SetPosition(3);
  EXPECT_EQ(box.tree->TopIndex, 3);
  EXPECT_EQ(box.Shown(), (std::vector<std::string>{">Level 3", "Pack B", "Single"}));
  EXPECT_EQ(box.tree->GetSelectedItem(), nullptr);  // Level 1 is out of view
  EXPECT_NE(box.tree->Text().find("s=\"True\""), std::string::npos);
}

TEST(Tree, BadMarksReadAsMissing) {
  TTreeBox box;
  box.ui.Set("WForm_TPacks", "Text", R"(<Items><i t="P" c="maybe"><i t="L"/></i></Items>)");
  EXPECT_EQ(box.Shown(), std::vector<std::string>{"P"});
  box.tree->Draw();
  EXPECT_TRUE(LogHas("\"maybe\" is not a Boolean value of \"c\"; read as if it were missing"));
}

}  // namespace
}  // namespace zv::test
