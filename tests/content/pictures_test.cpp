// The generated pictures: every name of "surfaces.dat" was written and decodes, the
// pictures the game places at fixed screen positions have the sizes of those places, and
// every piece picture matches its fishka type's geometry.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "content_files.h"
#include "game/geometry/geometry_files.h"

namespace zv::content_test {
namespace {

// Reads the list of generated picture names. A trailing CR is stripped, so a list saved with CRLF
// endings gives the same names, and blank lines are skipped.
std::vector<std::string> SurfaceList() {
  std::vector<std::string> names;
  std::stringstream in(ReadContent("surfaces.dat"));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

// Every name must be unique and at most 32 characters long, the width of an archive entry's name
// field. It must end in ".png" or ".jpg" and must decode.
TEST(SurfacesList, EveryNameWasGeneratedAndDecodes) {
  const auto names = SurfaceList();
  ASSERT_FALSE(names.empty());
  std::set<std::string> seen;
  for (const auto& name : names) {
    EXPECT_TRUE(seen.insert(name).second) << name << " listed twice";
    EXPECT_LE(name.size(), 32u) << name << " is too long for an archive entry";
    // A name of four or fewer characters gets an empty extension and so fails the check below.
    const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
    EXPECT_TRUE(ext == ".png" || ext == ".jpg") << name;
    TRawPicture p;
    EXPECT_TRUE(LoadPicture(name, p)) << name;
  }
  // What start-up and play draw by fixed names must be loaded by the list.
  for (const char* needed : {"cursor.png", "GamePlayBack.jpg", "lenta.png", "OreolSqr1.png", "OreolTri4.png",
                             "DropSectionOn.png", "ElementAir.png", "ProgressBar.png"})
    EXPECT_TRUE(seen.count(needed)) << needed;
}

// A picture name and the exact pixel size the game's layout needs for it.
struct SizeCase {
  const char* name;
  uint32_t width, height;
};

class PictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSize, FitsItsPlaceOnScreen) {
  TRawPicture p;
  ASSERT_TRUE(LoadPicture(GetParam().name, p));
  EXPECT_EQ(p.Width, GetParam().width) << GetParam().name;
  EXPECT_EQ(p.Height, GetParam().height) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    FixedPlaces, PictureSize,
    ::testing::Values(SizeCase{"loadingscreen.jpg", 800, 600}, SizeCase{"TitleBack.jpg", 800, 600},
                      SizeCase{"GamePlayBack.jpg", 800, 600}, SizeCase{"EditorBack.jpg", 800, 600},
                      SizeCase{"LevelBack1.jpg", 713, 505},  // the board area
                      SizeCase{"DropSectionOn.png", 84, 125}, SizeCase{"DropSectionOff.png", 84, 125},
                      SizeCase{"ElementFire.png", 84, 94}, SizeCase{"ElementWater.png", 84, 109},
                      SizeCase{"ElementAir.png", 84, 90}, SizeCase{"SqrFrag1.png", 35, 35},
                      SizeCase{"SqrFrag4.png", 35, 35}, SizeCase{"FragMask1a.png", 35, 35},
                      SizeCase{"FragMask4a.png", 35, 35}, SizeCase{"LocSqr1.png", 35, 35},
                      SizeCase{"LocTri3.png", 35, 35}, SizeCase{"OreolSqr1.png", 67, 67},
                      SizeCase{"OreolTri2.png", 67, 67}, SizeCase{"FragRegion1%1.png", 35, 35},
                      SizeCase{"FragRegion11%4.png", 35, 35}, SizeCase{"FragRegionDone%2.png", 35, 35},
                      SizeCase{"StackerUnderLine.png", 713, 8}, SizeCase{"EndOfLevelLine.png", 715, 4}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in parameter names. Every other
      // character therefore becomes '_', so "FragRegion1%1.png" is reported as
      // "FragRegion1_1_png".
      std::string n = info.param.name;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(Ribbon, CoversTheStripAtEveryScrollOffset) {
  // The ribbon is read as (x, 0)-(x + 792, 11) for x = 0..63.
  TRawPicture p;
  ASSERT_TRUE(LoadPicture("lenta.png", p));
  // The rectangle's corners are inclusive. At the last offset x = 63 the right edge is column 63 +
  // 792 = 855, which needs a width of 856. Rows 0 to 11 need a height of 12.
  EXPECT_GE(p.Width, 63u + 792u + 1u);
  EXPECT_GE(p.Height, 12u);
}

TEST(Frags, EachFragPictureCoversItsOwnTriangleOnly) {
  // Frag centres of kinds 0..3 (top, right, bottom, left) relative to the cell corner.
  const uint32_t cx[4] = {17, 26, 17, 9}, cy[4] = {9, 17, 26, 17};
  // Kind k maps to file suffix k + 1. Masks add an "a", so kind 0 gives "SqrFrag1.png",
  // "FragMask1a.png" and "FragRegion6%1.png".
  for (const std::string base : {"SqrFrag", "FragMask", "FragRegion6%"})
    for (int kind = 0; kind < 4; ++kind) {
      const std::string name = base + std::to_string(kind + 1) + (base == "FragMask" ? "a.png" : ".png");
      TRawPicture p;
      ASSERT_TRUE(LoadPicture(name, p));
      for (int other = 0; other < 4; ++other) {
        // Each picture is sampled at all four centres. It must be clearly opaque at its own centre
        // and fully transparent at the other three.
        const int a = AlphaAt(p, cx[other], cy[other]);
        if (other == kind) {
          EXPECT_GT(a, 100) << name << " is empty at its own centre";
        } else {
          EXPECT_EQ(a, 0) << name << " reaches into the frag of kind " << other;
        }
      }
    }
}

// Whether (x, y) lies inside the polygon (even-odd rule).
bool Inside(const TFishkaFrag& f, double x, double y) {
  bool in = false;
  // j trails i by one corner, starting at the last corner. This visits every edge (j, i) once,
  // including the closing edge from the last corner back to the first.
  for (int i = 0, j = f.CornerCount - 1; i < f.CornerCount; j = i++) {
    const double xi = f.Corners[i].X, yi = f.Corners[i].Y, xj = f.Corners[j].X, yj = f.Corners[j].Y;
    // The first test holds only for edges that cross the horizontal line through y. It also
    // guarantees yj != yi, so the division cannot be by zero. Each crossing to the right of x
    // flips the result.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// Every piece type read from the geometry file must have three pictures that load. The main
// picture's size must equal the largest frag corner coordinates.
TEST(Pieces, EveryFishkaTypeHasPicturesThatMatchItsFrags) {
  const std::string bytes = ReadContent("SqrTri2_FishkaTypes.dat");
  TFishkaTypes types;
  std::string error;
  // The geometry reader takes bytes, so the string's buffer is viewed as uint8_t without copying.
  std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ASSERT_TRUE(ReadGeometryFishkaTypes(view, types, error)) << error;
  ASSERT_FALSE(types.empty());
  for (const TFishkaType& t : types) {
    SCOPED_TRACE(t.Name);
    int w = 0, h = 0;
    for (const auto& f : t.Frags)
      for (int k = 0; k < f.CornerCount; ++k) {
        w = std::max(w, f.Corners[k].X);
        h = std::max(h, f.Corners[k].Y);
      }
    TRawPicture pic, shadow, small;
    ASSERT_TRUE(LoadPicture(t.Picture, pic));
    // The shadow's name replaces the last four characters (the extension) with "s.png", so "X.png"
    // gives "Xs.png".
    ASSERT_TRUE(LoadPicture(t.Picture.substr(0, t.Picture.size() - 4) + "s.png", shadow));
    // The small picture's name is the main picture's name prefixed with "Small".
    ASSERT_TRUE(LoadPicture("Small" + t.Picture, small));
    EXPECT_EQ(pic.Width, static_cast<uint32_t>(w));
    EXPECT_EQ(pic.Height, static_cast<uint32_t>(h));
    EXPECT_EQ(shadow.Width, pic.Width);
    EXPECT_EQ(shadow.Height, pic.Height);
    // Opaque well inside every frag, transparent well away from all of them.
    for (uint32_t y = 0; y < pic.Height; ++y)
      for (uint32_t x = 0; x < pic.Width; ++x) {
        // A pixel is sampled at its centre (x + 0.5, y + 0.5) and at eight neighbours 2 pixels
        // away. It is "deep" when all nine samples lie in one frag and "near" when any sample lies
        // in any frag. Pixels within about 2 pixels of an edge are left unchecked, which allows
        // soft edges.
        bool deep = false, near = false;
        for (const auto& f : t.Frags) {
          const double px = x + 0.5, py = y + 0.5;
          bool all = true, any = false;
          for (double dx : {-2.0, 0.0, 2.0})
            for (double dy : {-2.0, 0.0, 2.0}) {
              const bool in = Inside(f, px + dx, py + dy);
              all = all && in;
              any = any || in;
            }
          deep = deep || all;
          near = near || any;
        }
        if (deep) {
          // ASSERT stops at the first bad pixel instead of reporting thousands of them.
          ASSERT_EQ(AlphaAt(pic, x, y), 255) << "hole at " << x << "," << y;
        }
        if (!near) {
          ASSERT_EQ(AlphaAt(pic, x, y), 0) << "paint outside the frags at " << x << "," << y;
        }
      }
  }
}

}  // namespace
}  // namespace zv::content_test
