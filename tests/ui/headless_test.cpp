// The fixture interface driven through the headless display, the way the game's loop does
// it: input events are taken from the display and routed to the interface engine, and each
// frame presents only the redraw rectangles the engine reports. What the player would see is
// the display's back buffer, so wrong redraw rectangles show there as stale pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/text_helpers.h"
#include "platform/headless_display.h"
#include "ui/widgets/choices/kel_check_box.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

using platform::TInputEvent;
using platform::TInputKind;

// The shell's routing of window events to the interface engine.
void Route(const TInputEvent& e, TKelInterfaceEngine& ui) {
  const auto button = static_cast<TMouseButton>(e.Button);
  switch (e.Kind) {
    case TInputKind::MouseMove: ui.MouseMove(e.Shift, e.X, e.Y); break;
    case TInputKind::MouseDown: ui.MouseDown(button, e.Shift, e.X, e.Y); break;
    case TInputKind::MouseUp: ui.MouseUp(button, e.Shift, e.X, e.Y); break;
    case TInputKind::MouseWheel: {
      bool handled = false;
      ui.MouseWheel(e.Shift, e.WheelDelta, TPoint{e.X, e.Y}, handled);
      break;
    }
    case TInputKind::KeyDown: {
      int32_t key = e.Key;
      ui.KeyDown(key, e.Shift);
      break;
    }
    case TInputKind::Text:
      for (char16_t c : Utf8ToWide(e.Text)) ui.KeyPress(c);
      break;
    default: break;
  }
}

class Headless : public ::testing::Test {
protected:
  void SetUp() override {
    world.LoadInterface();
    world.Ui.ShowModal("WTitle");
    world.Frame();
    display.PresentAll(world.Surfaces, Frame());
  }
  const TSurface& Frame() const { return *world.Surfaces.FindSurface("MemorySurface"); }
  void Push(TInputKind kind, int x, int y, uint32_t shift = 0) {
    TInputEvent e;
    e.Kind = kind;
    e.X = x;
    e.Y = y;
    e.Shift = shift;
    display.PushEvent(e);
  }
  void Click(int x, int y) {
    Push(TInputKind::MouseMove, x, y);
    Push(TInputKind::MouseDown, x, y, kShiftLeftButton);
    Push(TInputKind::MouseUp, x, y);
  }
  // Routes the pending events, then composes a frame and presents what changed.
  void RunFrame() {
    TInputEvent e;
    while (display.PollEvent(e)) Route(e, world.Ui);
    TRects changed;
    world.Ui.CollectRedrawRects(changed);
    world.Frame();
    display.Present(world.Surfaces, Frame(), changed);
    EXPECT_TRUE(ScreenMatchesFrame());
  }
  // Whether what the player sees equals the composed frame everywhere: anything the redraw
  // rectangles missed would differ.
  bool ScreenMatchesFrame() const {
    const TSurface& screen = display.BackBuffer();
    const TSurface& frame = Frame();
    for (int y = 0; y < frame.Height; ++y)
      if (std::memcmp(screen.Bits() + static_cast<size_t>(y) * screen.Pitch,
                      frame.Bits() + static_cast<size_t>(y) * frame.Pitch, static_cast<size_t>(frame.Width) * 4) != 0)
        return false;
    return true;
  }
  TPixelColor Screen(int x, int y) const {
    return world.Surfaces.GetPixel(display.BackBuffer(), x, y);
  }
  void Shot(const std::string& name) const {
    const char* folder = std::getenv("ZV_UI_SHOTS");
    if (folder == nullptr || *folder == 0) return;
    std::string error;
    EXPECT_TRUE(display.SaveScreenshot(std::filesystem::path(folder) / (name + ".png"), &error)) << error;
  }

  TUiWorld world;
  platform::HeadlessDisplay display;
};

TEST_F(Headless, HoverAndPressReachTheScreenThroughTheRedrawRectangles) {
  EXPECT_TRUE(Near(Screen(345, 205), kButtonNormalColor));
  Push(TInputKind::MouseMove, 345, 205);
  RunFrame();
  EXPECT_TRUE(Near(Screen(345, 205), kButtonOverColor));
  Push(TInputKind::MouseDown, 345, 205, kShiftLeftButton);
  RunFrame();
  Shot("headless_pressed");
  EXPECT_TRUE(Near(Screen(345, 205), kButtonDownColor));
  Push(TInputKind::MouseUp, 345, 205);
  Push(TInputKind::MouseMove, 10, 10);
  RunFrame();
  EXPECT_TRUE(Near(Screen(345, 205), kButtonNormalColor));
  EXPECT_EQ(world.Calls, (std::vector<std::string>{"sound Click 100", "WTitle_BPlay_MouseUp"}));
}

TEST_F(Headless, DialogOpensMovesAndClosesOnScreen) {
  Click(345, 245);  // OPTIONS
  RunFrame();
  EXPECT_TRUE(Near(Screen(205, 300), kDialogColor));
  Click(225, 215);  // the check box
  RunFrame();
  EXPECT_TRUE(world.Ui.GetObjectAs<TKelCheckBox>("WOptions_CBSound")->Checked);
  EXPECT_TRUE(Near(Screen(225, 215), 0x30C030));

  // Dragged by its head line: the old place is uncovered, the new one drawn.
  Push(TInputKind::MouseMove, 300, 180);
  Push(TInputKind::MouseDown, 300, 180, kShiftLeftButton);
  Push(TInputKind::MouseMove, 340, 150, kShiftLeftButton);
  Push(TInputKind::MouseUp, 340, 150);
  RunFrame();
  Shot("headless_dragged");
  EXPECT_EQ(world.Ui.GetObjectAs<TKelForm>("WOptions")->Left(), 240);
  EXPECT_TRUE(Near(Screen(205, 420), kTitleBackColor));
  EXPECT_TRUE(Near(Screen(245, 300), kDialogColor));

  // OK (now at 380, 364) closes it; the title shows again where the dialog was.
  Click(385, 370);
  RunFrame();
  Shot("headless_closed");
  EXPECT_EQ(world.Ui.ModalList().size(), 1u);
  EXPECT_TRUE(Near(Screen(245, 300), kTitleBackColor));
  // The title's OPTIONS button got no move since it was clicked: it still shows its hover.
  EXPECT_TRUE(Near(Screen(345, 245), kButtonOverColor));
  Push(TInputKind::MouseMove, 10, 10);
  RunFrame();
  EXPECT_TRUE(Near(Screen(345, 245), kButtonNormalColor));
}

}  // namespace
}  // namespace zv::test
