// Zone shapes: bounds, turns and placing of frag lists; the shape library's sets, its list
// scrolling and its files (new shapes appended, edited ones replaced at their place, deleting
// the element at the shape's own place, an unreadable file kept); the shipped main shapes.
#include "editor/zone_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/files/file_save.h"
#include "game/catalogues/zone_type_files.h"
#include "game/geometry/frag_numbers.h"
#include "tests/game/geometry/test_geometry.h"

namespace zv {
namespace {

using test::TTempFolder;

TZonsTypeFromXML Shape(const std::string& name, int32_t set, TIntegers frags, uint8_t region = 1) {
  TZonsTypeFromXML t;
  t.Name = name;
  t.Type = set;
  t.Frags = std::move(frags);
  t.FragsCount = static_cast<int32_t>(t.Frags.size());
  t.FragImage = region;
  return t;
}

TEST(ZoneShapes, BoundsMovesAndTurns) {
  // An L of three cells: (0,0), (1,0), (1,1), placed at row 5, column 7.
  TIntegers l;
  for (auto [r, c] : {std::pair{5, 7}, {6, 7}, {6, 8}})
    for (int k = 0; k < 4; ++k) l.push_back(FragNumber(r, c, k));
  const TShapeBounds b = ShapeBounds(l);
  EXPECT_EQ(b.Row, 5);
  EXPECT_EQ(b.Column, 7);
  EXPECT_EQ(b.Rows, 2);
  EXPECT_EQ(b.Columns, 2);
  const TIntegers n = NormalizedShape(l);
  EXPECT_EQ(ShapeBounds(n).Row, 0);
  EXPECT_EQ(ShapeBounds(n).Column, 0);
  EXPECT_EQ(n.size(), 12u);
  // Moving off the board's columns or rows fails and leaves the output alone.
  TIntegers out{42};
  EXPECT_FALSE(MoveShapeFrags(n, 0, kBoardColumns - 1, out));
  EXPECT_FALSE(MoveShapeFrags(n, -1, 0, out));
  EXPECT_EQ(out, (TIntegers{42}));
  ASSERT_TRUE(MoveShapeFrags(n, 2, 3, out));
  EXPECT_EQ(ShapeBounds(out).Row, 2);
  EXPECT_EQ(ShapeBounds(out).Column, 3);

  // A quarter turn clockwise: the L's cells (0,0) (1,0) (1,1) go to (0,1) (0,0) (1,0).
  const TIntegers turned = TurnedShape(l);
  TIntegers expected;
  for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}})
    for (int k = 0; k < 4; ++k) expected.push_back(FragNumber(r, c, k));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(turned, expected);
  // A lone triangle turns top → right → bottom → left → top; four turns give it back.
  TIntegers tri{FragNumber(0, 0, kFragTop)};
  tri = TurnedShape(tri);
  EXPECT_EQ(tri, (TIntegers{FragNumber(0, 0, kFragRight)}));
  const TIntegers half{FragNumber(0, 0, kFragRight), FragNumber(0, 0, kFragBottom), FragNumber(0, 1, 0),
                       FragNumber(0, 1, 1), FragNumber(0, 1, 2), FragNumber(0, 1, 3)};
  EXPECT_EQ(TurnedShape(TurnedShape(TurnedShape(TurnedShape(half)))), NormalizedShape(half));
  EXPECT_TRUE(TurnedShape({}).empty());
}

TEST(ZoneShapes, AShapeGoesWithItsMiddleAtThePoint) {
  // A 2 x 2 block with the point in cell (10, 4): its top-left cell is (9, 3).
  TIntegers block;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < 4; ++k) block.push_back(FragNumber(r, c, k));
  TIntegers at;
  ASSERT_TRUE(ShapeAtBoardPoint(block, 4 * kCellSize + 5, 10 * kCellSize + 30, at));
  EXPECT_EQ(ShapeBounds(at).Row, 9);
  EXPECT_EQ(ShapeBounds(at).Column, 3);
  // Left of the board, or an empty shape: nowhere.
  EXPECT_FALSE(ShapeAtBoardPoint(block, -40, 100, at));
  EXPECT_FALSE(ShapeAtBoardPoint({}, 100, 100, at));
}

TEST(ZoneShapes, SetsAndTheirListScroll) {
  TShapeLibrary library;
  for (int i = 0; i < 7; ++i) library.Main.push_back(Shape("m" + std::to_string(i), i % 2 == 0 ? kZonsTypeBig : kZonsTypeSmall, {0}));
  library.Custom.push_back(Shape("c", kZonsTypeBig, {0}));  // a hand-edited kind: still the player's
  EXPECT_EQ(ShapesOfSet(library, kZonsTypeBig), (std::vector<size_t>{0, 2, 4, 6}));
  EXPECT_EQ(ShapesOfSet(library, kZonsTypeSmall), (std::vector<size_t>{1, 3, 5}));
  EXPECT_TRUE(ShapesOfSet(library, kZonsTypeFancy).empty());
  EXPECT_EQ(ShapesOfSet(library, kCustomShapeSet), (std::vector<size_t>{0}));
  // Three shown of four: the list scrolls by one at most, and back.
  ScrollShapeList(library, kZonsTypeBig, 1, 3);
  ScrollShapeList(library, kZonsTypeBig, 1, 3);
  EXPECT_EQ(library.First[kZonsTypeBig], 1);
  ScrollShapeList(library, kZonsTypeBig, -5, 3);
  EXPECT_EQ(library.First[kZonsTypeBig], 0);
  ShowShapeInList(library, kZonsTypeBig, 3, 3);
  EXPECT_EQ(library.First[kZonsTypeBig], 1);
  ShowShapeInList(library, kZonsTypeBig, 0, 3);
  EXPECT_EQ(library.First[kZonsTypeBig], 0);
}

