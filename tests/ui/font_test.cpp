// Bitmap fonts: Metrics parsing, measuring, placing a line of text with its cut at the
// maximum width, loading font files and the fixture font.
#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

struct MetricsCase {
  const char* text;
  bool ok;
  size_t count;
};

class MetricsText : public ::testing::TestWithParam<MetricsCase> {};

// A passing case must give exactly `count` descriptions. A failing one must throw TPropertyError,
// and its `count` is never read.
TEST_P(MetricsText, ParsesOrFails) {
  const MetricsCase& c = GetParam();
  if (c.ok) {
    EXPECT_EQ(ParseFontMetrics(c.text).size(), c.count) << c.text;
  } else {
    EXPECT_THROW(ParseFontMetrics(c.text), TPropertyError) << c.text;
  }
}

// Pieces are split at commas and numbers at colons. The cases show that an empty piece anywhere
// fails the whole text, as do a non-integer, an empty number, a code outside 0..65535 and a number
// too large to parse.
INSTANTIATE_TEST_SUITE_P(
    Table, MetricsText,
    ::testing::Values(MetricsCase{"32:0:0:0:5:0", true, 1},
                      MetricsCase{"32:0:0:0:5:0,65:10:0:1:8:1", true, 2},
                      MetricsCase{"65", true, 1},                    // missing numbers are 0
                      MetricsCase{"65:1:2:3:4:5:6:7", true, 1},      // beyond the sixth ignored
                      MetricsCase{"32:0:0:0:5:0,", false, 0},        // trailing comma
                      MetricsCase{"", false, 0},                     // an empty piece
                      MetricsCase{"32:0:0:0:5:0,,65", false, 0},
                      MetricsCase{"32:0:x:0:5:0", false, 0},         // not an integer
                      MetricsCase{"32:0:0:0:5.5:0", false, 0},
                      MetricsCase{"32::0:0:5:0", false, 0},
                      MetricsCase{"65536:0:0:0:5:0", false, 0},      // code beyond the map
                      MetricsCase{"-1:0:0:0:5:0", false, 0},
                      MetricsCase{"32:0:0:0:99999999999:0", false, 0}));

TEST(Font, DescriptionFieldsInOrder) {
  // The six numbers are read in the order Code, X, Y, Before, Width, After.
  const TCharDescs d = ParseFontMetrics("65:10:20:-1:8:2");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].Code, 65);
  EXPECT_EQ(d[0].X, 10);
  EXPECT_EQ(d[0].Y, 20);
  EXPECT_EQ(d[0].Before, -1);
  EXPECT_EQ(d[0].Width, 8);
  EXPECT_EQ(d[0].After, 2);
}

// A character's advance is Before + Width + After. For the blank that is 0+5+0 = 5, and for A it
// is 1+8+1 = 10. An unlisted Z falls back to the first description, which is the blank here, so it
// measures 5.
TEST(Font, TextWidthSumsAdvances) {
  TRecordingUi ui;
  TKelFont* f = ui.AddFont("F", 10, "32:0:0:0:5:0,65:10:0:1:8:1");
  EXPECT_EQ(f->TextWidth(u" "), 5);
  EXPECT_EQ(f->TextWidth(u"A"), 10);
  EXPECT_EQ(f->TextWidth(u"AA"), 20);
  EXPECT_EQ(f->TextWidth(u""), 0);
  EXPECT_EQ(f->TextWidth(u"Z"), 5);  // a missing character uses the first description
}

// Because B's description comes first, it serves as the fallback and B itself reports as missing.
// The blank reports as present even though it has no description in this text.
TEST(Font, HasCharTreatsTheFirstDescriptionAsMissing) {
  TRecordingUi ui;
  TKelFont* f = ui.AddFont("F", 10, "66:0:0:0:5:0,65:10:0:1:8:1");
  EXPECT_FALSE(f->HasChar(u'B'));  // the first description, and not the blank
  EXPECT_TRUE(f->HasChar(u'A'));
  EXPECT_TRUE(f->HasChar(u' '));   // the blank always counts
  EXPECT_FALSE(f->HasChar(u'Q'));
}

// The second text adds C and overwrites the blank. B keeps its index 2 from the first table, but
// the new table has only two entries, so B measures 0. A text that fails to parse leaves the maps
// exactly as they were.
TEST(Font, MetricsTwiceMergesTheMaps) {
  TRecordingUi ui;
  TKelFont* f = ui.AddFont("F", 10, "32:0:0:0:5:0,65:10:0:0:8:0,66:20:0:0:7:0");
  f->SetMetrics("32:0:0:0:4:0,67:30:0:0:6:0");
  EXPECT_EQ(f->TextWidth(u"C"), 6);
  // B still maps to index 2, which the shorter table no longer has: measured as nothing,
  // never read past the table.
  EXPECT_EQ(f->TextWidth(u"B"), 0);
  EXPECT_THROW(f->SetMetrics("32:0:0:0:4:0,"), TPropertyError);
  EXPECT_EQ(f->TextWidth(u"C"), 6);  // a failing text changes nothing
}

