// Labels, buttons, check boxes and radio buttons: line breaking and placement, drawing
// (states, justified and tilted text), captions built from other labels, and the mouse.
#include <gtest/gtest.h>

#include "ui/widgets/choices/kel_check_box.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/labels/kel_label.h"
#include "ui/widgets/choices/kel_radio_button.h"
#include "tests/ui/ui_fixture.h"

namespace zv::test {
namespace {

class Labels : public ::testing::Test {
protected:
  // Registers the font and three picture sizes the tests use: "Pic" for the floating picture,
  // "Box" and the wider "BoxOn" for check boxes and radio buttons.
  void SetUp() override {
    ui.AddFont("F", 10, SimpleMetrics());
    ui.Graphic.PictureSizes["Pic"] = {20, 20};
    ui.Graphic.PictureSizes["Box"] = {14, 14};
    ui.Graphic.PictureSizes["BoxOn"] = {16, 14};
    form = ui.Add<TKelForm>("WForm", "Screen");
    ui.Set("WForm", "Width", "800");
    ui.Set("WForm", "Height", "600");
  }
  // The caption is written last, after font, width, height and visibility, so the lines are broken
  // with the final size; CollectChildren runs again each time so the form knows the new label.
  template <class T = TKelLabel>
  T* AddLabel(const std::string& name, int width, int height, const std::string& caption) {
    T* label = ui.Add<T>(name, "WForm");
    ui.Set(name, "FontName", "F");
    ui.Set(name, "Width", std::to_string(width));
    ui.Set(name, "Height", std::to_string(height));
    ui.Set(name, "Visible", "True");
    ui.Set(name, "Caption", caption);
    form->CollectChildren();
    return label;
  }
  static std::vector<std::u16string> Texts(const TKelLabel& label) {
    std::vector<std::u16string> t;
    for (const auto& line : label.Lines) t.push_back(line.Text);
    return t;
  }
  TRecordingUi ui;
  TKelForm* form = nullptr;
};

TEST_F(Labels, BreakingLines) {
  struct Case {
    const char* caption;
    int width;
    std::vector<std::u16string> lines;
  };
  // Letters are 6 pixels and blanks 4: "AB CD" is 6 + 6 + 4 + 6 + 6 = 28, which fits in 30, while
  // adding " EF" would not; in 20 pixels "ABC" (18) fits but a fourth letter (24) does not.
  const Case cases[] = {
      {"AB\r\nCD", 100, {u"AB CD"}},        // CR LF is a blank
      {"AB\tCD  \r\n", 100, {u"AB CD"}},    // TAB too; trailing blanks go
      {"ABCDEFG", 20, {u"ABC", u"DEFG"}},   // a word wider than the label is cut anywhere
      {"AAA   BBB", 30, {u"AAA  ", u"BBB"}},  // no blank starts the next line
      {"AB CD EF", 30, {u"AB CD", u"EF"}},
      {"ONE", 100, {u"ONE"}},
  };
  for (const Case& c : cases) {
    // The name is built from the case's index, taken as a pointer difference, so each case gets
    // its own label.
    TKelLabel* label = AddLabel("W" + std::to_string(&c - cases), c.width, 50, c.caption);
    EXPECT_EQ(Texts(*label), c.lines) << c.caption;
  }
}

TEST_F(Labels, ASizeOfZeroKeepsNoLines) {
  // A zero width leaves no lines, and Draw then writes no text.
  TKelLabel* label = AddLabel("W", 0, 20, "HELLO");
  EXPECT_TRUE(label->Lines.empty());
  label->Draw();
  EXPECT_TRUE(ui.Graphic.Texts.empty());
  // A caption written before the height gets its lines once the height comes.
  TKelLabel* late = ui.Add<TKelLabel>("WLate", "WForm");
  ui.Set("WLate", "FontName", "F");
  ui.Set("WLate", "Width", "100");
  ui.Set("WLate", "Caption", "HELLO");
  EXPECT_TRUE(late->Lines.empty());
  // Writing the height breaks the already written caption into lines.
  ui.Set("WLate", "Height", "20");
  EXPECT_EQ(Texts(*late), (std::vector<std::u16string>{u"HELLO"}));
}

TEST_F(Labels, PlacingLines) {
  struct Case {
    const char* alignment;
    const char* layout;
    int lineSpace;
    std::vector<std::pair<int, int>> places;
  };
  // Caption "AB CD EF" in a 30 x 50 label: lines "AB CD" (28 wide) and "EF" (12 wide).
  const Case cases[] = {
      {"taLeft", "tlTop", 0, {{3, 4}, {3, 14}}},
      {"taCenter", "tlCenter", 2, {{(30 - 28) / 2 + 3, (50 - 22) / 2 + 4}, {(30 - 12) / 2 + 3, 14 + 12 + 4}}},
      {"taRight", "tlBottom", 0, {{30 + 3 - 28, 50 - 20 + 4}, {30 + 3 - 12, 50 + 10 + 4 - 20}}},
  };
  for (const Case& c : cases) {
    TKelLabel* label = AddLabel("W" + std::to_string(&c - cases), 30, 50, "AB CD EF");
    const std::string n = label->Name();
    ui.Set(n, "TextShiftLeft", "3");
    ui.Set(n, "TextShiftTop", "4");
    ui.Set(n, "LineSpace", std::to_string(c.lineSpace));
    ui.Set(n, "Alignment", c.alignment);
    ui.Set(n, "Layout", c.layout);
    ASSERT_EQ(label->Lines.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(label->Lines[i].X, c.places[i].first) << c.alignment << " line " << i;
      EXPECT_EQ(label->Lines[i].Y, c.places[i].second) << c.layout << " line " << i;
    }
  }
}

TEST_F(Labels, FloatingTextFlowsBesideThePicture) {
  TKelLabel* label = AddLabel("W", 60, 50, "AAAA BBBB CCCC DDDD");
  ui.Set("W", "Picture", "Pic");
  ui.Set("W", "Floating", "True");
  // Beside the 20-pixel picture only 40 pixels remain, so "AAAA BBBB" (52) breaks into one word a
  // line for the two indented lines that cover the picture's height; below it the full 60 pixels
  // hold "CCCC DDDD".
  EXPECT_EQ(Texts(*label), (std::vector<std::u16string>{u"AAAA", u"BBBB", u"CCCC DDDD"}));
  EXPECT_TRUE(label->Lines[0].Indented);
  EXPECT_TRUE(label->Lines[1].Indented);
  EXPECT_FALSE(label->Lines[2].Indented);
  // Indented lines start at the picture's width, 20; the line below starts at 0.
  EXPECT_EQ(label->Lines[0].X, 20);
  EXPECT_EQ(label->Lines[2].X, 0);
}

TEST_F(Labels, JustifiedLinesSpreadTheirBlanks) {
  TKelLabel* label = AddLabel("W", 30, 50, "AB CD EF");
  ui.Set("W", "Alignment", "taJustify");
  label->Draw();
  // Free 30 - 28 = 2 pixels go to the one blank; the last line is plain.
  EXPECT_EQ(ui.Graphic.GlyphXs(), (std::vector<int32_t>{0, 6, 18, 24, 0, 6}));
  ui.Graphic.Forget();
  // 5 free pixels over 2 blanks: 2 each and the extra one after the second blank.
  TKelLabel* wide = AddLabel("W2", 31, 50, "A B C DEFGH");
  ui.Set("W2", "Alignment", "taJustify");
  ASSERT_EQ(Texts(*wide)[0], u"A B C");
  wide->Draw();
  const std::vector<int32_t> xs = ui.Graphic.GlyphXs();
  ASSERT_GE(xs.size(), 3u);
  EXPECT_EQ(xs[0], 0);
  EXPECT_EQ(xs[1], 6 + 4 + 2);
  EXPECT_EQ(xs[2], 12 + 6 + 4 + 2 + 1);
}

TEST_F(Labels, TiltedTextSlopes) {
  TKelLabel* label = AddLabel("W", 100, 50, "ABC");
  ui.Set("W", "CharShiftAngle", "-45");
  label->Draw();
  ASSERT_EQ(ui.Graphic.Texts.size(), 3u);
  // Falling to the right by the width before each character.
  EXPECT_EQ(ui.Graphic.Texts[1].Glyphs[0].DestY, 6);
  EXPECT_EQ(ui.Graphic.Texts[2].Glyphs[0].DestY, 12);
  ui.Graphic.Forget();
  ui.Set("W", "CharShiftAngle", "45");
  label->Draw();
  EXPECT_EQ(ui.Graphic.Texts[0].Glyphs[0].DestY, 0);
  EXPECT_EQ(ui.Graphic.Texts[1].Glyphs[0].DestY, 6 - 12);  // rising
  // These angles include ones with no finite slope; the loop only checks that Draw returns.
  for (const char* steep : {"90", "-90", "270", "89"}) {
    ui.Set("W", "CharShiftAngle", steep);
    label->Draw();  // finite, whatever the angle
  }
}

TEST_F(Labels, InvalidUtf8DrawsWhatTheFontHas) {
  // The literal is split so that the hex escape \xFE does not swallow the B that follows it.
  TKelLabel* label = AddLabel("W", 200, 20, "A\xFF\xFE" "B\xE2\x82");
  label->Draw();
  ASSERT_EQ(ui.Graphic.Texts.size(), 1u);
  const auto& glyphs = ui.Graphic.Texts[0].Glyphs;
  ASSERT_GE(glyphs.size(), 5u);  // A, two replacements, B, the replaced tail
  // Source positions come from SimpleMetrics: A at 10, B at 20, and a replaced byte uses the glyph
  // at 0.
  EXPECT_EQ(glyphs[0].SrcRect.Left, 10);
  EXPECT_EQ(glyphs[1].SrcRect.Left, 0);  // drawn as the first (blank) glyph
  EXPECT_EQ(glyphs[3].SrcRect.Left, 20);
}

TEST_F(Labels, StatePicturesColoursAndShift) {
  TKelLabel* button = AddLabel("WButton", 100, 20, "GO");
  button->SetPicture("Normal");
  button->MouseOverPicture = "Over";
  button->MouseDownPicture = "Down";
  button->Color = 1;
  button->MouseOverColor = 2;
  button->TextDownShiftLeft = 1;
  button->TextDownShiftTop = 2;
  auto draw = [&] {
    ui.Graphic.Forget();
    button->Draw();
    return std::make_pair(ui.Graphic.DrawnPictures(), ui.Graphic.Texts.at(0).Glyphs.at(0));
  };
  // Idle: the plain picture and Color 1, with no down shift.
  auto [pictures, glyph] = draw();
  EXPECT_EQ(pictures, (std::vector<std::string>{"Normal"}));
  EXPECT_EQ(glyph.Color, 1u);
  button->MouseOver = true;
  std::tie(pictures, glyph) = draw();
  EXPECT_EQ(pictures, (std::vector<std::string>{"Over"}));
  EXPECT_EQ(glyph.Color, 2u);
  // Hovering changes the picture and the colour but not the text position.
  EXPECT_EQ(glyph.DestX, 0);
  button->Pressed = true;
  std::tie(pictures, glyph) = draw();
  EXPECT_EQ(pictures, (std::vector<std::string>{"Down"}));
  // Pressed takes the down picture and moves the text by TextDownShiftLeft 1 and TextDownShiftTop
  // 2.
  EXPECT_EQ(glyph.DestX, 1);
  EXPECT_EQ(glyph.DestY, 2);
}

TEST_F(Labels, CaptionsBuiltFromOtherLabels) {
  AddLabel("WA", 100, 20, "ONE");
  AddLabel("WB", 100, 20, "TWO");
  TKelLabel* target = AddLabel("WT", 100, 20, "");
  struct Case {
    const char* sources;
    const char* format;
    const char* caption;
  };
  const Case cases[] = {
      {"WA", "X%s2Y", "XY"},             // a source that does not exist gives nothing
      {"WA", "%s", "ONE"},               // "%s" alone is the first source
      {"WA", "100%%", "100%"},
      {"WA;WB", "%s2-%s1", "TWO-ONE"},
      {"WA;WB", "%s!", "ONE!"},          // "%s" before another character: first source, then it
      {"WA", "50%X", "50%X"},            // "%" before anything else is copied
      {"WA", "END%", "END%"},
  };
  for (const Case& c : cases) {
    ui.Set("WT", "SourcesList", c.sources);
    ui.Set("WT", "FormatCaption", c.format);
    EXPECT_EQ(target->Caption(), c.caption) << c.format;
  }
  ui.Set("WT", "SourcesList", "WA;WB");
  ui.Set("WT", "FormatCaption", "%s1+%s2");
  ui.Set("WB", "Caption", "SIX");
  // WB's new caption reaches WT without WT's format or sources being written again.
  EXPECT_EQ(target->Caption(), "ONE+SIX");  // a source's change rebuilds the label
}

TEST_F(Labels, SourcesListChecksNames) {
  AddLabel("WA", 100, 20, "ONE");
  TKelLabel* target = AddLabel("WT", 100, 20, "");
  std::vector<std::string> shown;
  // The handler captures a local vector by reference, so it is reset right after the one call that
  // should report.
  KelLog().ShowMessage = [&](const std::string& m) { shown.push_back(m); };
  ui.Set("WT", "SourcesList", "WA;WMissing");
  KelLog().ShowMessage = nullptr;
  // A name that is not found is reported through ShowMessage and dropped, leaving only WA.
  EXPECT_EQ(target->SourcesList(), "WA");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Exception error in [TKelLabel.SetSourceName (ObjectName:\"WT\")] WMissing not found!");
  // A label naming itself as a source throws TKelException, and the message is also logged.
  EXPECT_THROW(ui.Set("WT", "SourcesList", "WA;WT"), TKelException);
  EXPECT_TRUE(LogHas("Exception error in [TKelLabel.SetSourceName]WThave not be Source!"));
}

TEST_F(Labels, ASourceCycleStops) {
  TKelLabel* a = AddLabel("WA", 100, 20, "A");
  TKelLabel* b = AddLabel("WB", 100, 20, "B");
  ui.Set("WA", "SourcesList", "WB");
  ui.Set("WB", "SourcesList", "WA");
  ui.Set("WA", "FormatCaption", "%s1A");
  ui.Set("WB", "FormatCaption", "%s1B");
  // Each caption is built from the other's, so rebuilding one would rebuild the other without end
  // unless the cycle is stopped.
  ui.Set("WA", "Caption", "Z");  // would recurse without end
  EXPECT_FALSE(a->Caption().empty());
  EXPECT_FALSE(b->Caption().empty());
}

TEST_F(Labels, DeletingASourceLeavesNoDanglingLinks) {
  AddLabel("WA", 100, 20, "ONE");
  AddLabel("WB", 100, 20, "TWO");
  TKelLabel* target = AddLabel("WT", 100, 20, "");
  ui.Set("WT", "SourcesList", "WA;WB");
  ui.Set("WT", "FormatCaption", "%s1/%s2");
  ASSERT_EQ(target->Caption(), "ONE/TWO");
  TKelLabel* b = ui.Ui.GetObjectAs<TKelLabel>("WB");
  ui.Ui.DeleteObject("WA");
  // Deleting WA removes it from WT's sources, leaving only WB.
  EXPECT_EQ(target->Sources, (std::vector<TKelLabel*>{b}));
  ui.Set("WB", "Caption", "TEN");
  // With WB now the first source, "%s1" gives TEN and "%s2" names no source and gives nothing.
  EXPECT_EQ(target->Caption(), "TEN/");
  ui.Ui.DeleteObject("WT");
  // Deleting WT removes it from WB's destinations, so the last caption write must not reach the
  // deleted label.
  EXPECT_TRUE(b->Destinations.empty());
  ui.Set("WB", "Caption", "ELEVEN");
}

class LabelMouse : public Labels {
protected:
  void SetUp() override {
    // The form is shown modal and drawn once before any mouse event is sent.
    Labels::SetUp();
    ui.Ui.ShowModal("WForm");
    ui.Ui.Draw();
  }
  std::vector<std::string> QueuedScripts() const {
    std::vector<std::string> s;
    for (const auto& script : ui.Ui.Scripts.Tags)
      for (const auto& command : script->Tags) s.push_back(command->Name);
    return s;
  }
};

TEST_F(LabelMouse, MoveScriptAndSoundOnEveryMoveInside) {
  TKelLabel* button = AddLabel("WButton", 100, 20, "GO");
  button->SoundMouseMove = "Hover";
  // Three moves inside give three sounds; the move to x 200 leaves the 100-pixel label, plays
  // nothing and clears MouseOver.
  for (int x : {10, 20, 30}) ui.Ui.MouseMove(0, x, 10);
  ui.Ui.MouseMove(0, 200, 10);
  EXPECT_EQ(ui.Graphic.Sounds, (std::vector<std::pair<std::string, int32_t>>{
                                   {"Hover", 100}, {"Hover", 100}, {"Hover", 100}}));
  EXPECT_FALSE(button->MouseOver);
}

TEST_F(LabelMouse, PressAndReleaseInsideFireDownAndUp) {
  TKelLabel* button = AddLabel("WButton", 100, 20, "GO");
  button->SoundMouseDown = "Click";
  button->OnMouseDown = "ExecMethod Method=\"Down\";";
  button->OnMouseUp = "ExecMethod Method=\"Up\";";
  button->MouseDownBumpMapPicture = "Pressed";
  std::vector<std::string> calls;
  ui.Ui.HostMethods.Add("Down", [&] { calls.push_back("down"); });
  ui.Ui.HostMethods.Add("Up", [&] { calls.push_back("up"); });
  // The press sets Pressed and the down bump-map picture and marks the bump map dirty; the release
  // inside clears the picture again.
  ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 5, 5);
  EXPECT_TRUE(button->Pressed);
  EXPECT_EQ(button->CurrentBumpMapPicture, "Pressed");
  EXPECT_TRUE(ui.Ui.BumpDirty);
  ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 6, 6);
  EXPECT_FALSE(button->Pressed);
  EXPECT_EQ(button->CurrentBumpMapPicture, "");
  // Both scripts run in the order of the events, while the down sound plays once; WButton is left
  // as the scripts' sender.
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(ui.Graphic.Sounds, (std::vector<std::pair<std::string, int32_t>>{{"Click", 100}}));
  EXPECT_EQ(ui.Ui.ScriptSenderName(), "WButton");
}

TEST_F(LabelMouse, ReleasedOutsideFiresNothing) {
  TKelLabel* button = AddLabel("WButton", 100, 20, "GO");
  button->OnMouseUp = "ExecMethod Method=\"Up\";";
  button->MouseDownBumpMapPicture = "Pressed";
  int ups = 0;
  ui.Ui.HostMethods.Add("Up", [&] { ++ups; });
  ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 5, 5);
  ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 300, 5);
  EXPECT_EQ(ups, 0);
  EXPECT_FALSE(button->Pressed);
  // A release outside clears Pressed but runs no up script, and the down bump-map picture stays.
  EXPECT_EQ(button->CurrentBumpMapPicture, "Pressed");
  ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 5, 5);  // no press left to release
  EXPECT_EQ(ups, 0);
  // A right-button press does not set Pressed.
  ui.Ui.MouseDown(TMouseButton::mbRight, kShiftRightButton, 5, 5);
  EXPECT_FALSE(button->Pressed);  // only the left button counts
}

