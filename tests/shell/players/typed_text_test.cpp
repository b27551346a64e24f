// Typed text on a whole headless game: the window's text events and the Ctrl keys reach the
// focused edit of the top form, as a script's `text` and `key ctrl+...` lines do.
#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "tests/shell/screens_fixture.h"
#include "ui/widgets/inputs/kel_edit.h"

namespace zv {
namespace {

using test::TScreensGame;

TEST(TypedText, ReachesTheFocusedEditOfTheTopForm) {
  ZV_NEED_SHIPPED_ARCHIVE();
  TScreensGame g;
  g.Game.Ui.ShowModal("WGameComplete");
  auto* edit = g.Game.Ui.GetObjectAs<TKelEdit>("WGameComplete_EName");
  ASSERT_NE(edit, nullptr);
  g.ClickWidget("WGameComplete_EName");
  ASSERT_TRUE(edit->Focused());

  platform::TInputEvent text;
  text.Kind = platform::TInputKind::Text;
  text.Text = "Zo\xc3\xab K";  // "Zoë K", two bytes for the ë
  g.Send(text);
  EXPECT_EQ(WideToUtf8(edit->Caption()), "Zo\xc3\xab K");

  g.Key(kKeyBack);
  g.Key('A', kShiftCtrl);  // select all, then copy, and paste twice over it
  g.Key('C', kShiftCtrl);
  g.Key('V', kShiftCtrl);
  g.Key('V', kShiftCtrl);
  EXPECT_EQ(WideToUtf8(edit->Caption()), "Zo\xc3\xab Zo\xc3\xab ");
  g.Frames(40);  // the caret blinks without a key
  EXPECT_TRUE(g.Boxes.empty());
}

}  // namespace
}  // namespace zv
