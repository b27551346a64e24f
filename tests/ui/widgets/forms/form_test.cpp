// Forms and tab forms: the focus order, keys, head-line dragging, rectangle properties,
// tab groups, renaming, picture lists, cloning, drawing under opaque rectangles.
#include <gtest/gtest.h>

#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/labels/kel_label.h"
#include "ui/widgets/forms/kel_tab_form.h"
#include "tests/ui/ui_fixture.h"

namespace zv::test {
namespace {

// A 300 x 200 form placed at (50, 60) under the screen.
class Forms : public ::testing::Test {
protected:
  void SetUp() override {
    form = ui.Add<TKelForm>("WForm", "Screen");
    ui.Set("WForm", "Left", "50");
    ui.Set("WForm", "Top", "60");
    ui.Set("WForm", "Width", "300");
    ui.Set("WForm", "Height", "200");
  }
  // Three focusable children with tab orders 0, 1, 2 (or the given ones).
  std::vector<TTestFocusable*> AddFocusables(std::vector<int> orders = {0, 1, 2}) {
    std::vector<TTestFocusable*> list;
    for (size_t i = 0; i < orders.size(); ++i) {
      auto* w = ui.Add<TTestFocusable>("WF" + std::to_string(i), "WForm");
      w->SetTabOrderQuietly(orders[i]);
      list.push_back(w);
    }
    // Children are collected before the focus list is built from their tab orders.
    form->CollectChildren();
    form->BuildFocusList();
    return list;
  }
  // Each widget contributes one character, '1' if focused and '0' if not, so "010" means only the
  // second one has the focus.
  static std::string Focus(const std::vector<TTestFocusable*>& list) {
    std::string s;
    for (auto* w : list) s += w->Focused() ? '1' : '0';
    return s;
  }
  TRecordingUi ui;
  TKelForm* form = nullptr;
};

TEST_F(Forms, TabMovesTheFocusAround) {
  auto w = AddFocusables();
  int32_t tab = kKeyTab;
  w[2]->SetFocusedQuietly(true);
  // TAB from the last entry wraps to the first, and Shift+TAB from the first wraps to the last.
  form->KeyDown(tab, 0);
  EXPECT_EQ(Focus(w), "100");
  form->KeyDown(tab, kShiftKey);
  EXPECT_EQ(Focus(w), "001");
  form->KeyDown(tab, kShiftKey);
  EXPECT_EQ(Focus(w), "010");
  for (auto* f : w) f->SetFocusedQuietly(false);
  form->KeyDown(tab, 0);  // nothing focused: entry 1 takes it
  EXPECT_EQ(Focus(w), "010");
  for (auto* f : w) EXPECT_TRUE(f->Keys.empty());  // TAB goes nowhere else
}

TEST_F(Forms, GapsAndNegativeTabOrdersAreSkipped) {
  // Tab orders 0 and 3 make a four-entry list with empty places at indexes 1 and 2, and the order
  // -1 leaves WF2 out of the list.
  auto w = AddFocusables({0, 3, -1});
  ASSERT_EQ(form->FocusList.size(), 4u);
  EXPECT_EQ(form->FocusList[1], nullptr);
  int32_t tab = kKeyTab;
  w[0]->SetFocusedQuietly(true);
  // TAB from index 0 passes over the two empty places to WF1 at index 3, and the next TAB wraps
  // back to WF0.
  form->KeyDown(tab, 0);
  EXPECT_EQ(Focus(w), "010");
  form->KeyDown(tab, 0);
  EXPECT_EQ(Focus(w), "100");
  form->KeyDown(tab, kShiftKey);
  EXPECT_EQ(Focus(w), "010");
  // A deleted focusable leaves an empty place, never a dangling one.
  ui.Ui.DeleteObject("WF1");
  form->KeyDown(tab, 0);
  EXPECT_FALSE(w[0]->Focused());  // no other entry to move to
  EXPECT_EQ(form->FocusList, (std::vector<TKelFocusedObject*>{w[0], nullptr, nullptr, nullptr}));
}

// Keys go first to the focused widget in this form's focus list; only when there is none do they
// go on to child forms and their focused widgets.
TEST_F(Forms, KeysGoToTheFocusedChildAndChildForms) {
  auto w = AddFocusables();
  TKelForm* inner = ui.Add<TKelForm>("WInner", "WForm");
  auto* deep = ui.Add<TTestFocusable>("WDeep", "WInner");
  form->CollectChildren();
  inner->CollectChildren();
  inner->BuildFocusList();
  deep->SetFocusedQuietly(true);
  w[1]->SetFocusedQuietly(true);
  int32_t key = 65;
  form->KeyDown(key, 0);
  EXPECT_EQ(w[1]->Keys, (std::vector<int32_t>{65}));
  EXPECT_TRUE(w[0]->Keys.empty());
  // The walk stopped at the focused child before reaching the child form.
  EXPECT_TRUE(deep->Keys.empty());
  w[1]->SetFocusedQuietly(false);
  form->KeyDown(key, 0);
  EXPECT_EQ(deep->Keys, (std::vector<int32_t>{65}));
}

// HeadLine is taken relative to the form, so the strip covers screen x 50 to 150 and y 60 to 80;
// both x edges count as outside, and the right button never starts a drag.
TEST_F(Forms, HeadLineEdgesAreOutside) {
  ui.Set("WForm", "HeadLine", "0;0;100;20;");
  form->MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 50, 70);  // X = ScreenX + Left
  EXPECT_FALSE(form->Dragging);
  form->MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 150, 70);  // X = ScreenX + Right
  EXPECT_FALSE(form->Dragging);
  form->MouseDown(TMouseButton::mbRight, kShiftRightButton, 51, 70);
  EXPECT_FALSE(form->Dragging);
  form->MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 51, 61);
  EXPECT_TRUE(form->Dragging);
}

