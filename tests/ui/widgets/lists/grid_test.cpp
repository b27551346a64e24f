// The grid: entry lists, the number format, Position and the keys, clicks through a linked
// slider and the scripts they queue, drawing the rows in view.
#include <gtest/gtest.h>

#include <utility>

#include "core/text_helpers.h"
#include "tests/ui/ui_fixture.h"
#include "ui/widgets/choices/kel_slider.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/lists/kel_grid.h"

namespace zv::test {
namespace {

// A grid at (100, 100), 200 x 110, rows of 20 pixels with a border of 5: five rows in view.
struct TGridBox {
  TRecordingUi ui;
  TKelForm* form = nullptr;
  TKelGrid* grid = nullptr;

  explicit TGridBox(bool fixedRow = false) {
    ui.AddFont("F", 10, SimpleMetrics());
    ui.Graphic.PictureSizes["Cursor"] = {190, 20};
    form = ui.Add<TKelForm>("WForm", "Screen");
    ui.Set("WForm", "Width", "800");
    ui.Set("WForm", "Height", "600");
    ui.Set("WForm", "Visible", "True");
    grid = ui.Add<TKelGrid>("WForm_GList", "WForm");
    for (auto [prop, value] : {std::pair{"Left", "100"}, {"Top", "100"}, {"Width", "200"}, {"Height", "110"},
                               {"RowsHeight", "20"}, {"BorderWidth", "5"}, {"CursorPicture", "Cursor"},
                               {"OnMouseDown", "ExecMethod Method=\"Pick\";"}, {"Visible", "True"}})
      Set(prop, value);
    if (fixedRow) Set("FixedRow", "True");
    for (const char* method : {"Pick", "Changed"})
      ui.Ui.HostMethods.Add(method, [this, method] { Calls.push_back(method); });
    Set("AddColumns", "FontName=\"F\";");
    form->CollectChildren();
    form->BuildFocusList();
    ui.Ui.ShowModal("WForm");
  }
  void Set(const std::string& prop, const std::string& value) { ui.Set("WForm_GList", prop, value); }
  void AddRows(int count, int from = 0) {
    for (int i = from; i < from + count; ++i) Set("AddCells", "Text=\"R" + std::to_string(i) + "\";");
  }
  TKelSlider* AddSlider() {
    auto* slider = ui.Add<TKelSlider>("WForm_SList", "WForm");
    ui.Set("WForm_SList", "LinkedObjectName", "WForm_GList");
    ui.Set("WForm_SList", "OnChange", "ExecMethod Method=\"Changed\";");
    form->CollectChildren();
    return slider;
  }
  // The handlers the scripts called since the last look: "Pick" from the grid, "Changed"
  // from the slider.
  std::vector<std::string> Scripts() { return std::exchange(Calls, {}); }
  std::vector<std::string> Calls;
};

TEST(Grid, EntryListsAddColumnsAndCells) {
  TGridBox box;
  TKelGrid& g = *box.grid;
  box.Set("AddColumns", "Width=\"50\" FontName=\"F\";FontName=\"F\" Alignment=\"taRight\" Color=\"$FF\";");
  EXPECT_EQ(g.ColumnCount, 3);
  EXPECT_EQ(g.Columns[0].Width, 190);  // the grid's width less the borders
  EXPECT_EQ(g.Columns[1].Width, 50);
  EXPECT_EQ(g.Columns[2].Color, 255);
  EXPECT_EQ(g.Columns[2].Alignment, TTextAlignment::taRight);
  // Three entries make a row; three calls of one entry add cells but no row.
  box.Set("AddCells", "Text=\"A\";Text=\"B\";Text=\"C\";");
  EXPECT_EQ(g.RowCount, 1);
  box.Set("AddCells", "Text=\"D\";");
  box.Set("AddCells", "Text=\"E\";");
  box.Set("AddCells", "Text=\"F\"");  // no final ";": no entry
  EXPECT_EQ(g.Cells.size(), 5u);
  EXPECT_EQ(g.RowCount, 1);
  box.Set("AddCells", ";;;");  // empty entries: cells with the columns' look and no text
  EXPECT_EQ(g.Cells.size(), 8u);
  EXPECT_EQ(g.Cells[5].Alignment, TTextAlignment::taRight);  // the third column's
  EXPECT_EQ(g.Cells[5].Text, u"");
  box.Set("Cells", "Text=\"a;b\";;Text=\"\xc3\xa4\";");  // a ";" inside quotes stays
  EXPECT_EQ(g.Cells[0].Text, u"a;b");
  EXPECT_EQ(g.Cells[2].Text, u"\u00e4");
  EXPECT_EQ(box.ui.Ui.GetObjectValue("WForm_GList", "Cells").AsText(), "Text=\"a;b\";;Text=\"\xc3\xa4\";");
  box.Set("Columns", ";Color=\"7\";");
  EXPECT_EQ(g.Cells[1].Color, 7);
  EXPECT_EQ(g.Cells[4].Color, 7);
  EXPECT_EQ(g.Cells[0].Color, 0);
  EXPECT_THROW(box.Set("AddColumns", "Width=\"wide\";"), std::exception);
}

TEST(Grid, ThousandsSeparators) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"12345", u"12,345"}, {u"1234567", u"1,234,567"}, {u"1234567890", u"1234,567,890"},
      {u"123", u"123"},      {u"12a45", u"12a45"},       {u"", u""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(WithThousands(in), out) << WideToUtf8(in);
  TGridBox box;
  box.Set("AddCells", "Text=\"12345\";");
  box.Set("Delimiter", ".");
  box.Set("AddCells", "Text=\"12345\";");
  EXPECT_EQ(box.grid->Cells[0].Text, u"12345");
  EXPECT_EQ(box.grid->Cells[1].Text, u"12,345");
}

TEST(Grid, KeysMoveTheSelectionAndTheView) {
  TGridBox box;
  box.AddRows(12);
  TKelGrid& g = *box.grid;
  g.SetFocused(true);
  EXPECT_EQ(g.RowsInView(), 5);
  struct Step {
    int32_t key;
    int32_t position;
    int32_t first;
  };
  const Step steps[] = {
      {kKeyUp, 0, 0},       {kKeyDown, 1, 0},   {kKeyDown, 2, 0},  {kKeyDown, 3, 0},
      {kKeyDown, 4, 0},     {kKeyDown, 5, 1},   {kKeyEnd, 11, 7},  {kKeyDown, 11, 7},
      {kKeyPageUp, 7, 3},   {kKeyPageUp, 4, 0}, {kKeyPageUp, 0, 0}, {kKeyPageDown, 4, 4},
      {kKeyPageDown, 7, 7}, {kKeyHome, 0, 0},
  };
  for (const Step& s : steps) {
    int32_t key = s.key;
    box.ui.Ui.KeyDown(key, 0);
    EXPECT_EQ(g.Position(), s.position) << "key " << s.key << " at step " << (&s - steps);
    EXPECT_EQ(g.FirstVisibleRow, s.first) << "key " << s.key << " at step " << (&s - steps);
  }
  // Every key queued the grid's script, moved or not.
  EXPECT_EQ(box.Scripts().size(), std::size(steps));
  EXPECT_EQ(g.GetSelectedText(), "R0");
}

TEST(Grid, AnEmptyGridKeepsItsSelectionInside) {
  TGridBox box;
  box.grid->SetFocused(true);
  for (int32_t key : {kKeyEnd, kKeyPageDown, kKeyDown, kKeyUp, kKeyPageUp}) {
    box.ui.Ui.KeyDown(key, 0);
    EXPECT_EQ(box.grid->Position(), 0);
    EXPECT_EQ(box.grid->FirstVisibleRow, 0);
    EXPECT_EQ(box.grid->GetSelectedText(), "");
  }
  box.grid->SetPosition(50);  // the host may write beyond the rows
  EXPECT_EQ(box.grid->GetSelectedText(), "");
  box.Set("RowsHeight", "0");
  int32_t key = kKeyDown;
  box.ui.Ui.KeyDown(key, 0);  // no rows in view, nothing divides by the row height
}

TEST(Grid, WritingPositionScrollsAndQueuesTheScript) {
  TGridBox box;
  box.Set("SoundMouseDown", "Click");
  box.AddRows(20);
  box.grid->SetPosition(9);
  EXPECT_EQ(box.grid->FirstVisibleRow, 5);
  box.grid->SetPosition(2);
  EXPECT_EQ(box.grid->FirstVisibleRow, 2);
  box.ui.Ui.ClearScripts();
  box.grid->SetPosition(2);  // unchanged: the script without the sound
  ASSERT_EQ(box.ui.Ui.Scripts.Tags.size(), 1u);
  EXPECT_EQ(box.ui.Ui.Scripts.Tags[0]->Tags.size(), 1u);
}

TEST(Grid, AClickGoesThroughTheLinkedSlider) {
  TGridBox box;
  box.AddRows(3);
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 150, 130);  // the second row
  EXPECT_EQ(box.grid->Position(), 1);
  EXPECT_TRUE(box.Scripts().empty());  // without a slider no script
  TKelSlider* slider = box.AddSlider();
  EXPECT_EQ(slider->Max(), 2);
  box.AddRows(2, 3);
  EXPECT_EQ(slider->Max(), 4);
  slider->SetMax(100);  // a linked slider's range is the grid's
  EXPECT_EQ(slider->Max(), 4);
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 150, 150);
  EXPECT_EQ(box.grid->Position(), 2);
  EXPECT_EQ(slider->Position(), 2);
  EXPECT_EQ(box.Scripts(), (std::vector<std::string>{"Changed", "Pick"}));
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton | kShiftDoubleClick, 150, 150);
  EXPECT_EQ(box.Scripts(), std::vector<std::string>{"Pick"});  // the slider did not move; no OnDblClick
  // A wheel step on the focused grid: its script from the key, once more through the slider.
  box.ui.Ui.ClearScripts();
  bool handled = false;
  box.ui.Ui.MouseWheel(0, -kWheelDelta, TPoint{150, 150}, handled);
  EXPECT_EQ(box.grid->Position(), 3);
  EXPECT_EQ(box.Scripts(), (std::vector<std::string>{"Pick", "Changed", "Pick"}));
  box.grid->ClearRows();
  EXPECT_EQ(box.grid->RowCount, 0);
  EXPECT_EQ(slider->Position(), 0);
}

