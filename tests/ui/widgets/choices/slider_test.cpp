// The slider and the progress bar: the slider's range, steps, bar and drag; the progress
// bar's count of bars.
#include <gtest/gtest.h>

#include <utility>

#include "tests/ui/ui_fixture.h"
#include "ui/widgets/choices/kel_slider.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv::test {
namespace {

// A 100 x 10 slider at (100, 50) inside an 800 x 600 form, with range 0 to 10, Step 2 and BigStep
// 5; the track, bar and button sizes come from the picture table.
struct TSliderBox {
  TRecordingUi ui;
  TKelSlider* slider = nullptr;

  TSliderBox() {
    ui.Graphic.PictureSizes["Track"] = {100, 10};
    ui.Graphic.PictureSizes["Bar"] = {10, 10};
    ui.Graphic.PictureSizes["Up"] = {8, 10};
    auto* form = ui.Add<TKelForm>("WForm", "Screen");
    ui.Set("WForm", "Width", "800");
    ui.Set("WForm", "Height", "600");
    ui.Set("WForm", "Visible", "True");
    slider = ui.Add<TKelSlider>("WForm_SVolume", "WForm");
    for (auto [prop, value] : {std::pair{"Left", "100"}, {"Top", "50"}, {"Width", "100"}, {"Height", "10"},
                               {"Picture", "Track"}, {"BarPicture", "Bar"}, {"MouseOverBarPicture", "BarLit"},
                               {"Min", "0"}, {"Max", "10"}, {"Step", "2"}, {"BigStep", "5"},
                               {"OnChange", "ExecMethod Method=\"Volume\";"}, {"Visible", "True"}})
      ui.Set("WForm_SVolume", prop, value);
    form->CollectChildren();
    // The form is shown modally before any test sends mouse events through ui.Ui.
    ui.Ui.ShowModal("WForm");
  }
};

TEST(Slider, PositionIsClampedAndChangesQueueTheScript) {
  TSliderBox box;
  // 15 is above Max, so the position is clamped to 10, and that change queues the OnChange script
  // once.
  box.slider->SetPosition(15);
  EXPECT_EQ(box.slider->Position(), 10);
  EXPECT_EQ(box.ui.Ui.Scripts.Tags.size(), 1u);
  box.slider->SetPosition(12);  // still 10: no script
  EXPECT_EQ(box.ui.Ui.Scripts.Tags.size(), 1u);
  box.slider->SetPosition(-3);
  EXPECT_EQ(box.slider->Position(), 0);
  box.slider->Min = 8;
  box.slider->SetMax(4);
  // The position is clamped to Min first and to Max second, so 6 is raised to 8 and then lowered
  // to 4.
  box.slider->SetPosition(6);  // Min above Max: Max wins
  EXPECT_EQ(box.slider->Position(), 4);
}

TEST(Slider, TheBarSitsByThePositionAndTrackClicksStep) {
  TSliderBox box;
  box.slider->SetPosition(5);
  // The bar can travel 100 - 10 = 90 pixels, and 5 of the 0 to 10 range gives 45; position 3 gives
  // 27.
  EXPECT_EQ(box.slider->BarOffset(), 45);  // half of 90
  box.slider->SetPosition(3);
  EXPECT_EQ(box.slider->BarOffset(), 27);
  // The bar sits at x 127 to 136, so x 110 lies on the track before it, and the position moves
  // down by BigStep from 3 to -2, which is clamped to 0.
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 110, 55);  // on the track before the bar
  EXPECT_EQ(box.slider->Position(), 0);
  // With the bar now at x 100 to 109, x 180 lies after it, and the position moves up by BigStep
  // from 0 to 5.
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 180, 55);  // after the bar
  EXPECT_EQ(box.slider->Position(), 5);
  // At position 5 the bar covers x 145 to 154, so x 148 presses the bar itself.
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 148, 55);  // on the bar: a drag starts
  EXPECT_TRUE(box.slider->Dragging);
  // Dragging to the point of value 5 with Step 2 gives 4 (2.5 rounds to 2).
  box.ui.Ui.MouseMove(kShiftLeftButton, 100 + 5 + 45, 55);
  EXPECT_EQ(box.slider->Position(), 4);
  box.ui.Ui.MouseMove(kShiftLeftButton, 400, 300);  // the bar follows outside the slider
  EXPECT_EQ(box.slider->Position(), 10);
  box.ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 400, 300);
  EXPECT_FALSE(box.slider->Dragging);
}

