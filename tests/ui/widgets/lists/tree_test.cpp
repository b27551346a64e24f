// The tree: rebuilding the lines in view, expanding and selecting by clicks and captions,
// moving items, scrolling with a slider.
#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "tests/ui/ui_fixture.h"
#include "ui/widgets/choices/kel_slider.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/lists/kel_tree.h"

namespace zv::test {
namespace {

// Pack A carries an extra attribute "x" that the expander must keep. No item carries the "c" mark,
// so every pack starts collapsed. Pack A has three levels, Pack B one, and Single none.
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
    // Both expander images are "Plus" at 10 x 10, so every line begins with a 10-pixel expander.
    ui.Graphic.PictureSizes["Plus"] = {10, 10};
    auto* form = ui.Add<TKelForm>("WForm", "Screen");
    ui.Set("WForm", "Width", "800");
    ui.Set("WForm", "Height", "600");
    tree = ui.Add<TKelTree>("WForm_TPacks", "WForm");
    // DeepIndent 20 is also what Shown divides by to print one ">" per level.
    for (auto [prop, value] : {std::pair{"Width", "200"}, {"FontName", "F"}, {"DeepIndent", "20"},
                               {"ExpandedImage", "Plus"}, {"CollapsedImage", "Plus"}, {"Visible", "True"}})
      ui.Set("WForm_TPacks", prop, value);
    // The height sets how many lines are in view: 100 holds all of them, 30 holds three.
    ui.Set("WForm_TPacks", "Height", std::to_string(height));
    ui.Set("WForm_TPacks", "Text", kPacks);
    form->CollectChildren();
    ui.Ui.ShowModal("WForm");
  }
  // Entries without an item are skipped. Each line's indent over 20 gives its depth, so a level
  // under a pack prints as ">Level 1".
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
  // (5, 5) lies in the first line's 10-pixel expander. Expanding writes c="False" into Text and
  // keeps the other attributes, and the second click below writes c="True" and collapses again.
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
  // The first caption names the parent, and "Items" stands for the root element.
  box.tree->SelectItem("Items", "Single");
  ASSERT_NE(box.tree->GetSelectedItem(), nullptr);
  EXPECT_EQ(box.tree->GetSelectedItem()->FindAttribute("t")->Value, "Single");
  // Selecting a child of a collapsed pack expands the pack, so ">Level 4" joins the view.
  box.tree->SelectItem("Pack B", "Level 4");  // expands the pack
  EXPECT_EQ(box.tree->GetSelectedItem()->FindAttribute("t")->Value, "Level 4");
  EXPECT_EQ(box.Shown(), (std::vector<std::string>{"Pack A", "Pack B", ">Level 4", "Single"}));
  // No s="True" may follow "Single" in Text: selecting Level 4 moved the mark away.
  EXPECT_EQ(box.tree->Text().find("s=\"True\"", box.tree->Text().find("Single")), std::string::npos);
  // An unknown caption leaves the current selection as it was.
  box.tree->SelectItem("Pack B", "No such level");
  EXPECT_EQ(box.tree->GetSelectedItem()->FindAttribute("t")->Value, "Level 4");
  // x 20 is past the 10-pixel expander, on the caption, so the click selects Pack A without
  // toggling it.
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
  // Without a picture the hit area ends at ScreenX + 10 + CaptionWidth. Two pixels further misses,
  // so the selection stays on "Pic".
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, box.tree->ScreenX + 10 + plain.CaptionWidth + 2,
                      box.tree->ScreenY + plain.LineTop + 2);
  EXPECT_EQ(box.tree->GetSelectedItem()->FindAttribute("t")->Value, "Pic");
}

TEST(Tree, LevelsMoveWithinTheirPackOnly) {
  TTreeBox box;
  box.tree->SelectItem("Pack A", "Level 2");
  box.tree->Draw();  // the bar finds its line
  // Moving swaps the selected level with its neighbour inside the same pack. Each move here
  // follows a Draw.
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
  // Selecting Level 1 expanded Pack A: three top items and three levels make 6 lines.
  EXPECT_EQ(box.tree->TotalLines, 6);
  auto* slider = box.ui.Add<TKelSlider>("WForm_SPacks", "WForm");
  box.ui.Set("WForm_SPacks", "LinkedObjectName", "WForm_TPacks");
  // The slider's range is the lines that can scroll out: 6 total less 3 in view is 3.
  EXPECT_EQ(slider->Max(), 3);
  bool handled = false;
  // A wheel step over the tree scrolls one line, and the linked slider follows to 1.
  box.ui.Ui.MouseWheel(0, -kWheelDelta, TPoint{5, 5}, handled);
  EXPECT_EQ(box.tree->TopIndex, 1);
  EXPECT_EQ(slider->Position(), 1);
  box.ui.Ui.MouseWheel(0, -kWheelDelta, TPoint{500, 500}, handled);  // outside: nothing
  EXPECT_EQ(box.tree->TopIndex, 1);
  slider->SetPosition(3);
  slider->SetPosition(3);
  EXPECT_EQ(box.tree->TopIndex, 3);
  // At TopIndex 3 the view holds Level 3, Pack B and Single, so Level 1 has left the view.
  EXPECT_EQ(box.Shown(), (std::vector<std::string>{">Level 3", "Pack B", "Single"}));
  EXPECT_EQ(box.tree->GetSelectedItem(), nullptr);  // Level 1 is out of view
  // The selection is forgotten only in the view; Text still marks an item with s="True".
  EXPECT_NE(box.tree->Text().find("s=\"True\""), std::string::npos);
}

TEST(Tree, BadMarksReadAsMissing) {
  TTreeBox box;
  // "maybe" is not a Boolean, so the pack shows collapsed, as if "c" were missing.
  box.ui.Set("WForm_TPacks", "Text", R"(<Items><i t="P" c="maybe"><i t="L"/></i></Items>)");
  EXPECT_EQ(box.Shown(), std::vector<std::string>{"P"});
  box.tree->Draw();
  EXPECT_TRUE(LogHas("\"maybe\" is not a Boolean value of \"c\"; read as if it were missing"));
}

}  // namespace
}  // namespace zv::test
