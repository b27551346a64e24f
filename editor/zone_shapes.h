// Zone shapes as frag lists: where a shape lies, moving and turning it, and the shape
// library of the Stacker editor (the four main sets of "MainShapes.xml" in one list, the
// player's own shapes of "CustomShapes.xml" in another). Plain functions on the zone-type
// records, so that the tests need no screen.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/lists.h"
#include "game/catalogues/catalogues.h"

namespace zv {

// The shape sets: 0 big, 1 medium, 2 small, 3 fancy (the main shapes), 4 the player's own.
inline constexpr int32_t kShapeSetCount = 5;
inline constexpr int32_t kCustomShapeSet = kZonsTypeCustom;
inline constexpr const char* kMainShapesFile = "MainShapes.xml";
inline constexpr const char* kCustomShapesFile = "CustomShapes.xml";

// The cells a shape covers: its top row and left column and how many rows and columns.
struct TShapeBounds {
  int32_t Row = 0;
  int32_t Column = 0;
  int32_t Rows = 0;
  int32_t Columns = 0;
};
TShapeBounds ShapeBounds(const TIntegers& frags);

// The frags moved by whole rows and columns; false (and `out` untouched) when one would leave
// the board's 23 columns or 90 rows.
bool MoveShapeFrags(const TIntegers& frags, int32_t rows, int32_t columns, TIntegers& out);
// The shape with its top-left cell at the board's first cell, sorted, every frag once.
TIntegers NormalizedShape(const TIntegers& frags);
// A quarter turn clockwise, normalised: the cell (r, c) of a shape R rows high goes to
// (c, R - 1 - r), and every triangle turns with it (top → right → bottom → left → top).
TIntegers TurnedShape(const TIntegers& frags);

// Where a shape goes when its middle is at the board point (board pixels): its top-left cell
// lies half its size up and left of the point's cell. False when it would leave the board.
bool ShapeAtBoardPoint(const TIntegers& frags, int32_t boardX, int32_t boardY, TIntegers& out);

// The library the Stacker editor offers.
struct TShapeLibrary {
  TZonsTypes Main;    // sets 0 to 3, in their file's order
  TZonsTypes Custom;  // set 4, in its file's order
  // Per set: the place in the set's shapes of the first one the list shows.
  std::array<int32_t, kShapeSetCount> First{};
};

// The list a set lives in, and the places in that list of the set's shapes, in list order.
TZonsTypes& ShapeList(TShapeLibrary& library, int32_t set);
const TZonsTypes& ShapeList(const TShapeLibrary& library, int32_t set);
std::vector<size_t> ShapesOfSet(const TShapeLibrary& library, int32_t set);

// The list's first shown shape moved by `step` shapes within the set, so that a page of
// `shown` shapes stays filled where the set has that many.
void ScrollShapeList(TShapeLibrary& library, int32_t set, int32_t step, int32_t shown);
// Scrolls so that the set's shape at `place` (a place within the set) is shown.
void ShowShapeInList(TShapeLibrary& library, int32_t set, int32_t place, int32_t shown);

// A shape saved from the shape editor: `index` is its place in the set's list, or nothing
// for a new shape (appended). The list entry in the file at the same place is replaced (the
// lists keep their file's order), or, when the file does not exist yet, the whole list is
// written. A file that cannot be read is never replaced: false with the reason, the list as
// it was. On success `index` holds the shape's place.
bool SaveShape(TShapeLibrary& library, const std::filesystem::path& file, const TZonsTypeFromXML& shape,
               std::optional<size_t>& index, std::string& error);
// Deletes the shape at that place of the set's list from the file and the list (the element
// at the same place of the file: the lists keep their file's order).
bool DeleteShape(TShapeLibrary& library, const std::filesystem::path& file, int32_t set, size_t index,
                 std::string& error);

}  // namespace zv