TEST(Grid, AHeaderRowStaysAndIsKeptByClearRows) {
  TGridBox box(true);
  box.Set("FixedColor", "99");
  box.Set("AddCells", "Text=\"NAME\";");
  box.AddRows(10);
  TKelGrid& g = *box.grid;
  EXPECT_EQ(g.RowsInView(), 4);
  box.ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 150, 126 + 20);  // the second row below the header
  EXPECT_EQ(g.Position(), 1);
  EXPECT_EQ(g.GetSelectedText(), "R0");  // a cell index, as the host's one-column lists use it
  g.SetFocused(true);
  int32_t end = kKeyEnd;
  box.ui.Ui.KeyDown(end, 0);
  EXPECT_EQ(g.Position(), 9);
  EXPECT_EQ(g.FirstVisibleRow, 6);
  box.ui.Graphic.Forget();
  g.Draw();
  // The header and the four rows in view, the header in its colour at the top.
  ASSERT_EQ(box.ui.Graphic.Texts.size(), 5u);
  EXPECT_EQ(box.ui.Graphic.Texts[0].Glyphs[0].DestY, 105);
  EXPECT_EQ(box.ui.Graphic.Texts[0].Glyphs[0].Color, 99u);
  EXPECT_EQ(box.ui.Graphic.Texts[1].Glyphs[0].DestY, 125);
  g.ClearRows();
  EXPECT_EQ(g.RowCount, 1);
  EXPECT_EQ(g.Cells.size(), 1u);
}