// With the bar at x 100 to 109, x 102 starts a drag, but a Step of 0 keeps every move from
// changing the position.
TEST(Slider, DraggingWithoutAStepChangesNothing) {
  TSliderBox box;
  box.slider->Step = 0;
  box.slider->SetPosition(0);
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 102, 55);
  ASSERT_TRUE(box.slider->Dragging);
  box.ui.Ui.MouseMove(kShiftLeftButton, 180, 55);
  EXPECT_EQ(box.slider->Position(), 0);
}

TEST(Slider, StepButtonsAndTheLitBar) {
  TSliderBox box;
  box.ui.Set("WForm_SVolume", "UpPicture", "Up");
  box.ui.Set("WForm_SVolume", "DownPicture", "Up");
  box.slider->SetMax(20);
  box.slider->SetPosition(4);
  // The down button lies over the track after the bar: a big step and a step.
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 199, 55);
  EXPECT_EQ(box.slider->Position(), 11);
  EXPECT_EQ(box.slider->UpButton().ScreenX, 100);
  // The down button is placed at the slider's right end, 100 + 100 - 8 = 192, while the up button
  // starts at the slider's Left of 100.
  EXPECT_EQ(box.slider->DownButton().ScreenX, 192);
  // Moving the mouse over the slider makes Draw use MouseOverBarPicture, even though BarLit has no
  // entry in the picture table.
  box.ui.Ui.MouseMove(0, 150, 55);
  box.ui.Graphic.Forget();
  box.slider->Draw();
  EXPECT_EQ(box.ui.Graphic.DrawnPictures(), (std::vector<std::string>{"Track", "BarLit", "Up", "Up"}));
  EXPECT_EQ(box.ui.Ui.GetObjectValue("WForm_SVolume", "UpPicture").AsText(), "Up");
}

// An 80-wide bar with StepWidth 10 holds 8 steps for the range 0 to 16, and positions in between
// are rounded: 2.5 bars gives 2 and 3.5 gives 4.
TEST(ProgressBar, DrawsRoundedCountsOfBars) {
  TRecordingUi ui;
  auto* bar = ui.Add<TKelProgressBar>("WBar", "Screen");
  for (auto [prop, value] : {std::pair{"Width", "80"}, {"StepWidth", "10"}, {"Min", "0"}, {"Max", "16"},
                             {"BarPicture", "Step"}})
    ui.Set("WBar", prop, value);
  const std::pair<int, int> cases[] = {{5, 2}, {7, 4}, {0, 0}, {16, 8}, {-4, 0}, {1000000, 410}};
  for (auto [position, bars] : cases) {
    bar->SetPosition(position);
    EXPECT_EQ(bar->BarCount(), bars) << position;
  }
  bar->SetPosition(7);
  ui.Graphic.Forget();
  bar->Draw();
  // Position 7 gives 4 bars; the fourth is drawn at 3 × StepWidth = 30.
  ASSERT_EQ(ui.Graphic.Draws.size(), 4u);
  EXPECT_EQ(ui.Graphic.Draws[3].X, 30);
  // A StepWidth of 0 gives a count of 0 bars.
  ui.Set("WBar", "StepWidth", "0");
  EXPECT_EQ(bar->BarCount(), 0);
}

}  // namespace
}  // namespace zv::test
