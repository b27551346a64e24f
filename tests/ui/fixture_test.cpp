// The fixture interface driven end to end on the surface engine: load it with the test
// font, show the title, move, press and release the mouse, and check the state, the scripts
// run, the host handlers called and the pixels of the composed frame. Set ZV_UI_SHOTS to a
// folder to keep the frames as PNG files.
#include <gtest/gtest.h>

#include "ui/widgets/choices/kel_check_box.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/labels/kel_label.h"
#include "ui/widgets/choices/kel_radio_button.h"
#include "ui/widgets/forms/kel_tab_form.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

constexpr uint32_t kCream = 13824250;  // text colour of the fixture labels
constexpr uint32_t kGold = 3983615;    // their mouse-over colour

class Fixture : public ::testing::Test {
protected:
  void SetUp() override {
    world.LoadInterface();
    world.Ui.ShowModal("WTitle");
    world.Frame();
  }
  template <class T = TKelLabel>
  T* W(const std::string& name) {
    T* widget = world.Ui.GetObjectAs<T>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  TUiWorld world;
};

TEST_F(Fixture, LoadsWithoutComplaint) {
  for (const std::string& line : KelLog().RecentLines())
    EXPECT_EQ(line.find("rror"), std::string::npos) << line;
  EXPECT_EQ(world.Ui.ObjectCount(), 22);
  EXPECT_EQ(W("WTitle_LScore")->Caption(), "SCORE: 100 (50%)");
  EXPECT_EQ(world.Fonts.GetFontPictures(), "TestFont.png");
  EXPECT_EQ(world.Ui.GetPictureList(),
            "TitleBack\r\nButtonNormal\r\nButtonOver\r\nButtonDown\r\nDialogBack\r\nCheckOff\r\n"
            "CheckOn\r\nRadioOff\r\nRadioOn\r\nTabBack");
  EXPECT_TRUE(W<TKelRadioButton>("WOptions_RBEasy")->Checked());
  EXPECT_TRUE(W<TKelTabForm>("WOptions_TFPage1")->Visible());
  EXPECT_FALSE(W<TKelTabForm>("WOptions_TFPage2")->Visible());
}

TEST_F(Fixture, TitleTextIsCrispAndCentred) {
  world.SaveShot("title");
  EXPECT_TRUE(Near(world.Pixel(5, 100), kTitleBackColor));
  // "ZORVANE": 42 pixels wide, centred in a 300-wide label at X 250: starts at 379.
  TKelLabel* caption = W("WTitle_LCaption");
  EXPECT_EQ(caption->ScreenX, 250);
  EXPECT_EQ(caption->Lines.at(0).X, 129);
  // Z's top row is five pixels of ink, the cell's first row is empty.
  for (int x = 379; x < 384; ++x) EXPECT_TRUE(Near(world.Pixel(x, 61), kCream)) << x;
  EXPECT_TRUE(Near(world.Pixel(379, 60), kTitleBackColor));
  EXPECT_TRUE(Near(world.Pixel(384, 61), kTitleBackColor));  // the gap after Z
  EXPECT_TRUE(Near(world.Pixel(378, 61), kTitleBackColor));
}

TEST_F(Fixture, Utf8CaptionDrawsWhatTheFontHas) {
  // "ЖAжB": Ж at 20, A at 26, the missing ж drawn as the blank (4 wide) at 32, B at 36.
  EXPECT_TRUE(Near(world.Pixel(20, 561), kCream));
  EXPECT_TRUE(Near(world.Pixel(21, 561), kTitleBackColor));
  EXPECT_TRUE(Near(world.Pixel(27, 561), kCream));
  for (int x = 32; x < 36; ++x)
    for (int y = 560; y < 569; ++y) EXPECT_TRUE(Near(world.Pixel(x, y), kTitleBackColor)) << x << "," << y;
  EXPECT_TRUE(Near(world.Pixel(36, 561), kCream));
}

TEST_F(Fixture, ButtonChangesPictureOnHoverAndPress) {
  TKelLabel* play = W("WTitle_BPlay");
  ASSERT_EQ(play->ScreenX, 340);
  ASSERT_EQ(play->ScreenY, 200);
  ASSERT_EQ(play->Width(), 120);
  // "PLAY" is 24 wide: X 340 + 48; one line of 9 in 24: Y 200 + 7; P's top row at 208.
  EXPECT_TRUE(Near(world.Pixel(345, 205), kButtonNormalColor));
  EXPECT_TRUE(Near(world.Pixel(388, 208), kCream));
  EXPECT_TRUE(Near(world.Pixel(392, 208), kButtonNormalColor));

  world.Ui.MouseMove(0, 345, 205);
  TRects changed;
  world.Ui.CollectRedrawRects(changed);
  EXPECT_NE(std::find(changed.begin(), changed.end(), TRect{340, 200, 460, 224}), changed.end());
  world.Frame();
  world.SaveShot("title_hover");
  EXPECT_TRUE(Near(world.Pixel(345, 205), kButtonOverColor));
  EXPECT_TRUE(Near(world.Pixel(388, 208), kGold));

  world.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 345, 205);
  world.Frame();
  world.SaveShot("title_pressed");
  EXPECT_TRUE(Near(world.Pixel(345, 205), kButtonDownColor));
  EXPECT_TRUE(Near(world.Pixel(389, 209), kGold));  // the text moved down and right
  EXPECT_TRUE(Near(world.Pixel(388, 208), kButtonDownColor));
  EXPECT_EQ(world.Calls, (std::vector<std::string>{"sound Click 100"}));