TEST(Grid, DrawsOnlyTheRowsInViewAndLightsTheRowUnderTheMouse) {
  TGridBox box;
  box.Set("RowMouseOverColor", "77");
  box.AddRows(10000);
  box.grid->SetPosition(5000);
  box.ui.Ui.MouseMove(0, 150, 130);  // the second row in view
  EXPECT_EQ(box.grid->MouseOverRow, 1);
  box.ui.Graphic.Forget();
  box.grid->Draw();
  ASSERT_EQ(box.ui.Graphic.Texts.size(), 5u);
  EXPECT_EQ(box.ui.Graphic.Texts[1].Glyphs[0].Color, 77u);
  EXPECT_EQ(box.ui.Graphic.DrawnPictures(), std::vector<std::string>{});  // not focused: the cursor in one colour
  box.grid->SetFocused(true);
  box.ui.Graphic.Forget();
  box.grid->Draw();
  ASSERT_EQ(box.ui.Graphic.Draws.size(), 1u);
  EXPECT_EQ(box.ui.Graphic.Draws[0].Y, 105 + 4 * 20);
}

TEST(Grid, TheCursorIsCutToTheGridInsideItsBorder) {
  // The grid's inside is 105..294 x 105..204; the cursor bar is drawn from the inside's left
  // edge, centred on its row.
  struct Case {
    const char* name;
    std::pair<int32_t, int32_t> cursor;
    int32_t row;  // of the five in view
    TDrawCall expected;
  };
  const Case cases[] = {
      {"fits", {190, 20}, 0, {"Cursor", 105, 105, 0, true, {0, 0, 189, 19}}},
      {"wider than the grid", {300, 20}, 2, {"Cursor", 105, 145, 0, true, {0, 0, 189, 19}}},
      {"taller, on the first row", {190, 30}, 0, {"Cursor", 105, 105, 0, true, {0, 5, 189, 29}}},
      {"taller, on the last row", {190, 30}, 4, {"Cursor", 105, 180, 0, true, {0, 0, 189, 24}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGridBox box;
    box.ui.Graphic.PictureSizes["Cursor"] = c.cursor;
    box.AddRows(20);
    box.grid->SetPosition(c.row);
    for (const bool focused : {true, false}) {
      box.grid->SetFocused(focused);
      box.ui.Graphic.Forget();
      box.grid->Draw();
      // Focused in its own colours, otherwise in one colour.
      const auto& calls = focused ? box.ui.Graphic.Draws : box.ui.Graphic.Silhouettes;
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].Picture, c.expected.Picture);
      EXPECT_EQ(calls[0].X, c.expected.X);
      EXPECT_EQ(calls[0].Y, c.expected.Y);
      EXPECT_TRUE(calls[0].HasSrcRect);
      EXPECT_EQ(calls[0].SrcRect, c.expected.SrcRect);
    }
  }
  // A grid no wider than its borders shows no cursor at all.
  TGridBox box;
  box.AddRows(3);
  box.Set("Width", "10");
  box.grid->SetFocused(true);
  box.ui.Graphic.Forget();
  box.grid->Draw();
  EXPECT_TRUE(box.ui.Graphic.Draws.empty());
}

}  // namespace
}  // namespace zv::test