// A font added without SetMetrics has no descriptions. It measures 0 and makes no ExtDraw call.
TEST(Font, WithoutDescriptionsMeasuresAndDrawsNothing) {
  TRecordingUi ui;
  auto font = std::make_unique<TKelFont>();
  TKelFont* f = font.get();
  ui.Fonts.AddObject(std::move(font));
  EXPECT_EQ(f->TextWidth(u"ABC"), 0);
  f->DrawText(0, 0, 0, u"ABC", 255, 0);
  EXPECT_TRUE(ui.Graphic.Texts.empty());
}

TEST(Font, DrawTextPlacesEachCharacter) {
  TRecordingUi ui;
  TKelFont* f = ui.AddFont("F", 10, "32:0:0:0:5:0,65:10:0:1:8:1,66:20:3:0:6:2");
  // Trace of the glyph positions: A is placed at 100+1 = 101 and advances to 110. B is placed at
  // 110 and advances 6+2 to 118. The blank is placed at 118 and advances 5 to 123. The last A is
  // placed at 123+1 = 124.
  f->DrawText(100, 50, 0, u"AB A", 200, 0x123456);
  ASSERT_EQ(ui.Graphic.Texts.size(), 1u);
  const TTextCall& t = ui.Graphic.Texts[0];
  EXPECT_EQ(t.Picture, "F.png");
  ASSERT_EQ(t.Glyphs.size(), 4u);
  EXPECT_EQ(ui.Graphic.GlyphXs(), (std::vector<int32_t>{101, 110, 118, 124}));
  // The source rectangle is inclusive. For B it is X=20, Y=3, right 20+6-1 = 25 and bottom 3+10-1
  // = 12.
  EXPECT_EQ(t.Glyphs[1].SrcRect, (TRect{20, 3, 25, 12}));
  EXPECT_EQ(t.Glyphs[0].DestY, 50);
  EXPECT_EQ(t.Glyphs[0].Color, 0x123456u);
  EXPECT_EQ(t.Glyphs[0].Alpha, 200);
}

TEST(Font, BlanksOnlyDrawNothingButALeadingBlankAdvances) {
  TRecordingUi ui;
  TKelFont* f = ui.AddFont("F", 10, "32:0:0:0:5:0,65:10:0:1:8:1");
  // Text made only of blanks, or only of tab, blank, CR and LF, makes no ExtDraw call.
  f->DrawText(0, 0, 0, u"   ", 255, 0);
  f->DrawText(0, 0, 0, u"\t \r\n", 255, 0);
  EXPECT_TRUE(ui.Graphic.Texts.empty());
  // In " A" the blank is placed at 0. A follows at 0+5+1 = 6.
  f->DrawText(0, 0, 0, u" A", 255, 0);
  EXPECT_EQ(ui.Graphic.GlyphXs(), (std::vector<int32_t>{0, 6}));
}

TEST(Font, MissingCharacterAloneDrawsNothingInsideATextTheFirstGlyph) {
  TRecordingUi ui;
  TKelFont* f = ui.AddFont("F", 10, "32:0:0:0:5:0,65:10:0:1:8:1");
  f->DrawText(0, 0, 0, u"Z", 255, 0);
  EXPECT_TRUE(ui.Graphic.Texts.empty());
  f->DrawText(0, 0, 0, u"AZA", 255, 0);
  ASSERT_EQ(ui.Graphic.GlyphCount(), 3u);
  // Z borrows the blank's rectangle: right 0+5-1 = 4, bottom 0+10-1 = 9.
  EXPECT_EQ(ui.Graphic.Texts[0].Glyphs[1].SrcRect, (TRect{0, 0, 4, 9}));  // the blank's glyph
}

TEST(Font, MaxWidthStopsBeforeTheCharacterThatWouldPassIt) {
  TRecordingUi ui;
  // Each A advances 0+11+1 = 12. Four fit in 48; a fifth would reach 60, which is past 50.
  TKelFont* f = ui.AddFont("F", 10, "32:0:0:0:4:0,65:10:0:0:11:1");
  f->DrawText(0, 0, 50, u"AAAAAAA", 255, 0);
  ASSERT_EQ(ui.Graphic.Texts.size(), 1u);
  EXPECT_EQ(ui.Graphic.Texts[0].Glyphs.size(), 4u);  // 48 fits, 60 does not
  ui.Graphic.Forget();
  f->DrawText(0, 0, 48, u"AAAAAAA", 255, 0);
  EXPECT_EQ(ui.Graphic.GlyphCount(), 4u);  // exactly the width still fits
}