TEST_F(Forms, DraggingMovesFormAndChildrenInsideTheScreenOnly) {
  ui.Set("WForm", "HeadLine", "0;0;300;20;");
  auto* label = ui.Add<TKelLabel>("WLabel", "WForm");
  ui.Set("WLabel", "Left", "10");
  ui.Set("WLabel", "Top", "30");
  form->CollectChildren();
  form->MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 100, 70);
  ASSERT_TRUE(form->Dragging);
  // Moving from (100, 70) to (130, 90) shifts the form by 30 and 20 to (80, 80), and the label
  // follows to (80 + 10, 80 + 30).
  form->MouseMove(kShiftLeftButton, 130, 90);
  EXPECT_EQ(form->Left(), 80);
  EXPECT_EQ(form->Top(), 80);
  EXPECT_EQ(label->ScreenX, 90);
  EXPECT_EQ(label->ScreenY, 110);
  EXPECT_TRUE(ui.Ui.BumpDirty);
  form->MouseMove(kShiftLeftButton, 801, 95);  // beyond the right edge: ignored
  EXPECT_EQ(form->Left(), 80);
  form->MouseMove(kShiftLeftButton, 800, 95);  // the edge itself still counts
  // The shift is measured from the last accepted point, x 130, so it is 670, and Left becomes 80 +
  // 670 = 750.
  EXPECT_EQ(form->Left(), 750);
  form->MouseMove(0, 100, 70);  // without the button held, no drag
  EXPECT_EQ(form->Left(), 750);
  form->MouseUp(TMouseButton::mbLeft, 0, 100, 70);
  EXPECT_FALSE(form->Dragging);
}

TEST_F(Forms, AChildDeletedDuringADragIsForgotten) {
  ui.Set("WForm", "HeadLine", "0;0;300;20;");
  ui.Add<TKelLabel>("WLabel", "WForm");
  form->CollectChildren();
  form->MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 100, 70);
  ui.Ui.DeleteObject("WLabel");
  // The form still moves by the same 30 to Left 80 after WLabel is deleted.
  form->MouseMove(kShiftLeftButton, 130, 90);  // must not touch the deleted label
  EXPECT_EQ(form->Left(), 80);
}

