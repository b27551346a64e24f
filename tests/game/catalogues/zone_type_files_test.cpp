// Zone-type files: reading the shapes, the frag count rules, writing one type by index and
// removing one.
#include "game/catalogues/zone_type_files.h"

#include <gtest/gtest.h>

#include "core/files/file_save.h"
#include "tests/game/geometry/test_geometry.h"

namespace zv {
namespace {

using test::TTempFolder;

const char* kShapes =
    "<Zones>\r\n"
    "<Zone Name=\"Block\" Color=\"255\" Type=\"Big\" FragsCount=\"4\" FragImage=\"3\">"
    "<Frags>100 101 102 103 </Frags></Zone>\r\n"
    "<Zone Name=\"Bit\" Color=\"65280\" Type=\"Fancy\" FragsCount=\"5\"><Frags>7 8</Frags></Zone>\r\n"
    "<Zone Name=\"Odd\" Type=\"Weird\" FragsCount=\"1\"><Frags>9 10 11</Frags></Zone>\r\n"
    "</Zones>\r\n";

TEST(ZoneTypeFiles, ReadsEveryShapeInOrder) {
  TZonsTypes types;
  std::string error;
  ASSERT_TRUE(ReadZoneTypesText(kShapes, "MainShapes.xml", types, error)) << error;
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[0].Name, "Block");
  EXPECT_EQ(types[0].Color, 255);
  EXPECT_EQ(types[0].Type, kZonsTypeBig);
  EXPECT_EQ(types[0].FragImage, 3);
  EXPECT_EQ(types[0].Frags, (TIntegers{100, 101, 102, 103}));
  // "FragsCount" 5 with two numbers given: the two that are there.
  EXPECT_EQ(types[1].Type, kZonsTypeFancy);
  EXPECT_EQ(types[1].FragImage, 0);
  EXPECT_EQ(types[1].Frags, (TIntegers{7, 8}));
  EXPECT_EQ(types[1].FragsCount, 2);
  // "FragsCount" 1 with three given: one.
  EXPECT_EQ(types[2].Frags, (TIntegers{9}));
  EXPECT_EQ(types[2].Type, kZonsTypeBig);
}

TEST(ZoneTypeFiles, BadShapesFailTheFile) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"<Zones><Z FragsCount=\"1\"><Frags>8280</Frags></Z></Zones>", "frag 8280 lies outside"},
      {"<Zones><Z FragsCount=\"x\"><Frags>1</Frags></Z></Zones>", "\"FragsCount\" is \"x\""},
      {"<Zones><Z FragsCount=\"2\"><Frags>1 b</Frags></Z></Zones>", "\"b\" is not a number"},
      {"<Zones><Z FragsCount=\"2\"/></Zones>", "element \"Frags\": missing"},
      {"<Shapes/>", "element \"Zones\": missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TZonsTypes types{TZonsTypeFromXML{}};
    std::string error;
    EXPECT_FALSE(ReadZoneTypesText(c.text, "CustomShapes.xml", types, error));
    EXPECT_EQ(error.rfind("CustomShapes.xml: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(types.size(), 1u);  // what the caller had stays
  }
  // A negative count reads no frags.
  TZonsTypes types;
  std::string error;
  ASSERT_TRUE(ReadZoneTypesText("<Zones><Z FragsCount=\"-3\"><Frags>1</Frags></Z></Zones>", "f",
                                types, error));
  EXPECT_TRUE(types[0].Frags.empty());
}

TEST(ZoneTypeFiles, SavingByIndexReplacesOrAppendsAndReadsBack) {
  TTempFolder folder("zone_types");
  const auto path = folder.Path() / "CustomShapes.xml";
  std::string error;
  TZonsTypes types;
  ASSERT_FALSE(LoadCustomZoneTypes(path, types, error));  // no file yet
  TZonsTypeFromXML star;
  star.Name = "Star\"<>";
  star.Color = 123;
  star.Type = kZonsTypeCustom;
  star.FragImage = 7;
  star.Frags = {4, 5, 6};
  TZonsTypeFromXML moon = star;
  moon.Name = "Moon";
  moon.Frags = {200};
  types = {star, moon};
  ASSERT_TRUE(SaveZoneType(path, types, 0, error)) << error;  // creates the file
  ASSERT_TRUE(SaveZoneType(path, types, 1, error)) << error;  // past the end: appended
  TZonsTypes back;
  ASSERT_TRUE(LoadCustomZoneTypes(path, back, error)) << error;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Name, "Star");
  EXPECT_EQ(back[0].Color, 123);
  EXPECT_EQ(back[0].Type, kZonsTypeCustom);
  EXPECT_EQ(back[0].FragImage, 7);
  EXPECT_EQ(back[0].Frags, (TIntegers{4, 5, 6}));
  EXPECT_EQ(back[1].Frags, (TIntegers{200}));
  // Saving index 0 again replaces that child only.
  types[0].Frags = {1};
  ASSERT_TRUE(SaveZoneType(path, types, 0, error));
  ASSERT_TRUE(LoadCustomZoneTypes(path, back, error));
  EXPECT_EQ(back[0].Frags, (TIntegers{1}));
  EXPECT_EQ(back[0].FragsCount, 1);
  EXPECT_EQ(back[1].Name, "Moon");
  ASSERT_TRUE(DeleteZoneType(path, 0, error));
  ASSERT_TRUE(LoadCustomZoneTypes(path, back, error));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].Name, "Moon");
  EXPECT_FALSE(DeleteZoneType(path, 5, error));
}

TEST(ZoneTypeFiles, UnreadableOrCutShortFileIsNotReplaced) {
  // Not XML, and XML the reader forgives but that stops before "</Zones>" (a copy cut short):
  // neither is read, written, nor has a shape taken out of it.
  for (const char* broken : {"<Zones><!-- broken", "<Zones><Zone Name=\"half", "<Zones><Zone Name=\"a\"><Frags>1 2"}) {
    TTempFolder folder("zone_types_bad");
    const auto path = folder.Path() / "MainShapes.xml";
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view(broken)));
    TZonsTypes types(1);
    std::string error;
    EXPECT_FALSE(LoadZoneTypes(path, nullptr, types, error)) << broken;
    EXPECT_FALSE(SaveZoneType(path, types, 0, error)) << broken;
    EXPECT_FALSE(DeleteZoneType(path, 0, error)) << broken;
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    EXPECT_EQ(text, broken);
  }
}

}  // namespace
}  // namespace zv