TEST_F(LabelMouse, CheckBoxTogglesOnAClickInside) {
  auto* box = AddLabel<TKelCheckBox>("WBox", 100, 14, "SOUND");
  ui.Set("WBox", "Picture", "Box");
  box->MouseDownPicture = "BoxOn";
  // The text area is the width left beside the 14-pixel box picture.
  EXPECT_EQ(box->TextAreaWidth(), 100 - 14);
  ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 5, 5);
  ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 5, 5);
  EXPECT_TRUE(box->Checked);
  ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 5, 5);  // Pressed stays until the next press
  EXPECT_FALSE(box->Checked);
  ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 500, 5);
  ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 5, 5);
  EXPECT_FALSE(box->Checked);  // the press was outside

  ui.Ui.Draw();
  // Writing Checked by name changes the state without marking the box dirty, so the next whole
  // draw would not show it.
  ui.Set("WBox", "Checked", "True");  // written by name: not redrawn
  EXPECT_TRUE(box->Checked);
  EXPECT_FALSE(box->Dirty);

  ui.Graphic.Forget();
  box->Draw();
  EXPECT_EQ(ui.Graphic.DrawnPictures(), (std::vector<std::string>{"BoxOn"}));
  // Checked draws the down picture "BoxOn", yet the text still starts at the 14-pixel width of
  // "Box".
  EXPECT_EQ(ui.Graphic.Texts.at(0).Glyphs.at(0).DestX, 14);  // beside the box
  ui.Set("WBox", "BoxPlace", "bpRight");
  ui.Graphic.Forget();
  box->Draw();
  // With bpRight the drawn picture is placed by its own width, 100 - 16 = 84, and the text moves
  // to 0.
  EXPECT_EQ(ui.Graphic.Draws.at(0).X, 100 - 16);
  EXPECT_EQ(ui.Graphic.Texts.at(0).Glyphs.at(0).DestX, 0);
}