// Each number counts only when a ';' follows it, leading spaces are allowed, numbers after the
// fourth are ignored, and empty text leaves the rectangle unchanged.
TEST(FormRectText, ReadsNumbersEndedBySemicolons) {
  struct Case {
    const char* text;
    TRect expected;
  };
  const Case cases[] = {
      {"1;2;3;4;", {1, 2, 3, 4}},
      {"1;2;3;4", {1, 2, 3, 9}},  // the last number has no ";": Bottom unchanged
      {"1;2;3;4;5;6;", {1, 2, 3, 4}},
      {"-5; 6;7;8;", {-5, 6, 7, 8}},
      {"", {9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    TRect r{9, 9, 9, 9};
    ParseRectText(c.text, r);
    EXPECT_EQ(r, c.expected) << c.text;
  }
  TRect r{9, 9, 9, 9};
  // A bad number throws TPropertyError, but the fields read before it keep their new values.
  EXPECT_THROW(ParseRectText("1;x;3;4;", r), TPropertyError);
  EXPECT_EQ(r.Left, 1);  // numbers before the bad one are kept
  EXPECT_EQ(RectText({1, -2, 3, 4}), "1;-2;3;4;");
}

TEST_F(Forms, RectanglePropertiesReadBack) {
  // An unset OpaqueRect reads back as four zeros, written in the same semicolon-ended form that
  // ParseRectText reads.
  EXPECT_EQ(ui.Ui.GetObjectValue("WForm", "OpaqueRect").AsText(), "0;0;0;0;");
  ui.Set("WForm", "OpaqueRect", "10;20;30;40;");
  EXPECT_EQ(ui.Ui.GetObjectValue("WForm", "OpaqueRect").AsText(), "10;20;30;40;");
  EXPECT_EQ(form->OpaqueRect, (TRect{10, 20, 30, 40}));
}

// Only tab forms with the same parent and the same TabGroup are hidden; group 2 and the group-1
// tab form under WSecond stay visible.
TEST_F(Forms, ShowingATabFormHidesItsGroupInItsParent) {
  auto tab = [&](const std::string& name, const std::string& parent, int group) {
    auto* t = ui.Add<TKelTabForm>(name, parent);
    t->TabGroup = group;
    t->SetVisible(true);
    return t;
  };
  TKelTabForm* a = tab("WA", "WForm", 1);
  TKelTabForm* b = tab("WB", "WForm", 1);
  TKelTabForm* other = tab("WOther", "WForm", 2);
  TKelForm* second = ui.Add<TKelForm>("WSecond", "Screen");
  TKelTabForm* elsewhere = tab("WElsewhere", "WSecond", 1);
  form->CollectChildren();
  second->CollectChildren();
  b->Dirty = false;
  ui.Set("WA", "Visible", "True");
  EXPECT_TRUE(a->Visible());
  EXPECT_FALSE(b->Visible());
  EXPECT_FALSE(b->Dirty);  // cleared directly, without its own effects
  EXPECT_TRUE(other->Visible());
  EXPECT_TRUE(elsewhere->Visible());
}

TEST_F(Forms, RenamingKeepsTheChildren) {
  auto* label = ui.Add<TKelLabel>("WLabel", "WForm");
  form->CollectChildren();
  // Renaming the form rewrites each child's ParentName, so collecting children again under the new
  // name still finds the label.
  ui.Set("WForm", "Name", "WRenamed");
  EXPECT_EQ(label->ParentName, "WRenamed");
  form->CollectChildren();
  EXPECT_EQ(form->Children, (std::vector<TKelInterfaceObject*>{label}));
}

TEST_F(Forms, PictureListHoldsEachNameOnce) {
  ui.Set("WForm", "Picture", "Back");
  auto* a = ui.Add<TKelLabel>("WA", "WForm");
  auto* b = ui.Add<TKelLabel>("WB", "WForm");
  a->SetPicture("Button");
  a->MouseOverPicture = "ButtonOver";
  b->SetPicture("Button");
  b->MouseDownPicture = "Back";
  form->CollectChildren();
  // The form's picture, then the children's names each once.
  EXPECT_EQ(form->GetPictures(), "Back\r\nButton\r\nButtonOver\r\nBack");
  EXPECT_EQ(ui.Ui.GetPictureList(), "Back\r\nButton\r\nButtonOver");
}

// The clone's name joins the copy's name to the child's name, "WCopy" + "_LText", and the clone is
// a new object whose parent is the copy.
TEST_F(Forms, AssignClonesTheChildren) {
  auto* label = ui.Add<TKelLabel>("_LText", "WForm");
  ui.Set("_LText", "Caption", "HELLO");
  ui.Set("_LText", "Left", "7");
  form->CollectChildren();
  TKelForm* copy = ui.Add<TKelForm>("WCopy", "Screen");
  copy->Assign(*form);
  ASSERT_EQ(copy->Children.size(), 1u);
  auto* cloned = ui.Ui.GetObjectAs<TKelLabel>("WCopy_LText");
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(copy->Children[0], cloned);
  EXPECT_EQ(cloned->Caption(), "HELLO");
  EXPECT_EQ(cloned->Left(), 7);
  EXPECT_EQ(cloned->Parent(), copy);
  EXPECT_NE(cloned, label);
}

TEST_F(Forms, DrawUncoveredSkipsWhatIsWhollyCovered) {
  ui.Set("WForm", "Picture", "Back");
  for (const char* name : {"WIn", "WOut"}) {
    ui.Add<TKelLabel>(name, "WForm");
    ui.Set(name, "Picture", std::string(name) + "Pic");
    ui.Set(name, "Width", "10");
    ui.Set(name, "Height", "10");
    ui.Set(name, "Visible", "True");
  }
  ui.Set("WOut", "Left", "100");
  form->CollectChildren();
  // The covering rectangle fully holds WIn at screen x 50 to 60 but not WOut at x 150 to 160, and
  // Back is drawn because the form is not wholly covered.
  form->DrawUncovered({TRect{50, 60, 120, 120}});
  EXPECT_EQ(ui.Graphic.DrawnPictures(), (std::vector<std::string>{"Back", "WOutPic"}));
  ui.Graphic.Forget();
  // A rectangle the size of the whole screen covers the form and every child, so nothing is drawn.
  form->DrawUncovered({TRect{0, 0, 800, 600}});
  EXPECT_TRUE(ui.Graphic.Draws.empty());
}

// WA and WB are each other's parent, and the test passes if SetParents, collecting children, Draw
// and SetLeft all return.
TEST_F(Forms, CyclicParentsEndInsteadOfRecursing) {
  TKelForm* a = ui.Add<TKelForm>("WA", "WB");
  TKelForm* b = ui.Add<TKelForm>("WB", "WA");
  ui.Ui.SetParents();
  a->CollectChildren();
  b->CollectChildren();
  a->SetVisible(true);
  b->SetVisible(true);
  a->Draw();
  a->SetLeft(5);
  SUCCEED();
}

// Hiding a form sets its StartTime back to 0.
TEST_F(Forms, HidingResetsTheStartTime) {
  form->StartTime = 1234;
  form->SetVisible(false);
  EXPECT_EQ(form->StartTime, 0u);
}

}  // namespace
}  // namespace zv::test
