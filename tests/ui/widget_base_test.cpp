// The widget base: alignment, writes ignored while aligned or auto-sized, picture placement,
// the dirty mark, the hit test, copying, and the focusable widget's tab order.
#include <gtest/gtest.h>

#include "ui/engine/kel_focused_object.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/labels/kel_label.h"
#include "ui_fixture.h"
#include "ui_test_widgets.h"

namespace zv::test {
namespace {

class WidgetBase : public ::testing::Test {
protected:
  void SetUp() override {
    ui.Graphic.PictureSizes["Pic"] = {40, 20};
    form = ui.Add<TKelForm>("WForm", "Screen");
    ui.Set("WForm", "Width", "800");
    ui.Set("WForm", "Height", "600");
    form->CollectChildren();
  }
  TKelForm* AddChild(const std::string& name) {
    TKelForm* f = ui.Add<TKelForm>(name, "WForm");
    form->CollectChildren();
    return f;
  }
  TRecordingUi ui;
  TKelForm* form = nullptr;
};

TEST_F(WidgetBase, AlignmentFormulas) {
  struct Case {
    const char* hAlign;
    const char* vAlign;
    int left, top, width, height;
  };
  // A 100 x 50 widget with shifts 10 and -5 in an 800 x 600 form.
  const Case cases[] = {
      {"haLeft", "vaTop", 10, -5, 100, 50},     {"haCenter", "vaCenter", 360, 270, 100, 50},
      {"haRight", "vaBottom", 710, 545, 100, 50}, {"haJustify", "vaJustify", 0, 0, 800, 600},
      {"haNone", "vaNone", 7, 8, 100, 50},
  };
  for (const Case& c : cases) {
    TKelForm* w = AddChild(std::string("W_") + c.hAlign);
    const std::string n = w->Name();
    ui.Set(n, "Left", "7");
    ui.Set(n, "Top", "8");
    ui.Set(n, "Width", "100");
    ui.Set(n, "Height", "50");
    ui.Set(n, "ShiftLeft", "10");
    ui.Set(n, "ShiftTop", "-5");
    ui.Set(n, "HAlign", c.hAlign);
    ui.Set(n, "VAlign", c.vAlign);
    EXPECT_EQ(w->Left(), c.left) << c.hAlign;
    EXPECT_EQ(w->Top(), c.top) << c.vAlign;
    EXPECT_EQ(w->Width(), c.width) << c.hAlign;
    EXPECT_EQ(w->Height(), c.height) << c.vAlign;
  }
}

// With no parent form the widget aligns to the screen width set just above: (1000 - 200) / 2 =
// 400, and ScreenX matches Left because no form offset is added.
TEST_F(WidgetBase, TopLevelWidgetsAlignToTheScreen) {
  ui.Ui.ScreenWidth = 1000;
  TKelForm* top = ui.Add<TKelForm>("WTop", "Nothing");
  ui.Set("WTop", "Width", "200");
  ui.Set("WTop", "HAlign", "haCenter");
  EXPECT_EQ(top->Left(), 400);
  EXPECT_EQ(top->ScreenX, 400);
}

// Once aligned or auto-sized, both property writes and direct setter calls are dropped, so the
// values derived from the alignment or the picture stay.
TEST_F(WidgetBase, WritesIgnoredWhileAlignedOrAutoSized) {
  TKelForm* w = AddChild("W");
  ui.Set("W", "Width", "100");
  // Centering fixes Left at (800 - 100) / 2 = 350, so the Left of 5 written next and the
  // SetPosition call are both ignored.
  ui.Set("W", "HAlign", "haCenter");
  ui.Set("W", "Left", "5");
  EXPECT_EQ(w->Left(), 350);
  w->SetPosition(1, 2);
  EXPECT_EQ(w->Left(), 350);

  // asPicture takes the 40 x 20 size registered for Pic in SetUp, after which a Width write of 300
  // has no effect.
  ui.Set("W", "AutoSize", "asPicture");
  ui.Set("W", "Picture", "Pic");
  EXPECT_EQ(w->Width(), 40);
  EXPECT_EQ(w->Height(), 20);
  ui.Set("W", "Width", "300");
  EXPECT_EQ(w->Width(), 40);
}

// A name the graphic layer does not know changes neither the widget's size nor the picture offset
// already computed from an earlier picture.
TEST_F(WidgetBase, UnknownPictureLeavesSizeAndOffset) {
  TKelForm* w = AddChild("W");
  ui.Set("W", "Width", "100");
  ui.Set("W", "Height", "60");
  ui.Set("W", "PictureHAlign", "phaCenter");
  ui.Set("W", "Picture", "Pic");
  // Centering the 40-wide Pic in a 100-wide widget gives (100 - 40) / 2 = 30.
  EXPECT_EQ(w->PictureOffsetX, 30);
  ui.Set("W", "Picture", "NoSuchPicture");
  EXPECT_EQ(w->Width(), 100);
  EXPECT_EQ(w->PictureOffsetX, 30);

  TKelForm* sized = AddChild("WSized");
  ui.Set("WSized", "AutoSize", "asPicture");
  ui.Set("WSized", "Picture", "Pic");
  EXPECT_EQ(sized->Width(), 40);
  ui.Set("WSized", "Picture", "NoSuchPicture");
  EXPECT_EQ(sized->Width(), 40);  // the size Pic gave
  EXPECT_EQ(sized->Height(), 20);
}

// With the default placement the offsets are just the shifts; aligned placements add the shift to
// the aligned position.
TEST_F(WidgetBase, PictureOffsets) {
  TKelForm* w = AddChild("W");
  ui.Set("W", "Width", "100");
  ui.Set("W", "Height", "60");
  ui.Set("W", "Picture", "Pic");
  ui.Set("W", "PictureShiftLeft", "3");
  ui.Set("W", "PictureShiftTop", "4");
  EXPECT_EQ(w->PictureOffsetX, 3);
  EXPECT_EQ(w->PictureOffsetY, 4);
  ui.Set("W", "PictureHAlign", "phaRight");
  ui.Set("W", "PictureVAlign", "pvaCenter");
  // Right alignment places the picture at width minus picture width, 100 - 40 = 60, plus the shift
  // 3, giving 63.
  EXPECT_EQ(w->PictureOffsetX, 100 + 3 - 40);
  // Vertical centering gives (60 - 20) / 2 = 20, plus the shift 4, giving 24.
  EXPECT_EQ(w->PictureOffsetY, 30 - 10 + 4);
  ui.Set("W", "PictureVAlign", "pvaBottom");
  // Bottom alignment gives 60 - 20 = 40, plus the shift 4, giving 44.
  EXPECT_EQ(w->PictureOffsetY, 60 - 20 + 4);
  EXPECT_EQ(w->PictureWidth, 40);
}

// OldRect keeps the rectangle from before the first change after the dirty mark was cleared, so
// the second Left write does not overwrite it.
TEST_F(WidgetBase, FirstChangeKeepsTheOldRectangle) {
  TKelForm* w = AddChild("W");
  ui.Set("W", "Left", "10");
  ui.Set("W", "Top", "20");
  ui.Set("W", "Width", "30");
  ui.Set("W", "Height", "40");
  w->Dirty = false;
  ui.Set("W", "Left", "50");
  ui.Set("W", "Left", "90");
  EXPECT_TRUE(w->Dirty);
  // Rectangles here hold left, top, right, bottom, with right = left + width and bottom = top +
  // height.
  EXPECT_EQ(w->OldRect, (TRect{10, 20, 40, 60}));
  EXPECT_EQ(w->CurrentRect(), (TRect{90, 20, 120, 60}));
  // ScreenRect is inclusive, so its right and bottom edges are one less than CurrentRect's 120 and
  // 60; screen and form coordinates agree here.
  EXPECT_EQ(w->ScreenRect(), (TRect{90, 20, 119, 59}));
}

// A 30 x 40 widget at (10, 20) contains x from 10 to 39 and y from 20 to 59; MouseMove sets
// MouseOver by the same rule.
TEST_F(WidgetBase, HitTestIsHalfOpen) {
  TTestFocusable* w = ui.Add<TTestFocusable>("W", "WForm");
  ui.Set("W", "Left", "10");
  ui.Set("W", "Top", "20");
  ui.Set("W", "Width", "30");
  ui.Set("W", "Height", "40");
  EXPECT_TRUE(w->Contains(10, 20));
  EXPECT_TRUE(w->Contains(39, 59));
  EXPECT_FALSE(w->Contains(40, 30));
  EXPECT_FALSE(w->Contains(20, 60));
  EXPECT_FALSE(w->Contains(9, 30));
  w->MouseMove(0, 39, 59);
  EXPECT_TRUE(w->MouseOver);
  w->MouseMove(0, 40, 59);
  EXPECT_FALSE(w->MouseOver);
}

// A form Left of 100 plus the child's Left of 10 gives ScreenX 110; the form's Top stays 0, so
// ScreenY equals the child's Top of 20.
TEST_F(WidgetBase, ChildrenFollowTheirForm) {
  TKelForm* w = AddChild("W");
  ui.Set("W", "Left", "10");
  ui.Set("W", "Top", "20");
  ui.Set("WForm", "Left", "100");
  EXPECT_EQ(w->ScreenX, 110);
  EXPECT_EQ(w->ScreenY, 20);
}

// The expectations show that position, size, picture, OnMouseUp, SoundMouseDown, visibility,
// caption and color are copied, while the name, Style, OnDblClick and BumpMapPicture are not.
TEST_F(WidgetBase, AssignCopiesLookAndScriptsNotNames) {
  TKelLabel* source = ui.Add<TKelLabel>("WSource", "WForm");
  ui.Set("WSource", "Left", "11");
  ui.Set("WSource", "Width", "90");
  ui.Set("WSource", "Picture", "Pic");
  ui.Set("WSource", "Style", "fancy");
  ui.Set("WSource", "OnMouseUp", "HideModal;");
  ui.Set("WSource", "OnDblClick", "HideModalList;");
  ui.Set("WSource", "SoundMouseDown", "Click");
  ui.Set("WSource", "BumpMapPicture", "BumpA");
  ui.Set("WSource", "Visible", "True");
  ui.Set("WSource", "Caption", "HELLO");
  ui.Set("WSource", "Color", "255");
  TKelLabel* copy = ui.Add<TKelLabel>("WCopy", "WForm");
  copy->Assign(*source);
  EXPECT_EQ(copy->Name(), "WCopy");
  EXPECT_EQ(copy->Left(), 11);
  EXPECT_EQ(copy->Width(), 90);
  EXPECT_EQ(copy->Picture(), "Pic");
  EXPECT_EQ(copy->OnMouseUp, "HideModal;");
  EXPECT_EQ(copy->SoundMouseDown, "Click");
  EXPECT_TRUE(copy->Visible());
  EXPECT_EQ(copy->Caption(), "HELLO");
  EXPECT_EQ(copy->Color, 255);
  EXPECT_EQ(copy->Style, "");
  EXPECT_EQ(copy->OnDblClick, "");
  EXPECT_EQ(copy->BumpMapPicture(), "");
}

// Writing TabOrder through the property moves the widget within the built focus list and renumbers
// the others to match their new places.
TEST_F(WidgetBase, TabOrderMovesInTheFocusList) {
  TTestFocusable* a = ui.Add<TTestFocusable>("WA", "WForm");
  TTestFocusable* b = ui.Add<TTestFocusable>("WB", "WForm");
  TTestFocusable* c = ui.Add<TTestFocusable>("WC", "WForm");
  a->SetTabOrderQuietly(0);
  b->SetTabOrderQuietly(1);
  c->SetTabOrderQuietly(2);
  form->CollectChildren();
  form->BuildFocusList();
  ui.Set("WC", "TabOrder", "0");
  EXPECT_EQ(form->FocusList, (std::vector<TKelFocusedObject*>{c, a, b}));
  EXPECT_EQ(a->TabOrder(), 1);
  EXPECT_EQ(b->TabOrder(), 2);
  EXPECT_EQ(c->TabOrder(), 0);
  // 99 is past the end of a three-entry list, so WC takes index 2 and a and b move back to 0 and
  // 1.
  ui.Set("WC", "TabOrder", "99");  // clamped to the last place
  EXPECT_EQ(form->FocusList, (std::vector<TKelFocusedObject*>{a, b, c}));
}

// BuildFocusList is never called here, so the value 5 is stored unchanged even though it is out of
// range, and no list is created.
TEST_F(WidgetBase, TabOrderWithAnEmptyFocusListIsOnlyStored) {
  TTestFocusable* a = ui.Add<TTestFocusable>("WA", "WForm");
  form->CollectChildren();
  ui.Set("WA", "TabOrder", "5");
  EXPECT_EQ(a->TabOrder(), 5);
  EXPECT_TRUE(form->FocusList.empty());
}

// The two 10 x 10 widgets lie at x 0 to 9 and x 20 to 29, so a press at (25, 5) hits only WB.
TEST_F(WidgetBase, PressTakesTheFocus) {
  TTestFocusable* a = ui.Add<TTestFocusable>("WA", "WForm");
  TTestFocusable* b = ui.Add<TTestFocusable>("WB", "WForm");
  for (auto* w : {a, b}) {
    w->SetWidth(10);
    w->SetHeight(10);
    w->SetVisible(true);
  }
  b->SetTabOrderQuietly(1);
  ui.Set("WB", "Left", "20");
  form->CollectChildren();
  form->BuildFocusList();
  a->SetFocusedQuietly(true);
  b->Dirty = false;
  // The press moves the focus from a to b and marks b pressed and dirty; a never becomes pressed.
  form->MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 25, 5);
  EXPECT_FALSE(a->Focused());
  EXPECT_TRUE(b->Focused());
  EXPECT_TRUE(b->Pressed);
  EXPECT_TRUE(b->Dirty);
  EXPECT_FALSE(a->Pressed);
}

}  // namespace
}  // namespace zv::test
