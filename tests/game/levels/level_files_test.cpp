// Level files: reading the fixture levels, the reader's rules (sorting, older layout,
// zones, weights, defaults), the writer's clamps and order, round trips, and bad files.
#include "game/levels/level_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/files/file_folder.h"
#include "core/kel_log.h"
#include "core/xml/xml_text.h"
#include "game/geometry/frag_numbers.h"
#include "game/levels/level_text.h"
#include "tests/game/geometry/test_geometry.h"

namespace zv {
namespace {

using test::FixturePath;
using test::FixtureText;
using test::ShippedGeometry;

// Returns the index of a piece type in the shipped geometry's list, used to look up a weight by
// piece name.
int32_t Type(std::string_view name) { return FishkaTypeByName(ShippedGeometry().FishkaTypes, name); }

// Reads a fixture from the levels fixture folder with no archive. A failed load is recorded as a
// test failure, and the level is returned as it stands.
TLevel LoadFixture(const std::string& name, TLevelLoadOptions options = {}) {
  TLevel level;
  TLevelLoadResult result;
  EXPECT_TRUE(LoadLevel(FixturePath("levels/" + name), nullptr, ShippedGeometry(), options, level,
                        result))
      << result.Error;
  return level;
}

// A level file around the given level element body.
std::string LevelText(const std::string& attributes, const std::string& body) {
  // Wraps a Level element with the given attributes and body in the NewMirrowLevels document,
  // using CR LF line ends as saved files do.
  return "<NewMirrowLevels>\r\n<Level " + attributes + ">\r\n" + body +
         "\r\n</Level>\r\n</NewMirrowLevels>\r\n";
}

// The classic fixture is read in full: frags come back sorted with their zones, there is one
// weight per shipped piece type with unlisted types at 0, and there are no Stacker zones.
TEST(LevelReader, ClassicFixture) {
  const TLevel level = LoadFixture("classic_two_columns.xml");
  EXPECT_EQ(level.Kind, kLevelClassic);
  EXPECT_EQ(level.Title, "Two columns");
  EXPECT_EQ(level.PictureName, "LevelBack1.jpg");
  EXPECT_EQ(level.PictureInFolder, 1);
  ASSERT_EQ(level.Frags.size(), 16u);
  EXPECT_TRUE(std::is_sorted(level.Frags.begin(), level.Frags.end()));
  EXPECT_EQ(level.FragsInLevel, 16);
  // Sorted frags carry their zones along: cell (2,3) is zone 0, cell (2,4) zone 1.
  EXPECT_EQ(level.Frags[0], FragNumber(2, 3, 0));
  EXPECT_EQ(level.FragZones[0], 0);
  EXPECT_EQ(level.Frags[4], FragNumber(2, 4, 0));
  EXPECT_EQ(level.FragZones[4], 1);
  // FragZonesCopy keeps the file's order, which lists the eight zone 0 frags first. After sorting,
  // FragZones interleaves them, so index 4 already belongs to zone 1.
  EXPECT_EQ(level.FragZonesCopy, (TIntegers{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
  // FragOwner starts with one -1 per frag.
  EXPECT_EQ(level.FragOwner, TIntegers(16, -1));
  EXPECT_EQ(level.AddFishka, 3000);
  EXPECT_EQ(level.DropSection, 8000);
  EXPECT_EQ(level.TimerLose, 6000);
  EXPECT_EQ(level.TrackSpeed, 40);
  EXPECT_DOUBLE_EQ(level.TimeBonusFishka, 0.10);
  EXPECT_EQ(level.GridColor, 16777215);
  EXPECT_EQ(level.GridAlpha, 60);
  // The weight vector always has one entry per shipped piece type, whatever the file lists.
  ASSERT_EQ(level.FishkaWeights.size(), ShippedGeometry().FishkaTypes.size());
  EXPECT_EQ(level.FishkaWeights[Type("Sqr1")], 10);
  EXPECT_EQ(level.FishkaWeights[Type("Rect2")], 5);
  EXPECT_EQ(level.FishkaWeights[Type("Rect1")], 0);
  EXPECT_TRUE(level.Zons.empty());
  EXPECT_EQ(level.InsetX, 6);
  EXPECT_EQ(level.InsetY, 7);
}

// Frags 5 1 3 with zones 0 1 2 sort to 1 3 5, and each zone moves with its frag to give 1 2 0.
// FragZonesCopy still holds 0 1 2 as the file gave them.
TEST(LevelReader, SortMovesZonesInStepWhileTheCopyKeepsFileOrder) {
  TLevel level;
  TLevelLoadResult result;
  ASSERT_TRUE(LoadLevelFromText(LevelText("Type=\"Classic\"", "<Frags>5 1 3</Frags><Zones>0 1 2</Zones>"),
                                "t.xml", ShippedGeometry(), {}, level, result))
      << result.Error;
  EXPECT_EQ(level.Frags, (TIntegers{1, 3, 5}));
  EXPECT_EQ(level.FragZones, (TIntegers{1, 2, 0}));
  EXPECT_EQ(level.FragZonesCopy, (TIntegers{0, 1, 2}));
}

// A file with no Type reads as the unknown kind. Its frags use the older numbering, which becomes
// FragNumber values in classic mode but is not renumbered when read in Stacker mode.
TEST(LevelReader, OlderLayoutIsRenumberedOnlyOutsideStacker) {
  const TLevel classic = LoadFixture("older_layout.xml");
  EXPECT_EQ(classic.Kind, kLevelUnknownType);
  TIntegers expected;
  // Each cell holds four frags, selected by the last FragNumber argument from 0 to 3. This gives
  // cells (1,2) and (1,3) with four frags each.
  for (int k = 0; k < 4; ++k) expected.push_back(FragNumber(1, 2, k));
  for (int k = 0; k < 4; ++k) expected.push_back(FragNumber(1, 3, k));
  EXPECT_EQ(classic.Frags, expected);

  TLevelLoadOptions stackerMode;
  stackerMode.LevelMode = kModeStacker;
  const TLevel stacker = LoadFixture("older_layout.xml", stackerMode);
  EXPECT_EQ(stacker.Frags, (TIntegers{140, 141, 142, 143, 208, 209, 210, 211}));
}

TEST(LevelReader, StackerZonesHoldRelativeFragsAndBottoms) {
  // In Stacker mode each zone keeps its anchor frag FFrag and lists its own frags relative to that
  // anchor, together with the ones that count as its bottom.
  const TLevel level = LoadFixture("stacker_three_zones.xml", {.LevelMode = kModeStacker});
  EXPECT_EQ(level.Kind, kLevelStacker);
  ASSERT_EQ(level.Zons.size(), 3u);
  const TZon& floor = level.Zons[0];
  EXPECT_EQ(floor.X, 70);
  EXPECT_EQ(floor.Y, 140);
  EXPECT_EQ(floor.FFrag, FragNumber(4, 2, 0));
  EXPECT_EQ(floor.FragImage, 1);
  EXPECT_EQ(floor.FragsCount, 12);
  EXPECT_EQ(floor.Frags, (TIntegers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(floor.BottomFrags, floor.Frags);  // one row: nothing of it lies below
  EXPECT_EQ(floor.FallAccel, 1000);
  EXPECT_EQ(floor.FallStart, -1);
  EXPECT_EQ(floor.Alpha, 255);
  const TZon& floating = level.Zons[2];
  EXPECT_EQ(floating.FFrag, FragNumber(1, 4, 0));
  EXPECT_EQ(floating.Frags, (TIntegers{0, 1, 2, 3}));
  EXPECT_TRUE(level.Creature.empty());
}

TEST(LevelReader, ZoneFragsAreRelativeToTheAnchorsCell) {
  // Anchor on a right triangle (kind 1): a frag f becomes f - FFrag + 1, and the frag right
  // below another is not a bottom frag.
  const int32_t a = FragNumber(2, 2, 1);
  // NewZons holds a count, then X, Y, anchor frag and image number for each zone. For frags a and
  // a + 92, the zone frags come out as a - a + 1 = 1 and a + 92 - a + 1 = 93, and only 93 is a
  // bottom frag.
  const std::string body = "<Frags>" + std::to_string(a) + " " + std::to_string(a + 92) +
                           "</Frags><Zones>0 0</Zones><NewZons>1 70 70 " + std::to_string(a) +
                           " 4</NewZons>";
  TLevel level;
  TLevelLoadResult result;
  ASSERT_TRUE(LoadLevelFromText(LevelText("Type=\"Stacker\"", body), "t.xml", ShippedGeometry(),
                                {.LevelMode = kModeStacker}, level, result))
      << result.Error;
  ASSERT_EQ(level.Zons.size(), 1u);
  EXPECT_EQ(level.Zons[0].Frags, (TIntegers{1, 93}));
  EXPECT_EQ(level.Zons[0].BottomFrags, (TIntegers{93}));
}

// The creature zone appears only when OnPlayingScreen is set. Its place comes from the smallest
// zone Y and the creature's rectangle, and its frags are looked up from board coordinates.
TEST(LevelReader, CreatureGetsAZoneOnThePlayingScreen) {
  const std::string body =
      "<Creature Name=\"Dragon.png\"><Rect Left=\"10\" Top=\"0\" Right=\"110\" Bottom=\"70\"/></Creature>"
      "<Frags>" + std::to_string(FragNumber(5, 2, 0)) + "</Frags><Zones>0</Zones>"
      "<NewZons>1 70 175 " + std::to_string(FragNumber(5, 2, 0)) + " 1</NewZons>";
  // A single zone anchored at row 5, column 2, with Y 175, which is the smallest zone Y used
  // below.
  const std::string text = LevelText("Type=\"Stacker\"", body);
  TLevel level;
  TLevelLoadResult result;
  ASSERT_TRUE(LoadLevelFromText(text, "t.xml", ShippedGeometry(), {.LevelMode = kModeStacker},
                                level, result));
  EXPECT_EQ(level.Creature, "Dragon.png");
  EXPECT_EQ(level.CreatureRect, (TCreatureRect{10, 0, 110, 70}));
  EXPECT_EQ(level.Zons.size(), 1u);  // not on the playing screen: no creature zone

  // Loading again into the same level with OnPlayingScreen set adds the creature zone after the
  // one board zone.
  ASSERT_TRUE(LoadLevelFromText(text, "t.xml", ShippedGeometry(),
                                {.LevelMode = kModeStacker, .OnPlayingScreen = true}, level,
                                result));
  ASSERT_EQ(level.Zons.size(), 2u);
  {
    // The next level has no creature: none is carried over from this one.
    TLevel next = level;
    TLevelLoadResult r;
    ASSERT_TRUE(LoadLevelFromText(FixtureText("levels/stacker_three_zones.xml"), "s.xml",
                                  ShippedGeometry(),
                                  {.LevelMode = kModeStacker, .OnPlayingScreen = true}, next, r));
    EXPECT_TRUE(next.Creature.empty());
    EXPECT_EQ(next.Zons.size(), 3u);
  }
  const TZon& creature = level.Zons[1];
  EXPECT_EQ(creature.IsCreature, 1);
  EXPECT_EQ(creature.Y, 175 + 0 - 70);                   // smallest zone Y + Top - Bottom
  EXPECT_EQ(creature.X, (800 - 6 - 85 - 0) / 2 - 100 / 2);  // 304
  EXPECT_EQ(creature.FragsCount, 1);
  // The frag under (X + 2, Y + 2) = (306, 107): row 3, column 8.
  ASSERT_EQ(creature.Frags.size(), 1u);
  EXPECT_EQ(FragRow(creature.Frags[0]), 3);
  EXPECT_EQ(FragColumn(creature.Frags[0]), 8);
  // Bottom: the cells under y = 70 - 0 - 2 + 105 = 173 (row 4) at x = 89 + 35 i: columns
  // 2..21, four frags each.
  EXPECT_EQ(creature.BottomFrags.size(), 80u);
  // The first bottom frag is row 4, column 2, kind 0, at the left end of that range.
  EXPECT_EQ(creature.BottomFrags.front(), FragNumber(4, 2, 0));
}

// An unknown piece name in FishkaWeights is listed in result.Skipped and the load still succeeds.
// Only Tri2 gets a weight, and every other weight stays 0.
TEST(LevelReader, WeightsNamingNoPieceAreSkipped) {
  const std::string body =
      "<Frags>0</Frags><Zones>0</Zones><FishkaWeights><Fish Name=\"Nothing.png\" Weight=\"9\"/>"
      "<Fish Name=\"Tri2.png\" Weight=\"3\"/></FishkaWeights>";
  TLevel level;
  TLevelLoadResult result;
  ASSERT_TRUE(LoadLevelFromText(LevelText("Type=\"Classic\"", body), "t.xml", ShippedGeometry(),
                                {}, level, result));
  EXPECT_EQ(level.FishkaWeights[Type("Tri2")], 3);
  EXPECT_EQ(std::count(level.FishkaWeights.begin(), level.FishkaWeights.end(), 0),
            static_cast<long>(level.FishkaWeights.size()) - 1);
  ASSERT_EQ(result.Skipped.size(), 1u);
  EXPECT_NE(result.Skipped[0].find("Nothing.png"), std::string::npos);
}

// Absent DeltaX and AddFishka keep the level's earlier values, while absent CurrentY and Music are
// reset to 0 and empty. Out-of-range values are clamped: DropSection -5 becomes 0 and grid Alpha
// 300 becomes 255. An unknown Type gives the unknown kind.
TEST(LevelReader, DefaultsClampsAndKinds) {
  TLevel level;
  level.DeltaX = 12;  // absent "DeltaX" leaves the value as it was
  level.AddFishka = 777;
  level.CurrentY = 50;
  level.Music = "old.mo3";
  TLevelLoadResult result;
  const std::string body =
      "<Frags/><Zones/><Timers TimerLose=\"70000\" DropSection=\"-5\"/><Grid Alpha=\"300\"/>";
  ASSERT_TRUE(LoadLevelFromText(LevelText("Type=\"Other\"", body), "t.xml", ShippedGeometry(), {},
                                level, result))
      << result.Error;
  EXPECT_EQ(level.DeltaX, 12);
  EXPECT_EQ(level.AddFishka, 777);
  EXPECT_EQ(level.CurrentY, 0);
  EXPECT_EQ(level.Music, "");
  EXPECT_EQ(level.Kind, kLevelUnknownType);
  EXPECT_EQ(level.TimerLose, 65535);  // clamped, not wrapped
  EXPECT_EQ(level.DropSection, 0);
  EXPECT_EQ(level.GridAlpha, 255);
}

// The bonus fixture has no board frags. Its speed, zone count, timers, gold and zone weights come
// from its bonus elements.
TEST(LevelReader, BonusLevelReadsItsBonusAndZoneWeights) {
  const TLevel level = LoadFixture("bonus_level.xml");
  EXPECT_EQ(level.Kind, kLevelBonus);
  EXPECT_TRUE(level.Frags.empty());
  EXPECT_EQ(level.ZonesSpeed, 30);
  EXPECT_EQ(level.ZonesCount, 6);
  EXPECT_EQ(level.TimerLevel, 90000);
  EXPECT_EQ(level.Gold, 250);
  EXPECT_EQ(level.AddZona, 4000);
  EXPECT_EQ(level.ZonesWeights[Type("Sqr1")], 3);
  EXPECT_EQ(level.ZonesWeights[Type("Rect1")], 1);
}

// With NoBoard set, only attributes and the picture are read, so frags, weights and timers keep
// their empty or zero state.
TEST(LevelReader, NoBoardReadsOnlyAttributesAndPicture) {
  TLevelLoadOptions options;
  options.NoBoard = true;
  const TLevel level = LoadFixture("classic_two_columns.xml", options);
  EXPECT_EQ(level.Title, "Two columns");
  EXPECT_EQ(level.PictureName, "LevelBack1.jpg");
  EXPECT_TRUE(level.Frags.empty());
  EXPECT_TRUE(level.FishkaWeights.empty());
  EXPECT_EQ(level.AddFishka, 0);
}

// The level starts out holding the fixture. A missing file fails with an error naming it and
// clears the frags.
TEST(LevelReader, MissingFilesAndEntries) {
  TLevel level = LoadFixture("classic_two_columns.xml");
  TLevelLoadResult result;
  EXPECT_FALSE(LoadLevel(FixturePath("levels/no_such_level.xml"), nullptr, ShippedGeometry(), {},
                         level, result));
  EXPECT_TRUE(level.Frags.empty());  // left cleared
  EXPECT_NE(result.Error.find("no_such_level.xml"), std::string::npos);
}

TEST(LevelReader, ArchiveLevelsAreFoundByTheirFileName) {
  TFileFolder archive = TFileFolder::NewFolder("unused.zxc");
  // The archive holds the triangles fixture under the name Level7.xml, which is why the load below
  // yields the Triangles title.
  archive.AddFile("Level7.xml", 0, TMemoryStream(FixtureText("levels/classic_triangles.xml")));
  TLevel level;
  TLevelLoadResult result;
  // Only the file-name part of the path is looked up (ignoring case, as archive names are).
  ASSERT_TRUE(LoadLevel("levels1/level7.xml", &archive, ShippedGeometry(), {}, level, result))
      << result.Error;
  EXPECT_EQ(level.Title, "Triangles");
  // A name the archive lacks fails, the test pins the exact error text, and the level is left
  // cleared.
  EXPECT_FALSE(LoadLevel("levels1/Level8.xml", &archive, ShippedGeometry(), {}, level, result));
  EXPECT_EQ(result.Error, "Can not find Level8.xmlin file folder");
  EXPECT_TRUE(level.Frags.empty());
}

// Bad files: each gives an error naming the file and the element, the level stays cleared,
// and "Error LoadLevel" goes to the log.
TEST(LevelReader, BadFilesAreRefusedWithTheirElement) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  const std::string ok = "Type=\"Classic\"";
  // Each case gives a document and a fragment the error must contain. The cases cover frag range
  // and duplicates, zone numbers and their count, number syntax, missing elements, NewZons count
  // and anchors, bad attribute values, and the document's structure. For example, two frags with
  // one zone number give "1 zone numbers for 2 frags".
  const Case cases[] = {
      {"frag past the board", LevelText(ok, "<Frags>8280</Frags><Zones>0</Zones>"),
       "element \"Frags\": frag 8280 lies outside the board"},
      {"negative frag", LevelText(ok, "<Frags>-1</Frags><Zones>0</Zones>"),
       "element \"Frags\": frag -1 lies outside"},
      {"older layout beyond 23 columns", LevelText("", "<Frags>1564</Frags><Zones>0</Zones>"),
       "element \"Frags\": frag 1564 lies outside"},
      {"negative zone", LevelText(ok, "<Frags>4</Frags><Zones>-1</Zones>"),
       "element \"Zones\": zone number -1 outside 0..1000"},
      {"huge zone", LevelText(ok, "<Frags>4</Frags><Zones>2000000000</Zones>"),
       "element \"Zones\": zone number 2000000000"},
      {"fewer zones than frags", LevelText(ok, "<Frags>4 5</Frags><Zones>0</Zones>"),
       "element \"Zones\": 1 zone numbers for 2 frags"},
      {"frag twice", LevelText(ok, "<Frags>4 5 4</Frags><Zones>0 0 1</Zones>"),
       "element \"Frags\": frag 4 given twice"},
      {"word in frags", LevelText(ok, "<Frags>4 12a</Frags><Zones>0 0</Zones>"),
       "element \"Frags\": \"12a\" is not a number"},
      {"number too big for 32 bits", LevelText(ok, "<Frags>99999999999</Frags><Zones>0</Zones>"),
       "\"99999999999\" is not a number"},
      {"missing frags", LevelText(ok, "<Zones>0</Zones>"), "element \"Frags\": missing"},
      {"missing zones", LevelText(ok, "<Frags>4</Frags>"), "element \"Zones\": missing"},
      {"NewZons count beyond its numbers",
       LevelText("Type=\"Stacker\"", "<Frags>4</Frags><Zones>0</Zones><NewZons>2 0 0 4 1</NewZons>"),
       "element \"NewZons\": count 2 but 1 zones given"},
      {"NewZons negative count",
       LevelText("Type=\"Stacker\"", "<Frags>4</Frags><Zones>0</Zones><NewZons>-1</NewZons>"),
       "element \"NewZons\": count -1"},
      {"NewZons anchor off the board",
       LevelText("Type=\"Stacker\"", "<Frags>4</Frags><Zones>0</Zones><NewZons>1 0 0 9000 1</NewZons>"),
       "element \"NewZons\": zone 0 is anchored at frag 9000"},
      {"zone without NewZons entry",
       LevelText("Type=\"Stacker\"", "<Frags>4 8</Frags><Zones>0 1</Zones><NewZons>1 0 0 4 1</NewZons>"),
       "element \"Zones\": zone number 1 has no zone"},
      {"timer not a number", LevelText(ok, "<Frags/><Zones/><Timers AddFishka=\"soon\"/>"),
       "element \"Timers\": attribute \"AddFishka\" is \"soon\""},
      {"decimal nan", LevelText(ok, "<Frags/><Zones/><TimersBonus TimeBonusFishka=\"nan\"/>"),
       "element \"TimersBonus\": attribute \"TimeBonusFishka\" is \"nan\""},
      {"weight missing",
       LevelText(ok, "<Frags/><Zones/><FishkaWeights><Fish Name=\"Sqr1.png\"/></FishkaWeights>"),
       "element \"FishkaWeights\": an entry without \"Weight\""},
      {"no level element", "<NewMirrowLevels></NewMirrowLevels>", "no level in it"},
      {"not a level file", "<Something><Level/></Something>",
       "element \"NewMirrowLevels\": missing"},
      {"unfinished comment", "<NewMirrowLevels><!-- <Level/>", "not a readable XML document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a loaded fixture, so the checks see a failing load clear frags, zones
    // and Stacker zones that were really there.
    TLevel level = LoadFixture("classic_two_columns.xml");
    TLevelLoadResult result;
    // Older log lines are cleared so the check below sees only the lines from this load.
    KelLog().ClearRecent();
    EXPECT_FALSE(LoadLevelFromText(c.text, "bad.xml", ShippedGeometry(), {}, level, result));
    EXPECT_FALSE(result.Ok);
    // The error starts with the file name given to the reader, followed by a colon and a space.
    EXPECT_EQ(result.Error.rfind("bad.xml: ", 0), 0u) << result.Error;
    EXPECT_NE(result.Error.find(c.error), std::string::npos) << result.Error;
    EXPECT_TRUE(level.Frags.empty());
    EXPECT_TRUE(level.FragZones.empty());
    EXPECT_TRUE(level.Zons.empty());
    const auto& lines = KelLog().RecentLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.ends_with("Error LoadLevel");
    }));
  }
}

// The writer raises values below their minimums. AddFishka 200 is written as 1000, DropSection and
// TimerLose left unset also come out as 1000, TrackSpeed 3 becomes 10, TimeBonusFishka 0 becomes
// 0.05, the negative shadow time becomes 0.00, and grid colour -4 becomes 0.
TEST(LevelWriter, ClampsTimersAndChancesAndWritesInOrder) {
  TLevel level;
  level.Title = "Clamps";
  level.AddFishka = 200;
  level.TrackSpeed = 3;
  level.TimeBonusFishka = 0;
  level.TimeShadowFishka = -0.5;
  level.GridColor = -4;
  level.PictureInFolder = 1;
  TKelParser doc;
  // The nullptr means no picture bytes are stored in the document.
  BuildLevelDocument(doc, level, ShippedGeometry().FishkaTypes, kModeClassic, nullptr);
  const TKelXMLTag* element = doc.FindTagDeep("Level");
  ASSERT_NE(element, nullptr);
  std::vector<std::string> attributes, children;
  for (const auto& a : element->Attributes) attributes.push_back(a->Name);
  for (const auto& t : element->Tags) children.push_back(t->Name);
  EXPECT_EQ(attributes, (std::vector<std::string>{"Num", "Name", "DeltaX", "DeltaY", "CurrentY",
                                                  "Music", "Title", "Type", "BackPictureType"}));
  EXPECT_EQ(children, (std::vector<std::string>{"Picture", "Frags", "Zones", "Timers",
                                                "TimersBonus", "Grid", "FishkaWeights"}));
  const TKelXMLTag* timers = element->FindTag("Timers");
  EXPECT_EQ(timers->FindAttribute("AddFishka")->Value, "1000");
  EXPECT_EQ(timers->FindAttribute("DropSection")->Value, "1000");
  EXPECT_EQ(timers->FindAttribute("TimerLose")->Value, "1000");
  EXPECT_EQ(timers->FindAttribute("TrackSpeed")->Value, "10");
  const TKelXMLTag* bonus = element->FindTag("TimersBonus");
  EXPECT_EQ(bonus->FindAttribute("TimeBonusFishka")->Value, "0.05");
  EXPECT_EQ(bonus->FindAttribute("TimeShadowFishka")->Value, "0.00");
  EXPECT_EQ(element->FindTag("Grid")->FindAttribute("Color")->Value, "0");
  // PictureInFolder 1 is written as the InFolder picture type.
  EXPECT_EQ(element->FindAttribute("BackPictureType")->Value, "InFolder");
  // The Name attribute is filled from the title, so Clamps appears in both.
  EXPECT_EQ(element->FindAttribute("Name")->Value, "Clamps");
  // The first line of the file is the document's element.
  doc.MakeLines();
  EXPECT_EQ(doc.Lines.front().rfind("<NewMirrowLevels", 0), 0u);
}

// A Stacker save adds Creature before Picture and NewZons after Zones. In NewZons each number is
// followed by a space, including the last one.
TEST(LevelWriter, StackerWritesCreatureAndZones) {
  TLevel level = LoadFixture("stacker_three_zones.xml", {.LevelMode = kModeStacker});
  level.Creature = "Owl.png";
  TKelParser doc;
  BuildLevelDocument(doc, level, ShippedGeometry().FishkaTypes, kModeStacker, nullptr);
  const TKelXMLTag* element = doc.FindTagDeep("Level");
  std::vector<std::string> children;
  for (const auto& t : element->Tags) children.push_back(t->Name);
  EXPECT_EQ(children,
            (std::vector<std::string>{"Creature", "Picture", "Frags", "Zones", "NewZons", "Timers",
                                      "TimersBonus", "Grid", "FishkaWeights"}));
  EXPECT_EQ(element->FindTag("NewZons")->Text,
            "3 70 140 " + std::to_string(FragNumber(4, 2, 0)) + " 1 70 105 " +
                std::to_string(FragNumber(3, 2, 0)) + " 2 140 35 " +
                std::to_string(FragNumber(1, 4, 0)) + " 3 ");
  // Saving sets ZonesHigh on the level passed in to the index of the last zone written: 2 for
  // three zones here, and 1 for two zones in the next test.
  EXPECT_EQ(level.ZonesHigh, 2);
}

TEST(LevelWriter, CompletedZonesAreLeftOutAndTheRestRenumbered) {
  TLevel level = LoadFixture("stacker_three_zones.xml", {.LevelMode = kModeStacker});
  // ZonesStatus is sized to the three zones so that index 1 can be marked.
  level.ZonesStatus.resize(3);
  level.ZonesStatus[1].Complete = 1;  // the middle zone vanished in the editor's test play
  TKelParser doc;
  // A zone marked Complete is left out of NewZons, and the later zones move down, so the fixture's
  // zone 2 is read back as zone 1 with its 4 frags.
  BuildLevelDocument(doc, level, ShippedGeometry().FishkaTypes, kModeStacker, nullptr);
  TKelParser reread;
  std::string error;
  doc.MakeLines();
  TLevel back;
  TLevelLoadResult result;
  ASSERT_TRUE(LoadLevelFromText(doc.LinesText(), "t.xml", ShippedGeometry(),
                                {.LevelMode = kModeStacker}, back, result))
      << result.Error;
  ASSERT_EQ(back.Zons.size(), 2u);
  EXPECT_EQ(back.Zons[0].FFrag, level.Zons[0].FFrag);
  EXPECT_EQ(back.Zons[1].FFrag, level.Zons[2].FFrag);
  EXPECT_EQ(back.Zons[1].FragsCount, 4);
  EXPECT_EQ(back.Frags.size(), 16u);
  EXPECT_EQ(back.ZonesHigh, 0);  // ZonesHigh is set by saving, not read
  EXPECT_EQ(level.ZonesHigh, 1);
}

// Compares the fields the writer stores and the reader restores, zone by zone for Stacker levels.
// ZonesHigh, which saving sets, is not compared.
void ExpectSameLevel(const TLevel& a, const TLevel& b) {
  EXPECT_EQ(a.Frags, b.Frags);
  EXPECT_EQ(a.FragZones, b.FragZones);
  EXPECT_EQ(a.FishkaWeights, b.FishkaWeights);
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.Title, b.Title);
  EXPECT_EQ(a.Music, b.Music);
  EXPECT_EQ(a.DeltaX, b.DeltaX);
  EXPECT_EQ(a.DeltaY, b.DeltaY);
  EXPECT_EQ(a.CurrentY, b.CurrentY);
  EXPECT_EQ(a.PictureName, b.PictureName);
  EXPECT_EQ(a.PictureInFolder, b.PictureInFolder);
  EXPECT_EQ(a.AddFishka, b.AddFishka);
  EXPECT_EQ(a.DropSection, b.DropSection);
  EXPECT_EQ(a.TimerLose, b.TimerLose);
  EXPECT_EQ(a.TrackSpeed, b.TrackSpeed);
  EXPECT_DOUBLE_EQ(a.TimeShadowFishka, b.TimeShadowFishka);
  EXPECT_DOUBLE_EQ(a.TimeBonusFishka, b.TimeBonusFishka);
  EXPECT_EQ(a.GridColor, b.GridColor);
  EXPECT_EQ(a.GridAlpha, b.GridAlpha);
  EXPECT_EQ(a.Creature, b.Creature);
  EXPECT_EQ(a.CreatureRect, b.CreatureRect);
  ASSERT_EQ(a.Zons.size(), b.Zons.size());
  for (size_t i = 0; i < a.Zons.size(); ++i) {
    EXPECT_EQ(a.Zons[i].X, b.Zons[i].X);
    EXPECT_EQ(a.Zons[i].Y, b.Zons[i].Y);
    EXPECT_EQ(a.Zons[i].FFrag, b.Zons[i].FFrag);
    EXPECT_EQ(a.Zons[i].FragImage, b.Zons[i].FragImage);
    EXPECT_EQ(a.Zons[i].Frags, b.Zons[i].Frags);
    EXPECT_EQ(a.Zons[i].BottomFrags, b.Zons[i].BottomFrags);
  }
}

// Each fixture is read, saved with SaveLevel in its own mode, and read back in that same mode, and
// the two records must match field for field.
TEST(LevelWriter, SavedLevelsReadBackToTheSameRecords) {
  struct Case {
    const char* file;
    uint8_t mode;
  };
  const Case cases[] = {{"classic_two_columns.xml", kModeClassic},
                        {"classic_triangles.xml", kModeClassic},
                        {"stacker_three_zones.xml", kModeStacker}};
  test::TTempFolder folder("level_round_trip");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TLevel level = LoadFixture(c.file, {.LevelMode = c.mode});
    std::string error;
    const auto path = folder.Path() / c.file;
    ASSERT_TRUE(SaveLevel(path, level, ShippedGeometry().FishkaTypes, c.mode, nullptr, error))
        << error;
    TLevel back;
    TLevelLoadResult result;
    ASSERT_TRUE(LoadLevel(path, nullptr, ShippedGeometry(), {.LevelMode = c.mode}, back, result))
        << result.Error;
    ExpectSameLevel(level, back);
    // Saved files use CR LF line ends.
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    EXPECT_NE(text.find("\r\n"), std::string::npos);
  }
}

// Quotes, angle brackets and control characters typed into Title and Music are dropped when
// written, so the attributes stay well formed and the board reads back unchanged. For example,
// Bob"s <best> level becomes Bobs best level.
TEST(LevelWriter, TypedTextsCannotBreakTheAttributes) {
  TLevel level = LoadFixture("classic_two_columns.xml");
  level.Title = "Bob\"s <best> level\x01";
  level.Music = "a\"b.mo3";
  TKelParser doc;
  BuildLevelDocument(doc, level, ShippedGeometry().FishkaTypes, kModeClassic, nullptr);
  doc.MakeLines();
  TLevel back;
  TLevelLoadResult result;
  ASSERT_TRUE(LoadLevelFromText(doc.LinesText(), "t.xml", ShippedGeometry(), {}, back, result))
      << result.Error;
  EXPECT_EQ(back.Title, "Bobs best level");
  EXPECT_EQ(back.Music, "ab.mo3");
  EXPECT_EQ(back.Frags, level.Frags);
}

// With PictureInFolder 0 and picture bytes given, SaveLevel stores the bytes in the level file.
// The reader returns them in PackPicture and sets HasPackPicture.
TEST(LevelWriter, PictureStoredInTheLevelComesBack) {
  TLevel level = LoadFixture("classic_two_columns.xml");
  level.PictureInFolder = 0;
  level.PictureName = "Sunset.jpg";
  const std::vector<uint8_t> picture{0xFF, 0xD8, 0x00, 0x10, 0xAB};
  test::TTempFolder folder("level_picture");
  std::string error;
  ASSERT_TRUE(SaveLevel(folder.Path() / "p.xml", level, ShippedGeometry().FishkaTypes,
                        kModeClassic, &picture, error));
  TLevel back;
  TLevelLoadResult result;
  ASSERT_TRUE(LoadLevel(folder.Path() / "p.xml", nullptr, ShippedGeometry(), {}, back, result));
  EXPECT_EQ(back.PictureInFolder, 0);
  EXPECT_EQ(back.PictureId, 0);
  EXPECT_EQ(back.PictureName, "Sunset.jpg");
  EXPECT_TRUE(result.HasPackPicture);
  EXPECT_EQ(result.PackPicture, picture);
}

// ReadIntText accepts a sign and surrounding spaces but refuses decimals, trailing letters,
// doubled signs, hex and values past the 32-bit range.
TEST(LevelText, NumbersDecimalsAndDays) {
  int32_t v = 0;
  EXPECT_TRUE(ReadIntText(" -12 ", v));
  EXPECT_EQ(v, -12);
  EXPECT_TRUE(ReadIntText("+7", v));
  EXPECT_EQ(v, 7);
  for (const char* bad : {"", "1.5", "12a", "+-3", "--3", "0x10", "2147483648"})
    EXPECT_FALSE(ReadIntText(bad, v)) << bad;
  double d = 0;
  EXPECT_TRUE(ReadDecimalText("0.05", d));
  EXPECT_DOUBLE_EQ(d, 0.05);
  // ReadDecimalText refuses nan, inf, a comma as decimal point, a second point, and a value that
  // overflows.
  for (const char* bad : {"", "nan", "inf", "1,5", "0.1.2", "1e999"})
    EXPECT_FALSE(ReadDecimalText(bad, d)) << bad;
  // FormatDecimal2 always prints two decimal places, so 1 becomes 1.00 and 0.3 becomes 0.30.
  EXPECT_EQ(FormatDecimal2(0.05), "0.05");
  EXPECT_EQ(FormatDecimal2(1), "1.00");
  EXPECT_EQ(FormatDecimal2(0.3), "0.30");
  TIntegers list;
  // ReadIntList splits on any run of spaces, tabs, CR or LF.
  EXPECT_TRUE(ReadIntList("1\t2\r\n 3 ", list));
  EXPECT_EQ(list, (TIntegers{1, 2, 3}));
  // IntListText puts a space after each number, including the last, which matches the NewZons text
  // in the writer test.
  EXPECT_EQ(IntListText({1, 2}), "1 2 ");
  // DayNumber counts January 1 of year 1 as day 1, so December 31 of that year is day 365.
  EXPECT_EQ(DayNumber(1, 1, 1), 1);
  EXPECT_EQ(DayNumber(1, 12, 31), 365);
  EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 28), 2);  // 2000 is a leap year
  int32_t y = 0, m = 0, day = 0;
  // DateOfDayNumber undoes DayNumber, and a leap day comes back as February 29.
  DateOfDayNumber(DayNumber(2024, 2, 29), y, m, day);
  EXPECT_EQ(y, 2024);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(day, 29);
  // CleanAttributeText drops quotes, angle brackets and tabs, and keeps the other characters in
  // order.
  EXPECT_EQ(CleanAttributeText("a\"b<c>d\te"), "abcde");
}

}  // namespace
}  // namespace zv
