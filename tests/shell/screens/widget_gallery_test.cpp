// The widget gallery: tests/fixtures/ui/WidgetGallery.li loaded over the running game with the
// shipped pictures and fonts, its widgets put through their states by mouse, keys and typed
// text as a player would, and a screenshot of each step saved into <build>/screens-shots
// (docs/screenshots/widgets/ holds copies; docs/screenshots/README.md says how to renew them).
#include <gtest/gtest.h>

#include "core/files/file_save.h"
#include "core/text_helpers.h"
#include "shell/frame/frame_compose.h"
#include "tests/shell/screens_fixture.h"
#include "ui/widgets/choices/kel_slider.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/inputs/kel_edit.h"
#include "ui/widgets/inputs/kel_memo.h"
#include "ui/widgets/labels/kel_rich_label.h"
#include "ui/widgets/lists/kel_grid.h"
#include "ui/widgets/lists/kel_tree.h"

namespace zv {
namespace {

using test::TScreensGame;

class TGallery {
public:
  TGallery() {
    TKelInterfaceEngine& ui = g.Game.Ui;
    ui.HostMethods.Add("WGallery_RLAbout_Link", [this] { ++LinkClicks; });
    std::string text;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(std::string(ZV_TEST_FIXTURES) + "/ui/WidgetGallery.li", text, &error)) << error;
    TMemoryStream stream(text);
    ui.LoadFromStream(stream);
    const std::string pictures = ui.GetObjectAs<TKelForm>("WGallery")->GetPictures();
    size_t start = 0;
    while (start < pictures.size()) {
      const size_t end = std::min(pictures.find("\r\n", start), pictures.size());
      g.Flow->Host.LoadPicture(pictures.substr(start, end - start));
      start = end + 2;
    }
    ui.RealignForms();
    ui.SetObjectProperty("WGallery_GScores", "AddCells", "Text=\"Player\";Text=\"Score\";");
    const char* names[] = {"Anna", "Bram", "Cleo", "Dara", "Emil", "Fenna", "Gus", "Hana", "Ivo", "Jet",
                           "Kees", "Lot", "Mira", "Noor", "Olaf", "Pim", "Quin", "Roos", "Sem", "Tess"};
    int score = 98765;
    for (const char* name : names) {
      ui.SetObjectProperty("WGallery_GScores", "AddCells",
                           "Text=\"" + std::string(name) + "\";Text=\"" + std::to_string(score) + "\";");
      score -= 3917;
    }
    ui.SetObjectProperty("WGallery_SScores", "LinkedObjectName", "WGallery_GScores");
    ui.ShowModal("WGallery");
    FillRedrawRect(g.Game, {0, 0, 799, 599});
    g.Move(5, 5);
    g.Frames(2);
  }
  template <class T>
  T& Widget(const std::string& name) {
    T* widget = g.Game.Ui.GetObjectAs<T>(name);
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
  }
  // A point of a widget, from its left-top corner.
  TPoint At(const std::string& name, int dx, int dy) {
    const auto& w = Widget<TKelInterfaceObject>(name);
    return {w.ScreenX + dx, w.ScreenY + dy};
  }
  void ClickAt(TPoint p) { g.Click(p.X, p.Y); }
  void Press(TPoint p) {
    g.Move(p.X, p.Y);
    platform::TInputEvent e;
    e.Kind = platform::TInputKind::MouseDown;
    e.X = p.X;
    e.Y = p.Y;
    e.Shift = kShiftLeftButton;
    g.Send(e);
    g.Frames();
  }
  void Type(const std::string& utf8) {
    platform::TInputEvent e;
    e.Kind = platform::TInputKind::Text;
    e.Text = utf8;
    g.Send(e);
    g.Frames();
  }
  // Frames until the caret shows (it blinks every half second).
  void CaretShown(const std::string& shown) {
    for (int i = 0; i < 80 && shown.empty(); ++i) g.Frames();
  }