TEST_F(LabelMouse, RadioGroupsKeepOneChecked) {
  auto* a = AddLabel<TKelRadioButton>("WA", 100, 14, "A");
  auto* b = AddLabel<TKelRadioButton>("WB", 100, 14, "B");
  auto* other = AddLabel<TKelRadioButton>("WC", 100, 14, "C");
  ui.Set("WB", "Top", "20");
  ui.Set("WC", "Top", "40");
  ui.Set("WA", "RadioGroup", "1");
  ui.Set("WB", "RadioGroup", "1");
  ui.Set("WC", "RadioGroup", "2");
  ui.Set("WA", "Checked", "True");
  ui.Set("WC", "Checked", "True");
  ui.Ui.Draw();
  // y 25 is inside WB, which starts at top 20 and is 14 high.
  ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 5, 25);
  ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 5, 25);
  EXPECT_FALSE(a->Checked());
  // Checking B unchecks A in the same group and marks A dirty; C, in group 2, stays checked.
  EXPECT_TRUE(a->Dirty);
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(other->Checked());  // another group
  b->OnMouseUp = "ExecMethod Method=\"Up\";";
  int ups = 0;
  ui.Ui.HostMethods.Add("Up", [&] { ++ups; });
  ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 5, 25);
  ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 5, 25);
  EXPECT_EQ(ups, 0);  // a checked radio button ignores the mouse
  EXPECT_TRUE(b->Checked());
}