  world.Ui.MouseUp(TMouseButton::mbLeft, 0, 345, 205);
  EXPECT_EQ(world.Calls, (std::vector<std::string>{"sound Click 100", "WTitle_BPlay_MouseUp"}));
  world.Frame();
  EXPECT_TRUE(Near(world.Pixel(345, 205), kButtonOverColor));
  world.Ui.MouseMove(0, 10, 10);
  world.Frame();
  EXPECT_TRUE(Near(world.Pixel(345, 205), kButtonNormalColor));
}

TEST_F(Fixture, QuitSetsACaptionWithASemicolonAndCallsTheHandler) {
  world.Click(345, 285);
  EXPECT_EQ(W("WTitle_LCaption")->Caption(), "BYE; SEE YOU");
  EXPECT_EQ(world.Calls, (std::vector<std::string>{"WTitle_BQuit_MouseUp"}));
  EXPECT_EQ(world.Ui.ScriptSenderName(), "WTitle_BQuit");
}

TEST_F(Fixture, OptionsDialogWorks) {
  world.Click(345, 245);
  ASSERT_EQ(world.Ui.TopModal(), W<TKelForm>("WOptions"));
  world.Frame();
  world.SaveShot("options");
  EXPECT_TRUE(Near(world.Pixel(205, 300), kDialogColor));
  EXPECT_TRUE(Near(world.Pixel(5, 100), kTitleBackColor));  // the title still below

  // The title no longer gets the mouse.
  world.Click(345, 205);
  EXPECT_TRUE(world.Calls.empty());

  auto* sound = W<TKelCheckBox>("WOptions_CBSound");
  EXPECT_TRUE(Near(world.Pixel(225, 215), 0x303030));
  world.Click(225, 215);
  EXPECT_TRUE(sound->Checked);
  EXPECT_EQ(world.Calls, (std::vector<std::string>{"WOptions_CBSound_MouseUp"}));
  world.Frame();
  EXPECT_TRUE(Near(world.Pixel(225, 215), 0x30C030));

  auto* easy = W<TKelRadioButton>("WOptions_RBEasy");
  auto* hard = W<TKelRadioButton>("WOptions_RBHard");
  world.Click(225, 258);
  EXPECT_TRUE(hard->Checked());
  EXPECT_FALSE(easy->Checked());
  world.Frame();
  EXPECT_TRUE(Near(world.Pixel(227, 258), 0x3CC8FF));
  EXPECT_TRUE(Near(world.Pixel(227, 238), 0x303030));

  world.Click(315, 285);  // PAGE 2
  EXPECT_TRUE(W<TKelTabForm>("WOptions_TFPage2")->Visible());
  EXPECT_FALSE(W<TKelTabForm>("WOptions_TFPage1")->Visible());
  world.Frame();
  world.SaveShot("options_changed");

  // The justified text fills its 180 pixels on every line but the last.
  TKelLabel* info = W("WOptions_LInfo");
  ASSERT_GE(info->Lines.size(), 2u);
  EXPECT_LE(info->Lines[0].Width, 180);

  // Dragged by its head line.
  world.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 300, 180);
  world.Ui.MouseMove(kShiftLeftButton, 350, 200);
  world.Ui.MouseUp(TMouseButton::mbLeft, 0, 350, 200);
  EXPECT_EQ(W<TKelForm>("WOptions")->Left(), 250);
  EXPECT_EQ(sound->ScreenX, 270);
  world.Frame();
  world.SaveShot("options_dragged");
  EXPECT_TRUE(Near(world.Pixel(255, 300), kDialogColor));
  EXPECT_TRUE(Near(world.Pixel(205, 300), kTitleBackColor));

  // OK closes the dialog.
  TKelLabel* ok = W("WOptions_BOk");
  world.Click(ok->ScreenX + 5, ok->ScreenY + 5);
  EXPECT_EQ(world.Ui.TopModal(), W<TKelForm>("WTitle"));
  EXPECT_EQ(world.Ui.ModalList().size(), 1u);
}

