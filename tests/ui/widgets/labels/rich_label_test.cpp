// The rich label's mark-up and layout, and the hint's size and timing.
#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "tests/ui/ui_fixture.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/labels/kel_rich_label.h"

namespace zv::test {
namespace {

// Each test builds its own box: one font "F" at size 10 and an 800 x 600 form shown modally, so no
// label or layout carries over from one case to the next.
struct TRichBox {
  TRecordingUi ui;
  TKelForm* form = nullptr;

  TRichBox() {
    ui.AddFont("F", 10, SimpleMetrics());
    form = ui.Add<TKelForm>("WForm", "Screen");
    ui.Set("WForm", "Width", "800");
    ui.Set("WForm", "Height", "600");
    ui.Set("WForm", "Visible", "True");
    ui.Ui.ShowModal("WForm");
  }
  // T is the rich label by default, and the hint test passes TKelHint. The caption is set last,
  // after the font and width it is measured with, and CollectChildren then hands the new label to
  // the form.
  template <class T = TKelRichLabel>
  T* Add(const std::string& name, int width, const std::string& caption) {
    T* label = ui.Add<T>(name, "WForm");
    ui.Set(name, "FontName", "F");
    ui.Set(name, "Width", std::to_string(width));
    ui.Set(name, "Height", "100");
    ui.Set(name, "Visible", "True");
    ui.Set(name, "Caption", caption);
    form->CollectChildren();
    return label;
  }
};

// Flattens the layout into "text@x,y" strings so a whole layout compares as one vector; a piece
// "CD" at x 0, y 10 becomes "CD@0,10".
std::vector<std::string> Words(const TKelRichLabel& label) {
  std::vector<std::string> words;
  for (const TRichPiece& p : label.Pieces)
    words.push_back(WideToUtf8(p.Text) + "@" + std::to_string(p.X) + "," + std::to_string(p.Y));
  return words;
}

TEST(RichLabel, MarkUpLaysOutWords) {
  struct Case {
    const char* caption;
    int width;
    std::vector<std::string> words;
  };
  // With font F a letter is 6 wide and a blank 4, so centring "AB" (12) in 100 gives (100 - 12) /
  // 2 = 44, "AB CD" on the right starts at 100 - 28 = 72, and in the table "CD" ends at 90 (78 +
  // 12) while "EF" is centred on 50 at 44. Five letters of 6 fill the 30-pixel label exactly, so
  // "ABCDEFGH" breaks after "E".
  const Case cases[] = {
      {"AB {BR/}CD", 100, {"AB@0,0", "CD@0,10"}},
      {"{{A}}", 100, {"{A}@0,0"}},
      {"AB {BR 25/}CD", 100, {"AB@0,0", "CD@0,25"}},
      {"AB {BR 25}CD", 100, {"AB@0,0", "CD@0,2"}},  // no closing "/": the last digit is lost
      {"ABCDEFGH", 30, {"ABCDE@0,0", "FGH@0,10"}},  // a word wider than the label is cut
      {"{Center}AB{/Center}CD", 100, {"AB@44,0", "CD@0,10"}},
      {"{Center}AB", 100, {"AB@0,0"}},  // no closing tag: the last line stays left
      {"{Right}AB CD{/Right}", 100, {"AB@72,0", "CD@88,0"}},
      {"{Table}{TLeft 10/}AB{TRight 90/}CD{BR/}{TCenter 50/}EF{/Table}", 100,
       {"AB@10,0", "CD@78,0", "EF@44,10"}},
      {"A{/$}{/$}{/Center}{/F}{/Link}B", 100, {"A@0,0", "B@0,10"}},  // closings without openings
  };
  // A fresh box per case, so each caption is laid out on a new label.
  for (const Case& c : cases) {
    TRichBox box;
    auto* label = box.Add("WForm_RL", c.width, c.caption);
    EXPECT_EQ(Words(*label), c.words) << c.caption;
  }
}

TEST(RichLabel, ColoursAndJustifiedLines) {
  TRichBox box;
  box.ui.Set("WForm", "Visible", "True");
  auto* label = box.Add("WForm_RL", 40, "{$FF}AB{/$} CD {Justify}A B C D E F{/Justify}");
  ASSERT_GE(label->Pieces.size(), 3u);
  // {$FF} colours "AB"; after {/$} the next piece is back to colour 0.
  EXPECT_EQ(label->Pieces[0].Color, 0xFFu);
  EXPECT_EQ(label->Pieces[1].Color, 0u);
  // "A B C D E" fills 40 pixels: 5 letters of 6 and 4 blanks of 4 is 46 -> wraps after D.
  std::vector<int32_t> xs;
  // Collects the x of every piece on the same line as the third piece, which is the first
  // justified line.
  for (size_t k = 2; k < label->Pieces.size() && label->Pieces[k].Y == label->Pieces[2].Y; ++k)
    xs.push_back(label->Pieces[k].X);
  EXPECT_EQ(xs.front(), 0);
  EXPECT_EQ(xs.back() + 6, 40);  // the justified line reaches the right edge
}

TEST(RichLabel, LinksBecomeLabelsThatRunTheirScripts) {
  TRichBox box;
  std::vector<std::string> calls;
  box.ui.Ui.HostMethods.Add("Open", [&] { calls.push_back("Open"); });
  box.ui.Set("WForm", "Left", "0");
  // The link text becomes its own label, and only an empty piece stays in the rich label. "SEE" is
  // 18 wide and its blank 4, so the link starts at 22. "THE MAP" is 6 letters of 6 and one blank,
  // 40 wide, so with the next blank "NOW" starts at 22 + 40 + 4 = 66.
  auto* label = box.Add("WForm_RL", 200, "SEE {Link Action=ExecMethod Method=\"Open\";}THE MAP{/Link} NOW");
  ASSERT_EQ(label->LinkLabels.size(), 1u);
  const TKelLabel& link = *label->LinkLabels[0];
  EXPECT_EQ(link.Caption(), "THE MAP");
  EXPECT_EQ(link.ScreenX, 22);  // "SEE" and a blank
  EXPECT_EQ(Words(*label), (std::vector<std::string>{"SEE@0,0", "@22,0", "NOW@66,0"}));
  // x 30 falls inside the link's span 22..62 on the first line, so the click runs the link's
  // script, which calls the host method "Open".
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 30, 5);
  EXPECT_EQ(calls, std::vector<std::string>{"Open"});
}

TEST(Hint, ShrinksToItsTextGrowsWhenLongAndHidesAfterItsTime) {
  TRichBox box;
  auto* hint = box.Add<TKelHint>("WForm_H", 100, "AB CD");
  box.ui.Set("WForm_H", "ShowTime", "1000");
  // "AB CD" measures 12 + 4 + 12 = 28 on one line of 10, so the hint shrinks from its set width of
  // 100.
  EXPECT_EQ(hint->Width(), 28);
  EXPECT_EQ(hint->Height(), 10);
  EXPECT_EQ(hint->CurrentRect(), (TRect{-16, -10, 44, 20}));
  // Two 8-letter words take 48 + 4 + 48 = 100, so two fit on the first line and the third wraps:
  // width 100, height 20.
  box.ui.Set("WForm_H", "Caption", "ABCDEFGH ABCDEFGH ABCDEFGH");
  EXPECT_EQ(hint->Width(), 100);
  EXPECT_EQ(hint->Height(), 20);
  box.ui.Ui.Tick(5000);  // the first tick seen: the time counts from here
  EXPECT_TRUE(hint->Visible());
  box.ui.Ui.Tick(5999);
  EXPECT_TRUE(hint->Visible());
  // ShowTime 1000 counted from the first tick at 5000 ends at 6000; at 5999 the hint still shows.
  box.ui.Ui.Tick(6000);
  EXPECT_FALSE(hint->Visible());
}

}  // namespace
}  // namespace zv::test