TEST_F(LabelMouse, RadioDrawsItsStateAndColours) {
  auto* r = AddLabel<TKelRadioButton>("WR", 100, 14, "A");
  ui.Set("WR", "Picture", "Box");
  r->MouseDownPicture = "BoxOn";
  r->CheckedColor = 7;
  r->Color = 1;
  r->TextDownShiftTop = 3;
  ui.Set("WR", "TextShiftLeft", "2");
  ui.Graphic.Forget();
  r->Draw();
  EXPECT_EQ(ui.Graphic.DrawnPictures(), (std::vector<std::string>{"Box"}));
  const TGlyphRequest plain = ui.Graphic.Texts.at(0).Glyphs.at(0);
  EXPECT_EQ(plain.Color, 1u);
  EXPECT_EQ(plain.DestX, 16 + 2 + 2);  // checked picture's width, line X and the shift again
  ui.Set("WR", "Checked", "True");
  ui.Graphic.Forget();
  r->Draw();
  EXPECT_EQ(ui.Graphic.DrawnPictures(), (std::vector<std::string>{"BoxOn"}));
  EXPECT_EQ(ui.Graphic.Texts.at(0).Glyphs.at(0).Color, 7u);
  // A checked radio button draws the down picture, takes CheckedColor and moves its text down by
  // TextDownShiftTop 3.
  EXPECT_EQ(ui.Graphic.Texts.at(0).Glyphs.at(0).DestY, plain.DestY + 3);
}

}  // namespace
}  // namespace zv::test