TEST_F(Fixture, SurfGraphicBasics) {
  int32_t w = -1;
  int32_t h = -1;
  world.Graphic.GetPictureSize(w, h, "NoSuchPicture");
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  world.Graphic.GetPictureSize(w, h, "ButtonNormal");
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 24);
  world.Graphic.GetScreenSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  world.Surfaces.FillSurface("MemorySurface", 0);
  world.Graphic.Draw("", "", TBlendingMode::bmNormal, 0, 0, 255, nullptr);
  world.Graphic.Draw("NoSuchPicture", "", TBlendingMode::bmNormal, 0, 0, 255, nullptr);
  EXPECT_TRUE(Near(world.Pixel(0, 0), 0));
  world.Graphic.DrawRect("", TRect{10, 10, 20, 20}, 0x0000FF, 255, false);  // filled anyway
  EXPECT_TRUE(Near(world.Pixel(15, 15), 0x0000FF, 2));
  const TRect part{0, 0, 9, 9};
  world.Graphic.Draw("CheckOn", "", TBlendingMode::bmAddBlend, 100, 100, 255, &part);
  EXPECT_TRUE(Near(world.Pixel(105, 105), 0x30C030));
  EXPECT_TRUE(Near(world.Pixel(111, 105), 0));  // beyond the source rectangle
  world.Graphic.DrawColoredAlpha("CheckOn", "", 200, 100, 0xFFFFFF, 255);
  EXPECT_TRUE(Near(world.Pixel(205, 105), 0xFFFFFF, 3));
  world.Graphic.PlaySound("Ding", 0);
  EXPECT_EQ(world.Calls.back(), "sound Ding 0");  // the audio side plays nothing at 0
}

TEST(SurfGraphicBump, EntersWidgetsInTheBumpLayerClipped) {
  TSurfEngine surfaces;
  surfaces.Create(PixelFormat32(), 800, 600);
  SurfGraphic graphic(surfaces);
  TBumpMap layer = TBumpMap::Make("Bump", 8, 6);
  std::fill(layer.Cells.begin(), layer.Cells.end(), int8_t{5});
  graphic.BumpMaps.push_back(layer);
  TBumpMap pattern = TBumpMap::Make("Pattern", 3, 3);
  for (size_t i = 0; i < pattern.Cells.size(); ++i) pattern.Cells[i] = static_cast<int8_t>(i);
  pattern.At(1, 1)[1] = kBumpTransparent;
  graphic.BumpMaps.push_back(pattern);
  AddPanel(surfaces, "Pic", 4, 4, 10, 10, 10, true);

  graphic.DrawBumpMap("Pic", "", 6, 4);  // reaches beyond the layer's right and bottom
  graphic.DrawBumpMap("Pic", "", -2, -2);
  graphic.DrawBumpMap("", "Pattern", -1, 2);
  graphic.DrawBumpMap("", "Pattern", 100, -100);  // wholly outside
  graphic.DrawBumpMap("NoSuchPicture", "", 0, 0);
  const TBumpMap& bump = *graphic.FindBumpMap("Bump");
  EXPECT_EQ(bump.At(6, 4)[0], 5);  // the picture's transparent corner
  EXPECT_EQ(bump.At(7, 4)[0], 0);
  EXPECT_EQ(bump.At(7, 5)[1], 0);
  EXPECT_EQ(bump.At(0, 0)[0], 0);
  EXPECT_EQ(bump.At(1, 1)[0], 5);  // the corner of the picture at (-2, -2)
  EXPECT_EQ(bump.At(0, 2)[0], pattern.At(1, 0)[0]);
  EXPECT_EQ(bump.At(0, 3)[0], 5);  // a transparent pattern cell is not copied
  EXPECT_EQ(bump.At(1, 4)[1], pattern.At(2, 2)[1]);
}

}  // namespace
}  // namespace zv::test