TEST(ZoneShapes, SavingAppendsNewShapesAndReplacesEditedOnesInTheFile) {
  TTempFolder folder("zone_shapes_save");
  const auto file = folder.Path() / kCustomShapesFile;
  TShapeLibrary library;
  std::string error;
  // The first shape makes the file.
  std::optional<size_t> index;
  ASSERT_TRUE(SaveShape(library, file, Shape("a", kCustomShapeSet, {0, 1}, 3), index, error)) << error;
  EXPECT_EQ(index, 0u);
  index.reset();
  ASSERT_TRUE(SaveShape(library, file, Shape("b", kCustomShapeSet, {4}, 5), index, error)) << error;
  EXPECT_EQ(index, 1u);
  // The first one edited: replaced at its place.
  index = 0;
  ASSERT_TRUE(SaveShape(library, file, Shape("a", kCustomShapeSet, {0, 1, 2}, 7), index, error)) << error;
  TZonsTypes back;
  ASSERT_TRUE(LoadCustomZoneTypes(file, back, error)) << error;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Frags, (TIntegers{0, 1, 2}));
  EXPECT_EQ(back[0].FragImage, 7);
  EXPECT_EQ(back[0].Type, kZonsTypeCustom);
  EXPECT_EQ(back[1].Name, "b");
  EXPECT_EQ(library.Custom.size(), 2u);

  // Deleting takes the element at the shape's own place.
  ASSERT_TRUE(DeleteShape(library, file, kCustomShapeSet, 0, error)) << error;
  ASSERT_TRUE(LoadCustomZoneTypes(file, back, error)) << error;
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].Name, "b");
  EXPECT_EQ(library.Custom.size(), 1u);
  EXPECT_FALSE(DeleteShape(library, file, kCustomShapeSet, 4, error));
}

TEST(ZoneShapes, MainShapesGetTheirFileWholeAtTheFirstChange) {
  // Read from the game's own copy, then one of them edited: the file holds every shape.
  TTempFolder folder("zone_shapes_main");
  const auto file = folder.Path() / kMainShapesFile;
  TShapeLibrary library;
  library.Main = {Shape("big", kZonsTypeBig, {0}), Shape("small", kZonsTypeSmall, {4}), Shape("fancy", kZonsTypeFancy, {8})};
  std::string error;
  std::optional<size_t> index = 1;
  ASSERT_TRUE(SaveShape(library, file, Shape("small", kZonsTypeSmall, {4, 5}), index, error)) << error;
  TZonsTypes back;
  ASSERT_TRUE(LoadZoneTypes(file, nullptr, back, error)) << error;
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].Frags, (TIntegers{4, 5}));
  EXPECT_EQ(back[2].Name, "fancy");
  // Deleting from a fresh copy likewise writes the rest.
  std::filesystem::remove(file);
  ASSERT_TRUE(DeleteShape(library, file, kZonsTypeBig, 0, error)) << error;
  ASSERT_TRUE(LoadZoneTypes(file, nullptr, back, error)) << error;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Name, "small");
}

TEST(ZoneShapes, AnUnreadableFileIsKeptAndNothingChanges) {
  TTempFolder folder("zone_shapes_bad");
  const auto file = folder.Path() / kCustomShapesFile;
  ASSERT_TRUE(SaveFileAtomically(file, "<Zones><Zone Name=\"half"));
  TShapeLibrary library;
  std::string error;
  std::optional<size_t> index;
  EXPECT_FALSE(SaveShape(library, file, Shape("a", kCustomShapeSet, {0}), index, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(index.has_value());
  EXPECT_TRUE(library.Custom.empty());
  std::string text;
  ASSERT_TRUE(ReadWholeFile(file, text));
  EXPECT_EQ(text, "<Zones><Zone Name=\"half");
}

TEST(ZoneShapes, TheShippedMainShapesFillEverySet) {
  TZonsTypes shapes;
  std::string error;
  ASSERT_TRUE(LoadZoneTypes(std::filesystem::path(ZV_SOURCE_DIR) / "content/archive" / kMainShapesFile, nullptr, shapes,
                            error))
      << error;
  TShapeLibrary library;
  library.Main = shapes;
  for (int32_t set = kZonsTypeBig; set <= kZonsTypeFancy; ++set) {
    EXPECT_GE(ShapesOfSet(library, set).size(), 6u) << set;
    for (size_t i : ShapesOfSet(library, set)) {
      const TZonsTypeFromXML& s = shapes[i];
      EXPECT_GE(s.FragImage, 1) << s.Name;
      EXPECT_LE(s.FragImage, 11) << s.Name;
      EXPECT_EQ(NormalizedShape(s.Frags), s.Frags) << s.Name << " lies from the first cell, sorted";
    }
  }
}

}  // namespace
}  // namespace zv
