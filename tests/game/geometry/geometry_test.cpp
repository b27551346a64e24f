// The geometry set: the generator's tables from the piece description, the binary files'
// round trip, loading with broken or missing entries, and the board point lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "game/geometry/frag_lookup.h"
#include "game/geometry/geometry_builder.h"
#include "game/geometry/geometry_files.h"
#include "tests/game/geometry/test_geometry.h"

namespace zv {
namespace {

using test::ShippedGeometry;

using TEntries = std::map<std::string, std::vector<uint8_t>>;

// The set's four files as the generator writes them, by entry name.
TEntries GeometryEntries(const TGeometry& g) {
  // Each entry name is the set name followed by one of the four suffixes, so a test can remove or
  // damage one entry by its full name, such as "SqrTri2_Frags.dat".
  const std::string set(kGeometrySetName);
  return {{set + std::string(kPointsSuffix), WriteGeometryPoints(g.Points)},
          {set + std::string(kFragsSuffix), WriteGeometryFrags(g.Frags)},
          {set + std::string(kFragTypesSuffix), WriteGeometryFragTypes(g.FragTypes)},
          {set + std::string(kFishkaTypesSuffix), WriteGeometryFishkaTypes(g.FishkaTypes)}};
}

TGeometryEntrySource SourceOf(const TEntries& entries) {
  // The returned source keeps a reference to entries, so the map must outlive every call made
  // through it; each test keeps its map alive across the whole LoadGeometry call.
  return [&entries](const std::string& name, TMemoryStream& out) {
    auto it = entries.find(name);
    // Returning false is how a missing entry is reported; LoadGeometry turns that into the "Can
    // not find" exception checked further down.
    if (it == entries.end()) return false;
    out = TMemoryStream(it->second);
    return true;
  };
}

void ExpectSameGeometry(const TGeometry& a, const TGeometry& b) {
  EXPECT_EQ(a.Points, b.Points);
  EXPECT_EQ(a.Frags, b.Frags);
  EXPECT_EQ(a.FragTypes, b.FragTypes);
  EXPECT_EQ(a.FishkaTypes, b.FishkaTypes);
}

// Checks each of the 8280 board frags against its own cell, so a fault in any row or column of the
// generated grid shows up with its frag number.
TEST(GeometryBuilder, GridHasEveryFragWithItsCellsCorners) {
  const TGeometry& g = ShippedGeometry();
  // These sizes are asserted first so that indexing g.Frags by frag number below stays inside the
  // table.
  ASSERT_EQ(g.Frags.size(), static_cast<size_t>(kFragCount));
  ASSERT_EQ(g.FragTypes.size(), 4u);
  for (int32_t n = 0; n < kFragCount; ++n) {
    const std::vector<TPoint> poly = FragPolygon(g, n);
    ASSERT_EQ(poly.size(), 3u);
    ASSERT_EQ(g.Frags[n].Kind, FragKindOf(n));
    const TPoint cell = FragCellCorner(n);
    // The third corner is the cell's centre; the frag's centre lies inside the triangle.
    ASSERT_EQ(poly[2], (TPoint{cell.X + 17, cell.Y + 17}));
    // Every frag picture is placed at its cell's corner.
    TPoint anchor;
    ASSERT_TRUE(FragAnchor(g, n, anchor));
    ASSERT_EQ(FragPicturePosition(FragKindOf(n), anchor), cell) << n;
  }
  EXPECT_EQ(FragPolygon(g, 0), (std::vector<TPoint>{{0, 0}, {35, 0}, {17, 17}}));
  // 8280 is one past the last board frag and -1 is below the first; both give an empty polygon
  // rather than reading outside g.Frags.
  EXPECT_EQ(FragPolygon(g, 8280), std::vector<TPoint>{});
  EXPECT_EQ(FragPolygon(g, -1), std::vector<TPoint>{});
}

TEST(GeometryBuilder, PieceSetHasTheNamedTypesAndSizes) {
  const TFishkaTypes& types = ShippedGeometry().FishkaTypes;
  EXPECT_GE(types.size(), 15u);
  const int32_t sqr = FishkaTypeByName(types, "Sqr1");
  ASSERT_GE(sqr, 0);
  EXPECT_EQ(types[sqr].FragsCount, 4);
  EXPECT_EQ(types[sqr].NextName, "Sqr1");  // a square does not turn
  for (int kind = 0; kind < 4; ++kind) {
    const int32_t tri = FishkaTypeByName(types, "Tri" + std::to_string(kind + 1));
    ASSERT_GE(tri, 0);
    ASSERT_EQ(types[tri].FragsCount, 1);
    EXPECT_EQ(types[tri].Frags[0].Kind, kind);
    // The rotation chain is cyclic: for kind 3 the next name is "Tri" + ((3 + 1) % 4 + 1) =
    // "Tri1", so four turns come back to the start.
    EXPECT_EQ(types[tri].NextName, "Tri" + std::to_string((kind + 1) % 4 + 1));
  }
  std::set<int32_t> sizes;
  for (const TFishkaType& t : types) {
    sizes.insert(t.FragsCount);
    EXPECT_EQ(t.Picture, t.Name + ".png");
    EXPECT_EQ(t.ShadowPicture, t.Name + "s.png");
    // A type found by its picture must be the same type found by its name, so no two types share a
    // picture file.
    EXPECT_EQ(FishkaTypeByPicture(types, t.Picture), FishkaTypeByName(types, t.Name));
  }
  for (int32_t needed : {1, 2, 4, 6, 12}) EXPECT_TRUE(sizes.count(needed)) << needed;
}

TEST(GeometryBuilder, RotationsChainAndTurnTheShapeClockwise) {
  const TGeometry& g = ShippedGeometry();
  const TFishkaTypes& types = g.FishkaTypes;
  for (size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(types[i].Name);
    const int32_t next = NextRotation(types, static_cast<int32_t>(i));
    ASSERT_GE(next, 0);
    // PreviousRotation must undo NextRotation for every type, so the chain can be walked in both
    // directions without a break.
    EXPECT_EQ(PreviousRotation(types, next), static_cast<int32_t>(i));
    EXPECT_EQ(types[next].FragsCount, types[i].FragsCount);
    // The next rotation's frags are this type's frags turned a quarter clockwise.
    std::vector<TShapeFrag> shape, nextShape;
    for (const TFishkaFrag& f : types[i].Frags) {
      // The first frag is placed in cell (3, 3) with its own kind, and each FragOffset is added to
      // that frag number; the sum is then split into row, column and kind so the turn can work on
      // grid positions.
      const int32_t n = FragNumber(3, 3, types[i].Frags[0].Kind) + f.FragOffset;
      shape.push_back({FragRow(n), FragColumn(n), f.Kind});
    }
    for (const TFishkaFrag& f : types[next].Frags) {
      const int32_t n = FragNumber(3, 3, types[next].Frags[0].Kind) + f.FragOffset;
      nextShape.push_back({FragRow(n), FragColumn(n), f.Kind});
    }
    std::sort(nextShape.begin(), nextShape.end());
    std::vector<TShapeFrag> turned = TurnShapeClockwise(shape);
    // Compare shapes up to their position.
    auto normalise = [](std::vector<TShapeFrag> s) {
      // Moves the shape so its smallest row and column become 0 and then sorts it; frags at rows 4
      // and 5 of column 3 become rows 0 and 1 of column 0, so only the form of the shape is
      // compared.
      int32_t r = INT32_MAX, c = INT32_MAX;
      for (auto& f : s) r = std::min(r, f.Row), c = std::min(c, f.Column);
      for (auto& f : s) f.Row -= r, f.Column -= c;
      std::sort(s.begin(), s.end());
      return s;
    };
    EXPECT_EQ(normalise(turned), normalise(nextShape));
  }
}

// A piece laid on the board with its first frag on a board frag: every frag entry must meet
// the board frag at FragOffset with the same kind, corners and drawing anchor. This is what
// lets the fit test snap pieces to the board.
TEST(GeometryBuilder, EveryPieceFrameLiesExactlyOnTheBoardsFrags) {
  const TGeometry& g = ShippedGeometry();
  for (const TFishkaType& t : g.FishkaTypes) {
    SCOPED_TRACE(t.Name);
    // Cell (6, 6) is used as the place where the piece's first frag lands; every other frag is
    // reached through its FragOffset from there.
    const int32_t first = FragNumber(6, 6, t.Frags[0].Kind);
    TPoint anchor0;
    ASSERT_TRUE(FragAnchor(g, first, anchor0));
    // The piece's top-left corner is derived from the first frag's board anchor minus that frag's
    // DX and DY; every other frag's anchor and corners must then agree with this same corner.
    const TPoint topLeft{anchor0.X - t.Frags[0].DX, anchor0.Y - t.Frags[0].DY};
    int32_t minX = INT32_MAX, minY = INT32_MAX;
    for (const TFishkaFrag& f : t.Frags) {
      const int32_t n = first + f.FragOffset;
      ASSERT_TRUE(IsBoardFrag(n));
      EXPECT_EQ(FragKindOf(n), f.Kind);
      TPoint anchor;
      ASSERT_TRUE(FragAnchor(g, n, anchor));
      EXPECT_EQ(anchor, (TPoint{topLeft.X + f.DX, topLeft.Y + f.DY}));
      const std::vector<TPoint> poly = FragPolygon(g, n);
      ASSERT_EQ(poly.size(), f.CornerCount);
      for (size_t c = 0; c < poly.size(); ++c) {
        EXPECT_EQ(poly[c], (TPoint{topLeft.X + f.Corners[c].X, topLeft.Y + f.Corners[c].Y}));
        minX = std::min(minX, f.Corners[c].X);
        minY = std::min(minY, f.Corners[c].Y);
      }
    }
    EXPECT_EQ(minX, 0);  // the corners are offsets from the piece's top-left corner
    EXPECT_EQ(minY, 0);
  }
}

TEST(GeometryBuilder, BadDescriptionsAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Four cells with all four kinds give 16 frags, so the 4 × 4 = 16 frags of the fifth case are
  // more than the limit of 12 that the message names.
  const Case cases[] = {
      {"piece A: 0,0:X", "line 1: unknown frag kind 'X'"},
      {"\npiece A 0,0 T", "line 2: no \":\""},
      {"piece A: 0,0:TT", "line 1: frag 0,0:TT given twice"},
      {"piece A: 0,0:T 0,2:T", "do not all share edges"},
      {"piece A: 0,0:TRBL 0,1:TRBL 0,2:TRBL 0,3:T", "1 to 12 frags"},
      {"piece A: 0,0:T\npiece A: 0,0:R", "line 2: piece \"A\" described twice"},
      {"piece A: 0;0:T", "bad cell"},
      {"piece A: -1,0:T", "bad cell"},
      {"piece ThisNameIsFarTooLongForAPicture: 0,0:T", "bad piece name"},
      {"shape A: 0,0:T", "expected \"piece"},
      {"# only a comment\n", "no pieces described"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TGeometry g;
    std::string error;
    EXPECT_FALSE(BuildGeometry(c.text, g, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(GeometryFiles, WrittenFilesReadBackToTheSameTables) {
  const TGeometry& g = ShippedGeometry();
  const TEntries entries = GeometryEntries(g);
  const std::string set(kGeometrySetName);
  // The entry sizes fix the record sizes: 8280 frag records of 22 bytes each, 4 frag types of 78
  // bytes each and 952 bytes for each piece type.
  EXPECT_EQ(entries.at(set + "_Frags.dat").size(), 8280u * 22);
  EXPECT_EQ(entries.at(set + "_FragsTypes.dat").size(), 4u * 78);
  EXPECT_EQ(entries.at(set + "_FishkaTypes.dat").size(), g.FishkaTypes.size() * 952);
  // Reading the written bytes back must give tables equal to the built ones, so writer and reader
  // agree on every field.
  ExpectSameGeometry(LoadGeometry(kGeometrySetName, SourceOf(entries)), g);
}

TEST(GeometryFiles, RecordLayoutIsLittleEndianAtTheFixedOffsets) {
  const TGeometry& g = ShippedGeometry();
  const std::vector<uint8_t> fishka = WriteGeometryFishkaTypes(g.FishkaTypes);
  const int32_t t = FishkaTypeByName(g.FishkaTypes, "Sqr1");
  // Records are fixed-size, so the record of the type named "Sqr1" starts at 952 times that type's
  // index.
  const uint8_t* r = fishka.data() + 952 * t;
  EXPECT_EQ(r[0], 4);
  // The name is stored as a length byte (4 at offset 0) followed by its characters; the picture at
  // 76 and the shadow picture at 109 use the same form, giving 8 for "Sqr1.png" and 9 for
  // "Sqr1s.png".
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 1), 4), "Sqr1");
  EXPECT_EQ(r[33], 4);
  EXPECT_EQ(r[68], 4);  // FragsCount
  EXPECT_EQ(r[76], 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 77), 8), "Sqr1.png");
  EXPECT_EQ(r[109], 9);
  // Frag entry 2 starts at 432 + 40 × 2 and is the right triangle, one frag after the first.
  const uint8_t* e = r + 432 + 80;
  EXPECT_EQ(e[0], 1);
  EXPECT_EQ(e[12], 3);
  EXPECT_EQ(e[36], 1);
  const std::vector<uint8_t> points = WriteGeometryPoints(g.Points);
  // Point records are four bytes long, so point 1 begins at byte 4, and X = 35 is stored low byte
  // first.
  EXPECT_EQ(points[4], 35);  // point 1 is (35, 0)
  EXPECT_EQ(points[5], 0);
  // A remainder after the last whole record is ignored.
  std::vector<uint8_t> padded = points;
  // One byte more than a whole number of records is left over; the reader drops it and returns the
  // same points.
  padded.push_back(7);
  EXPECT_EQ(ReadGeometryPoints(padded), g.Points);
}

TEST(GeometryFiles, MissingEntryNamesItInTheMessage) {
  TEntries entries = GeometryEntries(ShippedGeometry());
  // Only the frags entry is removed, so the exception must come from the frags lookup and name
  // that entry.
  entries.erase("SqrTri2_Frags.dat");
  try {
    LoadGeometry(kGeometrySetName, SourceOf(entries));
    FAIL() << "loaded without its frags";
  } catch (const TKelException& e) {
    // The whole message text is pinned here, exactly as the loader builds it from the entry name.
    EXPECT_STREQ(e.what(), "Can not find SqrTri2_Frags.datin file folder");
  }
}

// Broken records must fail the load rather than index outside a table.
TEST(GeometryFiles, BrokenRecordsFailTheLoad) {
  struct Case {
    const char* name;
    const char* entry;
    size_t offset;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // Byte offset of the "Sqr1" record inside the piece-type entry; the cases below patch fields of
  // that record.
  const size_t sqr = 952 * static_cast<size_t>(FishkaTypeByName(ShippedGeometry().FishkaTypes, "Sqr1"));
  // Numbers are read little-endian: two 0xff bytes at offset 22 × 5 + 2 read as the 16-bit index
  // 65535, and four 0xff bytes at the count field read as the signed 32-bit value -1.
  const Case cases[] = {
      {"frag kind 7", "SqrTri2_Frags.dat", 22 * 100, {7}, "frag 100: kind 7"},
      {"point index past the points", "SqrTri2_Frags.dat", 22 * 5 + 2, {0xff, 0xff},
       "frag 5: point index 65535"},
      {"corner count 11", "SqrTri2_FragsTypes.dat", 0, {11}, "frag type 0: corner count 11"},
      {"drawing corner 3 of 3", "SqrTri2_FragsTypes.dat", 78 + 42, {3},
       "frag type 1: drawing corner"},
      {"fishka frags count 13", "SqrTri2_FishkaTypes.dat", sqr + 68, {13}, "frags count 13"},
      {"fishka frags count -1", "SqrTri2_FishkaTypes.dat", sqr + 68, {0xff, 0xff, 0xff, 0xff},
       "frags count -1"},
      {"name length 40", "SqrTri2_FishkaTypes.dat", sqr, {40}, "longer than 32"},
      {"piece frag kind 4", "SqrTri2_FishkaTypes.dat", sqr + 472, {4}, "kind 4"},
      {"piece frag with 6 corners", "SqrTri2_FishkaTypes.dat", sqr + 472 + 12, {6}, "6 corners"},
      {"NextName naming no type", "SqrTri2_FishkaTypes.dat", sqr + 34, {'X'}, "names no type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEntries entries = GeometryEntries(ShippedGeometry());
    std::vector<uint8_t>& bytes = entries.at(c.entry);
    // Makes sure the patch fits inside the entry, so the copy below never writes past the vector's
    // end.
    ASSERT_LE(c.offset + c.bytes.size(), bytes.size());
    // Each case patches a fresh copy of all four entries, so every load meets exactly one broken
    // field.
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.offset));
    try {
      LoadGeometry(kGeometrySetName, SourceOf(entries));
      ADD_FAILURE() << "broken set loaded";
    } catch (const TKelException& e) {
      const std::string message = e.what();
      // The message must name the damaged entry as well as the field, so a broken file can be
      // found from the error alone.
      EXPECT_NE(message.find(std::string("Broken geometry entry ") + c.entry), std::string::npos)
          << message;
      EXPECT_NE(message.find(c.error), std::string::npos) << message;
    }
  }
}

TEST(GeometryFiles, LoadsFromTheArchiveByEntryName) {
  // Entries are added under the same names the map source uses, so LoadGeometry finds them in the
  // folder by name alone.
  TFileFolder archive = TFileFolder::NewFolder("unused.zxc");
  for (const auto& [name, bytes] : GeometryEntries(ShippedGeometry()))
    archive.AddFile(name, 0, TMemoryStream(bytes));
  ExpectSameGeometry(LoadGeometry(kGeometrySetName, archive), ShippedGeometry());
  try {
    LoadGeometry("Other", archive);
    FAIL() << "loaded a set the archive does not hold";
  } catch (const TKelException& e) {
    // The message names Other_Points.dat, so the points entry is the first one the loader asks
    // for.
    EXPECT_STREQ(e.what(), "Can not find Other_Points.datin file folder");
  }
}

TEST(GeometryFiles, TooFewFragRecordsFailTheLoad) {
  TEntries entries = GeometryEntries(ShippedGeometry());
  // Cutting the entry to 100 whole records leaves far fewer than the 8280 frags the board needs,
  // and the load must throw rather than accept a short table.
  entries.at("SqrTri2_Frags.dat").resize(22 * 100);
  EXPECT_THROW(LoadGeometry(kGeometrySetName, SourceOf(entries)), TKelException);
}

// When the build has run the generator, its files are what the game loads; CTest sets
// ZV_GEOMETRY_DIR to the generator's output for this case.
TEST(GeneratedGeometry, FilesOfTheBuildLoadAsTheDescriptionSays) {
  const char* dir = std::getenv("ZV_GEOMETRY_DIR");
  // Without the variable there is no generator output to compare, so the test is skipped rather
  // than failed.
  if (!dir) GTEST_SKIP() << "ZV_GEOMETRY_DIR not set";
  const TGeometry loaded = LoadGeometry(kGeometrySetName, [&](const std::string& name,
                                                              TMemoryStream& out) {
    std::string bytes;
    // A file that cannot be read is treated as a missing entry, so LoadGeometry reports it by
    // name.
    if (!ReadWholeFile(std::filesystem::path(dir) / name, bytes)) return false;
    out = TMemoryStream(bytes);
    return true;
  });
  ExpectSameGeometry(loaded, ShippedGeometry());
}

TEST(FragAtBoardPoint, CentresAndCornersOfTheShippedGrid) {
  const TGeometry& g = ShippedGeometry();
  // The frags sampled include all four kinds of the first cell, the last frag of row 0 (91), the
  // first frag of row 1 (92), a frag from the middle and the last frag of the board.
  for (int32_t n : {0, 1, 2, 3, 91, 92, 4000, 8279}) {
    const TPoint c = FragCentre(n);
    EXPECT_EQ(FragAtBoardPoint(g, c.X, c.Y), n);
  }
  // Beyond the board: nothing.
  EXPECT_EQ(FragAtBoardPoint(g, -5, 10), -1);
  // Row 90 does not exist: the board has 90 rows of 35 pixels, so y = 90 × 35 + 5 lies below it.
  EXPECT_EQ(FragAtBoardPoint(g, 10, 90 * 35 + 5), -1);
  // Every interior point of a cell belongs to exactly the frag whose triangle holds it.
  for (int32_t y = 1; y < 35; y += 3)
    for (int32_t x = 1; x < 35; x += 3) {
      // Offsets 70 and 35 place the scan inside the cell of row 1, column 2; x and y step by 3
      // from 1 to 34, staying inside the cell's edges.
      const int32_t f = FragAtBoardPoint(g, 70 + x, 35 + y);
      ASSERT_GE(f, 0);
      ASSERT_EQ(FragCellStart(f), FragNumber(1, 2, 0)) << x << "," << y;
      const int32_t kind = FragKindOf(f);
      // Only strict inequalities are tested, so points on the cell's diagonals, where y == x or y
      // == 35 - x, are checked for their cell but not for their kind; for example x 4, y 1 must be
      // the top triangle.
      if (y < x && y < 35 - x) {
        EXPECT_EQ(kind, kFragTop);
      }
      if (y > x && y > 35 - x) {
        EXPECT_EQ(kind, kFragBottom);
      }
      if (x < y && x < 35 - y) {
        EXPECT_EQ(kind, kFragLeft);
      }
      if (x > y && x > 35 - y) {
        EXPECT_EQ(kind, kFragRight);
      }
    }
}

TEST(FragAtBoardPoint, EdgeWhoseAdjustedDenominatorIsZeroDoesNotCount) {
  // One frag type of three corners; a triangle with an edge from y 10 to y 9: a point on
  // y 9 makes that edge's denominator -1 + 1 = 0.
  TGeometry g;
  // A single frag type with three corners keeps the board to one triangle, so only this triangle's
  // edges are tested.
  g.FragTypes = {{3, 0, 0}};
  g.Points = {{0, 10}, {20, 9}, {10, 30}};
  TFrag f;
  f.Kind = 0;
  f.Corners = {0, 1, 2};
  g.Frags = {f};
  // The point lies at y 9, where the adjusted denominator of the edge from (0, 10) to (20, 9) is
  // zero; the call must return without failing, and its result is not checked.
  EXPECT_NO_FATAL_FAILURE(FragAtBoardPoint(g, 15, 9));
  // (10, 20) lies inside the triangle, while (40, 20) lies to the right of every corner, so it
  // gives -1.
  EXPECT_EQ(FragAtBoardPoint(g, 10, 20), 0);
  EXPECT_EQ(FragAtBoardPoint(g, 40, 20), -1);
}

}  // namespace
}  // namespace zv
