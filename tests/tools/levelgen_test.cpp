// zv-levelgen's level descriptions: the cell notation, where a shape lands on the board,
// Stacker zones and their colours, bonus levels, the errors for broken descriptions, and
// the designer's preview picture.
#include <gtest/gtest.h>

#include <string>

#include "game/geometry/frag_numbers.h"
#include "game/levels/level_files.h"
#include "tests/game/geometry/test_geometry.h"
#include "tools/levelgen/level_preview.h"
#include "tools/levelgen/level_source.h"

namespace zv::test {
namespace {

using levelgen::TLevelSource;

std::string Description(const std::string& type, const std::string& shape,
                        const std::string& extra = "") {
  return "title    Test level\n"
         "type     " + type + "\n"
         "picture  LevelBack1.jpg\n"
         "timers   AddFishka 3000 DropSection 6000 TimerLose 9000 TrackSpeed 40\n"
         "chances  TimeShadowFishka 0.00 TimeBonusFishka 0.10\n"
         "grid     Color 16777215 Alpha 50\n"
         "pieces   Sqr1 5 Half1 2\n" +
         extra + (shape.empty() ? "" : "shape\n" + shape + "end\n");
}

// Fails the test, with the parser's message, on a description that does not parse; the level's
// name comes from the file name, "Test" for the default.
TLevelSource Parse(const std::string& text, const std::string& file = "content/levels/Test.txt") {
  TLevelSource out;
  std::string error;
  EXPECT_TRUE(levelgen::ParseLevelSource(text, file, ShippedGeometry(), out, error)) << error;
  return out;
}

// Writes the source out as a level document and reads it back through the game's level loader,
// with picture loading turned off.
TLevel ReadBack(TLevelSource& source) {
  const std::string text = levelgen::LevelDocumentText(source, ShippedGeometry());
  TLevel level;
  TLevelLoadOptions options;
  options.OnPlayingScreen = true;
  options.LoadPicture = false;
  TLevelLoadResult result;
  EXPECT_TRUE(LoadLevelFromText(text, levelgen::LevelFileName(source), ShippedGeometry(), options,
                                level, result))
      << result.Error << "\n" << text;
  return level;
}

// Each cell is three characters: "AAA" is a whole cell, "A/B" and "C\A" split it along a diagonal,
// and "." marks a half left empty.
TEST(LevelDescription, CellsAreWholeOrCutAlongEitherDiagonal) {
  // Row 0: a whole cell of A, then a cell cut along "/" (A above-left, B below-right);
  // row 1: a cell cut along "\" (C below-left, A above-right), then half a cell of D.
  TLevelSource s = Parse(Description("Classic", "AAAA/B\nC\\A./D\n"));
  EXPECT_EQ(s.Name, "Test");
  EXPECT_EQ(levelgen::LevelFileName(s), "Test.xml");
  // Row 0 "AAAA/B" is six characters, two cells of three: "AAA" and "A/B".
  ASSERT_EQ(s.ShapeColumns, 2);
  ASSERT_EQ(s.ShapeRows, 2);
  // The four letters A to D give four zones.
  EXPECT_EQ(s.ZoneCount, 4);
  // A 2 x 2 shape is centred on the 20 x 14 board without a half-cell offset.
  const int32_t top = 6, left = 9;
  EXPECT_EQ(s.Level.DeltaX, 0);
  EXPECT_EQ(s.Level.DeltaY, 0);
  // Looks the frag up by its board position and kind; -1 means the level has no frag there.
  auto zoneOf = [&](int32_t row, int32_t column, int32_t kind) {
    const int32_t i = LevelFragIndex(s.Level, FragNumber(top + row, left + column, kind));
    return i < 0 ? -1 : s.Level.FragZones[static_cast<size_t>(i)];
  };
  // Zones are numbered by first appearance, reading rows left to right: A, B, C, D.
  const int32_t a = 0, b = 1, c = 2, d = 3, none = -1;
  struct TCase {
    int32_t Row, Column, Kind, Zone;
  };
  const TCase cases[] = {
      {0, 0, kFragTop, a},    {0, 0, kFragRight, a},    {0, 0, kFragBottom, a}, {0, 0, kFragLeft, a},
      {0, 1, kFragTop, a},    {0, 1, kFragLeft, a},     {0, 1, kFragRight, b},  {0, 1, kFragBottom, b},
      {1, 0, kFragBottom, c}, {1, 0, kFragLeft, c},     {1, 0, kFragTop, a},    {1, 0, kFragRight, a},
      {1, 1, kFragRight, d},  {1, 1, kFragBottom, d},   {1, 1, kFragTop, none}, {1, 1, kFragLeft, none},
  };
  for (const TCase& t : cases)
    EXPECT_EQ(zoneOf(t.Row, t.Column, t.Kind), t.Zone) << t.Row << "," << t.Column << " kind " << t.Kind;
  // Three full cells give 4 frags each and the half cell 2: 3 * 4 + 2 = 14.
  EXPECT_EQ(s.Level.Frags.size(), 14u);
  // Frags are stored in ascending frag-number order.
  EXPECT_TRUE(std::is_sorted(s.Level.Frags.begin(), s.Level.Frags.end()));
}

TEST(LevelDescription, AnOddSizedClassicShapeIsShiftedByHalfACell) {
  // A 1 x 1 shape: (20 - 1) / 2 = 9 and (14 - 1) / 2 = 6 leave half a cell over, taken up by
  // DeltaX and DeltaY of 17, half of the 35 used per cell, rounded down.
  const TLevelSource s = Parse(Description("Classic", "AAA\n"));
  EXPECT_EQ(s.Level.DeltaX, 17);
  EXPECT_EQ(s.Level.DeltaY, 17);
  EXPECT_EQ(s.Level.Frags.front(), FragNumber(6, 9, kFragTop));
}

TEST(LevelDescription, AStackerShapeStandsOnTheLastRowWithItsZonesAnchoredAndColoured) {
  // Two rows of two cells: row 0 is an empty cell then a B cell, row 1 two A cells; "regions A 4"
  // asks for colour region 4 for zone A.
  TLevelSource s = Parse(Description("Stacker", "...BBB\nAAAAAA\n", "regions  A 4\n"));
  EXPECT_EQ(s.Level.DeltaX, 0);
  EXPECT_EQ(s.Level.DeltaY, 0);
  // The two-column shape is centred across the 20 columns, so left = 9.
  const int32_t left = (20 - 2) / 2;
  ASSERT_EQ(s.Level.Zons.size(), 2u);
  // Zones are numbered as they appear: B (row 88) first, then A (row 89).
  const TZon& b = s.Level.Zons[0];
  // B starts at row 88, column 10: X = 10 * 35 = 350 and Y = 88 * 35 = 3080.
  EXPECT_EQ(b.FFrag, FragNumber(88, left + 1, kFragTop));
  EXPECT_EQ(b.X, (left + 1) * 35);
  EXPECT_EQ(b.Y, 88 * 35);
  EXPECT_EQ(s.Level.Zons[1].FFrag, FragNumber(89, left, kFragTop));
  EXPECT_EQ(s.Level.Zons[1].FragImage, 4);  // as the description asks
  EXPECT_NE(b.FragImage, 4);                // touching zones differ
  // The level file gives the same zones back.
  const TLevel read = ReadBack(s);
  EXPECT_EQ(read.Kind, kLevelStacker);
  ASSERT_EQ(read.Zons.size(), 2u);
  for (size_t z = 0; z < 2; ++z) {
    EXPECT_EQ(read.Zons[z].FFrag, s.Level.Zons[z].FFrag);
    EXPECT_EQ(read.Zons[z].X, s.Level.Zons[z].X);
    EXPECT_EQ(read.Zons[z].Y, s.Level.Zons[z].Y);
    EXPECT_EQ(read.Zons[z].FragImage, s.Level.Zons[z].FragImage);
  }
  EXPECT_EQ(read.Frags, s.Level.Frags);
}

// A Stacker level's creature reaches the level file: the game reads it back with its part
// and puts it on top of the tower as a zone of its own.
TEST(LevelDescription, AStackerCreatureIsWrittenAndReadBack) {
  // The creature line names its picture and four numbers for its part of that picture.
  TLevelSource s = Parse(Description("Stacker", "...BBB\nAAAAAA\n", "creature CreatureOwl.png 0 0 96 80\n"));
  EXPECT_EQ(s.Level.Creature, "CreatureOwl.png");
  const TLevel read = ReadBack(s);
  EXPECT_EQ(read.Creature, "CreatureOwl.png");
  EXPECT_EQ(read.CreatureRect, (TCreatureRect{0, 0, 96, 80}));
  // Two shape zones plus the creature's own zone.
  ASSERT_EQ(read.Zons.size(), 3u);
  EXPECT_TRUE(read.Zons.back().IsCreature);
  EXPECT_LT(read.Zons.back().Y, read.Zons[0].Y);  // above the highest zone
}

TEST(LevelDescription, ABonusLevelGetsItsFallingZonesSettings) {
  // An empty shape leaves the shape block out, which a bonus level requires.
  TLevelSource s = Parse(Description("Bonus", "",
                                     "bonus    ZonesSpeed 25 ZonesCount 6 TimerLevel 90 Gold 250 AddZona 3500\n"
                                     "zones    Sqr1 3 Rect1 1\n"));
  const TLevel read = ReadBack(s);
  EXPECT_EQ(read.Kind, kLevelBonus);
  EXPECT_TRUE(read.Frags.empty());
  EXPECT_EQ(read.ZonesSpeed, 25);
  EXPECT_EQ(read.ZonesCount, 6);
  // TimerLevel 90 in the description reads back as 90000, a factor of 1000.
  EXPECT_EQ(read.TimerLevel, 90000);
  EXPECT_EQ(read.Gold, 250);
  EXPECT_EQ(read.AddZona, 3500);
  const TFishkaTypes& types = ShippedGeometry().FishkaTypes;
  // Weights are indexed by piece type; the zones line fills ZonesWeights while the pieces line
  // from Description still fills FishkaWeights.
  EXPECT_EQ(read.ZonesWeights[static_cast<size_t>(FishkaTypeByName(types, "Sqr1"))], 3);
  EXPECT_EQ(read.ZonesWeights[static_cast<size_t>(FishkaTypeByName(types, "Rect1"))], 1);
  EXPECT_EQ(read.FishkaWeights[static_cast<size_t>(FishkaTypeByName(types, "Half1"))], 2);
}

TEST(LevelDescription, BrokenDescriptionsSayWhereAndWhat) {
  struct TCase {
    std::string Text;
    std::string Expected;
  };
  const std::string bonus = "bonus    ZonesSpeed 25 ZonesCount 6 TimerLevel 90 Gold 250 AddZona 3500\n"
                            "zones    Sqr1 3\n";
  const TCase cases[] = {
      {Description("Classic", "AAA\n", "colour   red\n"), "Bad.txt:8: unknown setting \"colour\""},
      {Description("Classic", "AAA\n", "pieces   Sqr1 5\n"), "Bad.txt:8: \"pieces\" is given twice"},
      {Description("Classic", "AA/\n"), "Bad.txt:9: cell 1 \"AA/\" is not a cell"},
      {Description("Classic", "AAAA?B\n"), "Bad.txt:9: cell 2 \"A?B\" is not a cell"},
      {Description("Classic", "AAA...AAA\n"), "zone A falls apart"},
      {Description("Classic", std::string(21 * 3, 'A') + "\n"), "at most 20 x 14 cells"},
      {Description("Classic", "AAA\n", "regions  A 3\n"), "\"regions\" belongs to Stacker levels"},
      {Description("Classic", ""), "the setting \"shape\" is missing"},
      {Description("Classic", "...\n"), "the shape holds no cells"},
      {Description("Stacker", "AAAAAAAAA\nAAABBBAAA\nAAAAAAAAA\n"),
       "zones A, B hold each other up"},
      {Description("Bonus", "AAA\n", bonus), "a bonus level has no shape"},
      {Description("Classic", "AAA\n", bonus), "\"bonus\" and \"zones\" belong to bonus levels"},
      {Description("Sideways", "AAA\n"), "the type is Classic, Stacker or Bonus"},
      {Description("Classic", "AAA\n", "creature Owl.png 0 0 20 20\n"), "\"creature\" belongs to Stacker levels"},
      {Description("Stacker", "AAA\n", "creature Owl.png 0 0 20\n"), "\"creature\" takes a picture and its part"},
      {Description("Stacker", "AAA\n", "creature Owl.png 10 0 5 20\n"), "creature: a part from"},
      {"title T\ntype Classic\nshape\nAAA\n", "Bad.txt:3: the shape has no \"end\""},
      {"type Classic\npicture a.jpg\n", "the setting \"title\" is missing"},
  };
  // Every case must be refused, with the expected text somewhere in the error.
  for (const TCase& c : cases) {
    TLevelSource out;
    std::string error;
    EXPECT_FALSE(levelgen::ParseLevelSource(c.Text, "levels/Bad.txt", ShippedGeometry(), out, error))
        << c.Text;
    EXPECT_NE(error.find(c.Expected), std::string::npos) << "wanted: " << c.Expected << "\ngot: " << error;
  }
  // Settings with wrong values.
  const std::pair<std::string, std::string> settings[] = {
      {"pieces   Sqr9 5\n", "no piece type \"Sqr9\" in the set"},
      {"pieces   Sqr1 0\n", "the weight of Sqr1 must be above 0"},
      {"timers   AddFishka 3000 DropSection 6000 TimerLose 70000 TrackSpeed 40\n", "up to 65535"},
      {"timers   AddFishka soon DropSection 6000 TimerLose 9000 TrackSpeed 40\n", "AddFishka \"soon\""},
      {"timers   AddFishka 3000 DropSection\n", "\"timers\" takes pairs"},
      {"timers   AddFishka 3000 DropSection 6000\n", "\"timers\" lacks \"TimerLose\""},
      {"chances  TimeShadowFishka 0,1 TimeBonusFishka 0.10\n", "written with \".\""},
      {"grid     Color 5 Alpha 300\n", "Alpha 0..255"},
  };
  for (const auto& [line, expected] : settings) {
    std::string text = Description("Classic", "AAA\n");
    // The key is the line's first word, e.g. "timers" from "timers   AddFishka 3000 ...".
    const std::string key = line.substr(0, line.find(' '));
    const size_t at = text.find(key + " ");
    // Replaces the key's whole line including its newline: for "pieces" the line "pieces   Sqr1 5
    // Half1 2\n" becomes "pieces   Sqr9 5\n".
    text.replace(at, text.find('\n', at) + 1 - at, line);
    TLevelSource out;
    std::string error;
    EXPECT_FALSE(levelgen::ParseLevelSource(text, "Bad.txt", ShippedGeometry(), out, error)) << line;
    EXPECT_NE(error.find(expected), std::string::npos) << "wanted: " << expected << "\ngot: " << error;
  }
}

TEST(LevelPreview, DrawsTheBoardAndShowsTheRowsAboveTheScreenOfATallStackerLevel) {
  // ReadRegionColours reads "region N" blocks, each with an indented hex colour, into the slot of
  // that number.
  levelgen::TRegionColours colours{};
  std::string error;
  ASSERT_TRUE(levelgen::ReadRegionColours("region 1\n  colour FF0000\nregion 2\n  colour 00FF00\n",
                                          colours, error))
      << error;
  EXPECT_EQ(colours[1], 0xFF0000u);
  levelgen::TRegionColours kept = colours;
  // A colour that is not hex fails the read and leaves the table as it was.
  EXPECT_FALSE(levelgen::ReadRegionColours("region 1\n  colour red\n", kept, error));
  EXPECT_EQ(kept, colours);

  const TLevelSource classic = Parse(Description("Classic", "AAA\n"));
  const TRawPicture p = levelgen::RenderLevelPreview(classic, colours);
  // A shape that fits the board gives a 713 x 505 picture; a taller Stacker shape adds height.
  EXPECT_EQ(p.Width, 713u);
  EXPECT_EQ(p.Height, 505u);
  ASSERT_EQ(p.Channels, 3u);
  // The centre of the one cell (board row 6, column 9, shifted by half a cell) is in the
  // first region's colour, lit or shaded by its frag's kind: mostly red.
  const uint32_t x = 6 + 17 + 9 * 35 + 17, y = 7 + 17 + 6 * 35 + 10;
  const uint8_t* px = p.Row(y) + x * 3;
  // Red above 150 and green below 40 leave room for the lighting of the frag's kind.
  EXPECT_GT(px[0], 150);
  EXPECT_LT(px[1], 40);

  std::string tall;
  // Twenty rows of one whole cell each, "AAA" through "TTT", one zone per row.
  for (int r = 0; r < 20; ++r) tall += std::string(1, static_cast<char>('A' + r)) + std::string(2, static_cast<char>('A' + r)) + "\n";
  const TLevelSource stacker = Parse(Description("Stacker", tall));
  // Twenty rows on a board that shows 14 leave 6 rows above the screen, each adding 35 pixels: 505
  // + 210 = 715.
  EXPECT_EQ(levelgen::RenderLevelPreview(stacker, colours).Height, 505u + 6 * 35u);
}

}  // namespace
}  // namespace zv::test