  TScreensGame g;
  int LinkClicks = 0;
};

TEST(WidgetGallery, EveryWidgetInItsStates) {
  ZV_NEED_SHIPPED_ARCHIVE();
  TGallery gallery;
  TScreensGame& g = gallery.g;
  EXPECT_EQ(g.TopForm(), "WGallery");
  EXPECT_TRUE(g.Shot("widgets-1-normal"));

  // Focused: a click into the name, typed text, a selection made with Shift+Left; the
  // second button under the mouse.
  auto& name = gallery.Widget<TKelEdit>("WGallery_EName");
  gallery.ClickAt(gallery.At("WGallery_EName", 250, 15));
  EXPECT_TRUE(name.Focused());
  gallery.Type(" Gem");
  for (int i = 0; i < 3; ++i) g.Key(kKeyLeft, kShiftKey);
  EXPECT_EQ(WideToUtf8(name.Caption()), "Anna Lantern Gem");
  EXPECT_EQ(WideToUtf8(name.SelectedText()), "Gem");
  gallery.CaretShown(name.ShownCursorPicture);
  const TPoint two = gallery.At("WGallery_BTwo", 60, 17);
  g.Move(two.X, two.Y);
  g.Frames();
  EXPECT_TRUE(g.Shot("widgets-2-focused-hover"));

  // Scrolled: the grid focused and moved down by keys, its slider following; a row under the
  // mouse; the tree's first pack opened and a level selected; the link clicked.
  auto& grid = gallery.Widget<TKelGrid>("WGallery_GScores");
  gallery.ClickAt(gallery.At("WGallery_GScores", 60, 40));
  EXPECT_TRUE(grid.Focused());
  for (int i = 0; i < 9; ++i) g.Key(kKeyDown);
  EXPECT_EQ(grid.Position(), 9);
  EXPECT_EQ(gallery.Widget<TKelSlider>("WGallery_SScores").Position(), 9);
  EXPECT_GT(grid.FirstVisibleRow, 0);
  auto& tree = gallery.Widget<TKelTree>("WGallery_TPacks");
  gallery.ClickAt(gallery.At("WGallery_TPacks", 6, 8));  // the first pack's expander
  EXPECT_EQ(tree.TotalLines, 6);
  gallery.ClickAt(gallery.At("WGallery_TPacks", 60, 18 * 2 + 8));  // "Two lanterns"
  ASSERT_NE(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(tree.GetSelectedItem()->FindAttribute("t")->Value, "Two lanterns");
  const auto& link = *gallery.Widget<TKelRichLabel>("WGallery_RLAbout").LinkLabels.at(0);
  gallery.ClickAt({link.ScreenX + 4, link.ScreenY + 4});
  EXPECT_EQ(gallery.LinkClicks, 1);
  const TPoint row = gallery.At("WGallery_GScores", 60, 5 + 24 + 20 * 2 + 10);
  g.Move(row.X, row.Y);
  g.Frames();
  EXPECT_TRUE(g.Shot("widgets-3-scrolled"));

  // The volume dragged down, its bar lit under the mouse; then the memo focused with a
  // selection across its line break made by keys (any press clears the selections of a
  // form's edits and memos, so the keys come last).
  auto& volume = gallery.Widget<TKelSlider>("WGallery_SVolume");
  gallery.Press(gallery.At("WGallery_SVolume", volume.BarOffset() + 8, 13));
  EXPECT_TRUE(volume.Dragging);
  const TPoint to = gallery.At("WGallery_SVolume", 60, 13);
  platform::TInputEvent drag;
  drag.Kind = platform::TInputKind::MouseMove;
  drag.X = to.X;
  drag.Y = to.Y;
  drag.Shift = kShiftLeftButton;
  g.Send(drag);
  drag.Kind = platform::TInputKind::MouseUp;
  g.Send(drag);
  EXPECT_LT(volume.Position(), 70);
  auto& memo = gallery.Widget<TKelMemo>("WGallery_MNotes");
  gallery.ClickAt(gallery.At("WGallery_MNotes", 60, 25));
  EXPECT_TRUE(memo.Focused());
  g.Key(kKeyEnd, kShiftCtrl);
  for (int i = 0; i < 36; ++i) g.Key(kKeyLeft, kShiftKey);
  EXPECT_NE(WideToUtf8(memo.SelectedText()).find("%."), std::string::npos);
  gallery.CaretShown(memo.ShownCursorPicture);
  g.Move(to.X, to.Y);
  g.Frames();
  EXPECT_TRUE(g.Shot("widgets-4-memo-dragged"));

  // A button held down.
  gallery.Press(gallery.At("WGallery_BOne", 60, 17));
  EXPECT_TRUE(g.Shot("widgets-5-pressed"));
  EXPECT_TRUE(g.Boxes.empty());
}

}  // namespace
}  // namespace zv