TEST(Font, AtMostTheGlyphListIsPlaced) {
  TRecordingUi ui;
  TKelFont* f = ui.AddFont("F", 10, "32:0:0:0:4:0,65:10:0:0:1:0");
  // The input is 500 characters longer than the glyph list, so placements are capped at
  // kMaxGlyphs.
  f->DrawText(0, 0, 0, std::u16string(kMaxGlyphs + 500, u'A'), 255, 0);
  EXPECT_EQ(ui.Graphic.GlyphCount(), static_cast<size_t>(kMaxGlyphs));
}

TEST(FontEngine, LoadsAFontFileAndListsPictures) {
  TRecordingUi ui;
  // The root element is accepted under both Font and KelFont. Font C has no Height or Metrics and
  // still loads.
  TMemoryStream a("<?xml version=\"1.0\"?>\r\n<Font Name=\"A\" Height=\"12\" Picture=\"A.png\" "
                  "Metrics=\"32:0:0:0:4:0,65:4:0:0:6:1\"/>\r\n");
  TMemoryStream b("<KelFont Name=\"B\" Height=\"9\" Metrics=\"32:0:0:0:3:0\"/>");
  TMemoryStream c("<KelFont Name=\"C\" Picture=\"C.png\"/>");
  ASSERT_NE(ui.Fonts.LoadFontFromStream(a), nullptr);
  ASSERT_NE(ui.Fonts.LoadFontFromStream(b), nullptr);
  ASSERT_NE(ui.Fonts.LoadFontFromStream(c), nullptr);
  const TKelFont* font = ui.Fonts.FindFont("A");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Height, 12);
  // With the blank at advance 4 and A at 0+6+1 = 7, "A A" measures 7+4+7 = 18.
  EXPECT_EQ(font->TextWidth(u"A A"), 4 + 7 + 7);
  // Only fonts that have a Picture are listed, joined by CRLF. B has none, so it does not appear.
  EXPECT_EQ(ui.Fonts.GetFontPictures(), "A.png\r\nC.png");
}

TEST(FontEngine, AFailingFontFileKeepsNoFont) {
  const char* bad[] = {
      "<KelFont Name=\"X\" Height=\"9\" Colour=\"1\"/>",    // no such property
      "<KelFont Name=\"X\" Height=\"high\"/>",              // not an integer
      "<KelFont Name=\"X\" Metrics=\"32:0:0:0:3:0,\"/>",    // trailing comma
      "<KelFont Name=\"A\"/>",                              // a name already taken
      "",                                                   // no element at all
  };
  // Every bad text runs in a fresh world that already holds a font named A. That existing font is
  // why a second font named A is refused.
  for (const char* text : bad) {
    TRecordingUi ui;
    ui.AddFont("A", 9, "32:0:0:0:3:0");
    TMemoryStream stream(text);
    EXPECT_THROW(ui.Fonts.LoadFontFromStream(stream), TKelException) << text;
    // The failed load adds nothing, leaving only the preloaded A.
    EXPECT_EQ(ui.Fonts.ObjectCount(), 1) << text;
    EXPECT_TRUE(LogHas("Exception error in [TKelFontEngine.LoadFontFromStream]")) << text;
  }
}

TEST(FixtureFont, DescriptionAgreesWithTheDrawnGlyphs) {
  TRecordingUi ui;
  TMemoryStream stream(ReadFixture("TestFont.xml"));
  const TKelFont* font = ui.Fonts.LoadFontFromStream(stream);
  ASSERT_NE(font, nullptr);
  const std::vector<TArtGlyph> art = ReadFontArt();
  // The loaded font must have exactly one description for each glyph in the hand-drawn art.
  ASSERT_EQ(font->Descs.size(), art.size());
  EXPECT_EQ(art.front().Code, 32);
  for (size_t k = 0; k < art.size(); ++k) {
    ASSERT_EQ(art[k].Rows.size(), 7u) << std::hex << art[k].Code;
    for (const std::string& row : art[k].Rows) EXPECT_EQ(row.size(), art[k].Rows[0].size()) << art[k].Code;
    const TCharDesc& d = font->Desc(static_cast<char16_t>(art[k].Code));
    EXPECT_EQ(d.Code, art[k].Code);
    // Glyph k sits in a 6-pixel column, so its X must be 6*k. Its Width must equal the length of
    // its art rows, which all share one length and at most 5.
    EXPECT_EQ(d.X, static_cast<int32_t>(6 * k));
    EXPECT_EQ(d.Width, static_cast<int32_t>(art[k].Rows[0].size()));
    EXPECT_LE(d.Width, 5);
  }
  // Each glyph has 7 art rows but the font height is 9. AddTestFontPicture draws the rows from y =
  // 1 in a 9-pixel-high picture.
  EXPECT_EQ(font->Height, 9);
  EXPECT_TRUE(font->HasChar(u'\u0416'));
  EXPECT_FALSE(font->HasChar(u'\u0436'));
}

}  // namespace
}  // namespace zv::test
