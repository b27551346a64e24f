// The figure, the moving picture's animation list and frames, and the redraw areas of widgets
// deep in nested forms.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/labels/kel_label.h"
#include "ui/widgets/pictures/kel_figure.h"

namespace zv::test {
namespace {

// A shown form as large as the screen, drawing through a recording interface.
struct TFormBox {
  TRecordingUi ui;

  TFormBox() {
    ui.Add<TKelForm>("WForm", "Screen");
    for (auto [prop, value] : {std::pair{"Width", "800"}, {"Height", "600"}, {"Visible", "True"}})
      ui.Set("WForm", prop, value);
    ui.Ui.ShowModal("WForm");
  }
};

// The rectangle is recorded with inclusive corners: Left 10 plus Width 30 gives right 39 (10 + 30
// - 1), and Top 20 plus Height 5 gives bottom 24.
TEST(Figure, DrawsARectangle) {
  // A new form box is built for each test, so the recorded rectangles hold only what this test
  // draws.
  TFormBox box;
  auto* figure = box.ui.Add<TKelFigure>("WForm_F", "WForm");
  for (auto [prop, value] : {std::pair{"Left", "10"}, {"Top", "20"}, {"Width", "30"}, {"Height", "5"},
                             {"FigureType", "fRectangle"}, {"LineColor", "255"}, {"Fill", "True"}})
    box.ui.Set("WForm_F", prop, value);
  figure->Draw();
  ASSERT_EQ(box.ui.Graphic.Rects.size(), 1u);
  EXPECT_EQ(box.ui.Graphic.Rects[0], (TRect{10, 20, 39, 24}));
}

// With a 64 x 64 sheet split into 2 x 2 cells, asPicture sizes the widget to one 32-pixel cell,
// and frame 3 is the lower-right cell.
TEST(MovingPicture, FramesFollowTheClock) {
  TFormBox box;
  box.ui.Graphic.PictureSizes["Sheet"] = {64, 64};
  box.ui.Graphic.PictureSizes["Still"] = {30, 10};
  auto* moving = box.ui.Add<TKelMoving>("WForm_M", "WForm");
  box.ui.Set("WForm_M", "Visible", "True");
  box.ui.Set("WForm_M", "AutoSize", "asPicture");
  box.ui.Set("WForm_M", "Picture", "Sheet:2:2:4:0:100:0;");
  EXPECT_EQ(moving->Width(), 32);
  ASSERT_EQ(moving->Sequences.size(), 1u);
  EXPECT_EQ(moving->Sequences[0].Frames[3], (TRect{32, 32, 63, 63}));
  // Four frames of 100 ms each repeat every 400 ms. For example, t = 150 gives frame 1, t = 399
  // gives frame 3, and t = 1234 gives 1234 % 400 = 34, which is frame 0.
  for (uint32_t t : {0u, 150u, 399u, 1234u}) {
    moving->Animate(t);
    EXPECT_EQ(moving->CurrentFrame, (t % 400) / 100) << t;
  }
  // Only sequences ended by ";" are kept, so the trailing "Sheet" part is dropped and just one
  // sequence remains.
  box.ui.Set("WForm_M", "Picture", "Still:1:3:3:7:0:0;Sheet:1:1:1:0:0:0");  // the second has no ";"
  EXPECT_EQ(moving->Sequences.size(), 1u);
  EXPECT_EQ(moving->Sequences[0].StillFrame, 2);
  // A sequence with a still frame stays on it at any clock value, and GetPictures then names only
  // the pictures still in use.
  moving->Animate(12345);
  EXPECT_EQ(moving->CurrentFrame, 2u);
  EXPECT_EQ(moving->GetPictures(), "Still");
  // A zero count or a non-numeric field in the picture text raises.
  EXPECT_THROW(box.ui.Set("WForm_M", "Picture", "Sheet:0:2:4:0:100:0;"), std::exception);
  EXPECT_THROW(box.ui.Set("WForm_M", "Picture", "Sheet:x:2:4:0:100:0;"), std::exception);
}

// Three levels of nesting: WForm holds T1, T1 holds T2, and T2 holds the label.
TEST(RedrawAreas, AreCollectedAtEveryDepth) {
  TFormBox box;
  box.ui.Add<TKelForm>("WForm_T1", "WForm");
  box.ui.Add<TKelForm>("WForm_T1_T2", "WForm_T1");
  auto* button = box.ui.Add<TKelLabel>("WForm_T1_T2_B", "WForm_T1_T2");
  for (const char* n : {"WForm_T1", "WForm_T1_T2", "WForm_T1_T2_B"}) {
    box.ui.Set(n, "Width", "50");
    box.ui.Set(n, "Height", "20");
    box.ui.Set(n, "Visible", "True");
  }
  // CollectChildren runs on each form from the outermost inward, before the first Draw.
  for (const char* n : {"WForm", "WForm_T1", "WForm_T1_T2"}) box.ui.Ui.GetObjectAs<TKelForm>(n)->CollectChildren();
  box.ui.Ui.Draw();
  // After a full Draw, only the invalidated label should be reported, even though it sits three
  // forms deep.
  button->Invalidate();
  TRects rects;
  box.ui.Ui.CollectRedrawRects(rects);
  EXPECT_EQ(rects, (TRects{{0, 0, 50, 20}}));
  TRects all;
  box.ui.Ui.CollectAllRects(all);
  // Four areas in total, matching the four widgets of the tree.
  EXPECT_EQ(all.size(), 4u);
}

}  // namespace
}  // namespace zv::test
