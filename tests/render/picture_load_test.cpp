// Loading PNG and JPEG pictures into surfaces: the alpha plane policy per source, the pixel
// conversion, and what broken, truncated or oversized pictures do (no surface, a log line).
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/kel_log.h"
#include "render_test_util.h"

namespace zv {
namespace {

using test::MakePng;
using test::Px;

// Each call makes a fresh directory named after the test and the process id under the system
// temporary directory, first removing anything left there by an earlier run so old files cannot
// change the result; the tests remove it again at their end.
std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("zv_render_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Scans only the log's recent lines, so callers clear them first and a match can only come from
// the case under test.
bool LogMentions(const std::string& text) {
  for (const std::string& line : KelLog().RecentLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// 2 x 1 RGBA: (10, 20, 30, alpha 0) and (200, 100, 50, alpha 128).
std::vector<uint8_t> RgbaPng() { return MakePng(2, 1, PNG_FORMAT_RGBA, {10, 20, 30, 0, 200, 100, 50, 128}); }
// The same two colours as RgbaPng but with no alpha channel, so any alpha plane a load produces
// comes from the loader's policy and not from the picture.
std::vector<uint8_t> RgbPng() { return MakePng(2, 1, PNG_FORMAT_RGB, {10, 20, 30, 200, 100, 50}); }

TEST(PictureLoad, PngPixelsInBothDepths) {
  for (int bits : {16, 32}) {
    TSurfEngine e = test::MakeEngine(bits);
    ASSERT_TRUE(e.LoadPNGFromStream(test::Stream(RgbaPng()), "p", "p.png", true));
    const TSurface& s = *e.FindSurface("p");
    EXPECT_EQ(s.Width, 2);
    EXPECT_EQ(s.Height, 1);
    EXPECT_EQ(s.FileName, "p.png");
    if (bits == 32) {
      // In 32 bits the bytes come out blue, green, red, then 0: the source alpha (0 and 128) goes
      // only to the separate plane, never into the fourth byte.
      EXPECT_EQ(Px(s, 0, 0, 4), test::Bgrx(30, 20, 10, 0));
      EXPECT_EQ(Px(s, 1, 0, 4), test::Bgrx(50, 100, 200, 0));
    } else {
      // In 16 bits the low bits are dropped: 200 >> 3 = 25, 100 >> 2 = 25, 50 >> 3 = 6.
      EXPECT_EQ(Px(s, 0, 0, 2), test::Rgb565(10 >> 3, 20 >> 2, 30 >> 3));
      EXPECT_EQ(Px(s, 1, 0, 2), test::Rgb565(200 >> 3, 100 >> 2, 50 >> 3));
    }
    // One alpha byte per pixel, so the pitch equals the width of 2.
    ASSERT_EQ(s.AlphaPitch, 2);
    EXPECT_EQ(s.Alpha, (std::vector<uint8_t>{0, 128}));
  }
}

TEST(PictureLoad, AlphaPlanePolicyPerSource) {
  struct Case {
    const char* what;
    std::vector<uint8_t> png;
    bool archivePolicy;
    // A pitch of -1 goes with an empty Alpha vector and means no alpha plane.
    int alphaPitch;
    std::vector<uint8_t> alpha;
  } cases[] = {
      {"RGBA, archive", RgbaPng(), true, 2, {0, 128}},
      {"RGBA, file", RgbaPng(), false, 2, {0, 128}},
      {"RGB, archive: plane of 255", RgbPng(), true, 2, {255, 255}},
      {"RGB, file: no plane", RgbPng(), false, -1, {}},
      {"grey + alpha", MakePng(2, 1, PNG_FORMAT_GA, {90, 7, 91, 250}), false, 2, {7, 250}},
      {"grey, archive", MakePng(2, 1, PNG_FORMAT_GRAY, {90, 91}), true, 2, {255, 255}},
  };
  // The last argument of LoadPNGFromStream picks the policy: a picture with its own alpha keeps it
  // either way, while one without gets an opaque plane of 255 only under the archive policy.
  for (const Case& c : cases) {
    TSurfEngine e = test::MakeEngine(32);
    ASSERT_TRUE(e.LoadPNGFromStream(test::Stream(c.png), "p", "p.png", c.archivePolicy)) << c.what;
    const TSurface& s = *e.FindSurface("p");
    EXPECT_EQ(s.AlphaPitch, c.alphaPitch) << c.what;
    EXPECT_EQ(s.Alpha, c.alpha) << c.what;
  }
}

TEST(PictureLoad, GreyPictureBecomesThreeEqualChannels) {
  TSurfEngine e = test::MakeEngine(32);
  ASSERT_TRUE(e.LoadPNGFromStream(test::Stream(MakePng(1, 1, PNG_FORMAT_GRAY, {77})), "g", "g.png", false));
  EXPECT_EQ(Px(*e.FindSurface("g"), 0, 0, 4), test::Bgrx(77, 77, 77));
}

TEST(PictureLoad, FromArchiveAndFromFile) {
  const auto dir = TempDir("load");
  TFileFolder folder = TFileFolder::NewFolder(dir / "game.zxc");
  folder.AddFile("Pic.png", 2, test::Stream(RgbPng()));
  folder.AddFile("Back.jpg", 2, test::Stream(test::MakeJpeg(16, 8, 200, 40, 90)));
  TSurfEngine e = test::MakeEngine(32);

  EXPECT_FALSE(e.LoadPNGFromFolder(folder, "x", "", "missing.png"));
  // The entry "pic.PNG" is found although it was stored as "Pic.png", and the surface's FileName
  // is this entry name, not the third argument.
  ASSERT_TRUE(e.LoadPNGFromFolder(folder, "pic", "ignored", "pic.PNG"));  // entry names ignore case
  EXPECT_EQ(e.FindSurface("pic")->FileName, "pic.PNG");
  // An RGB picture loaded from an archive still gets a plane, as the archive policy gives.
  EXPECT_EQ(e.FindSurface("pic")->AlphaPitch, 2);

  ASSERT_TRUE(e.LoadJPEGFromFolder(folder, "back", "Back.jpg"));
  const TSurface& back = *e.FindSurface("back");
  EXPECT_EQ(back.AlphaPitch, -1);  // JPEG surfaces never have an alpha plane
  EXPECT_EQ(back.Width, 16);
  EXPECT_EQ(back.Height, 8);
  // JPEG is lossy, so the channels are compared with a tolerance of 4.
  const TPixelColor c = e.GetPixel(back, 7, 3);
  EXPECT_NEAR(c.Red, 200, 4);
  EXPECT_NEAR(c.Green, 40, 4);
  EXPECT_NEAR(c.Blue, 90, 4);
  EXPECT_EQ(back.Pixels[3], 0);  // the fourth byte is 0 after loading

  ASSERT_TRUE(SaveFileAtomically(dir / "file.png", std::span<const uint8_t>(RgbPng())));
  const std::string path = (dir / "file.png").string();
  ASSERT_TRUE(e.LoadPNGFromFile("f", path));
  // Loading from a file follows the file policy: this RGB picture gets no plane, and FileName is
  // the full path.
  EXPECT_EQ(e.FindSurface("f")->AlphaPitch, -1);
  EXPECT_EQ(e.FindSurface("f")->FileName, path);
  EXPECT_FALSE(e.LoadPNGFromFile("nf", (dir / "absent.png").string()));
  EXPECT_FALSE(e.LoadJPEGFromFile("nj", (dir / "absent.jpg").string()));

  const auto jpeg = test::MakeJpeg(4, 4, 1, 2, 3);
  TMemoryStream js(jpeg);
  js.SetPosition(3);  // read from position 0 whatever the stream's position
  ASSERT_TRUE(e.LoadJPEGFromStream(js, "js", "js.jpg"));
  EXPECT_EQ(e.FindSurface("js")->FileName, "js.jpg");
  std::filesystem::remove_all(dir);
}

// A PNG whose IHDR claims the given size, with a valid CRC and nothing after it.
std::vector<uint8_t> PngHeaderOnly(uint32_t w, uint32_t h) {
  // The 8-byte signature, then the chunk length 13 and the type IHDR; width and height follow
  // big-endian.
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h}) {
    b.push_back(static_cast<uint8_t>(v >> 24));
    b.push_back(static_cast<uint8_t>(v >> 16));
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
  }
  // Bit depth 8, colour type 6 (RGBA) and zero compression, filter and interlace methods, in the
  // order the PNG standard lays them out.
  b.insert(b.end(), {8, 6, 0, 0, 0});
  // The CRC covers the type and the data: 4 + 13 = 17 bytes from offset 12, just past the
  // signature and the length field.
  const uLong crc = crc32(0, b.data() + 12, 17);
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(crc >> s));
  return b;
}

// A JPEG whose frame header claims the given size.
std::vector<uint8_t> JpegWithSize(uint16_t w, uint16_t h) {
  // Finds the first baseline or progressive frame marker; after its two marker bytes come a
  // two-byte length and one precision byte, so height sits at i + 5 and i + 6 and width at i + 7
  // and i + 8, both big-endian.
  std::vector<uint8_t> j = test::MakeJpeg(8, 8, 9, 9, 9);
  // Stopping at i + 8 < size keeps every write inside the buffer.
  for (size_t i = 0; i + 8 < j.size(); ++i)
    if (j[i] == 0xFF && (j[i + 1] == 0xC0 || j[i + 1] == 0xC2)) {
      j[i + 5] = static_cast<uint8_t>(h >> 8);
      j[i + 6] = static_cast<uint8_t>(h);
      j[i + 7] = static_cast<uint8_t>(w >> 8);
      j[i + 8] = static_cast<uint8_t>(w);
      break;
    }
  return j;
}

TEST(PictureLoad, BrokenPicturesGiveNoSurfaceAndALogLine) {
  const std::vector<uint8_t> png = RgbaPng();
  const std::vector<uint8_t> jpeg = test::MakeJpeg(32, 32, 10, 200, 30);
  // A damaged byte in the picture data (the chunk's CRC no longer matches).
  std::vector<uint8_t> flipped = png;
  // The search starts after the signature; i + 6 is the third data byte after the IDAT type, so
  // the chunk's CRC no longer matches.
  for (size_t i = 8; i + 8 < flipped.size(); ++i)
    if (std::memcmp(&flipped[i], "IDAT", 4) == 0) {
      flipped[i + 6] ^= 0x55;
      break;
    }
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool png;
  } cases[] = {
      {"empty", {}, true},
      {"not a picture", {'h', 'e', 'l', 'l', 'o'}, true},
      {"PNG cut in half", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), true},
      {"PNG signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8), true},
      {"PNG with a damaged data byte", flipped, true},
      {"PNG claiming 60000 x 60000", PngHeaderOnly(60000, 60000), true},
      {"PNG claiming 8000 x 8000 with no data", PngHeaderOnly(8000, 8000), true},
      {"PNG claiming 0 x 5", PngHeaderOnly(0, 5), true},
      {"JPEG cut short", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() - 40)), false},
      {"JPEG header only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20), false},
      {"JPEG claiming 60000 x 60000", JpegWithSize(60000, 60000), false},
      {"JPEG claiming 8000 x 8000", JpegWithSize(8000, 8000), false},
      {"PNG given to the JPEG loader", png, false},
  };
  for (const Case& c : cases) {
    TSurfEngine e = test::MakeEngine(32);
    KelLog().ClearRecent();
    // Every case uses the name bad.pic, which the log line must name whatever the kind of failure.
    const bool ok = c.png ? e.LoadPNGFromStream(test::Stream(c.bytes), "bad", "bad.pic", true)
                          : e.LoadJPEGFromStream(test::Stream(c.bytes), "bad", "bad.pic");
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(e.IndexOfSurface("bad"), -1) << c.what;
    EXPECT_TRUE(LogMentions("Cannot load picture bad.pic")) << c.what;
  }
}

TEST(PictureLoad, JpegWithStrayBytesBetweenSegmentsStillLoads) {
  std::vector<uint8_t> j = test::MakeJpeg(8, 8, 100, 150, 200);
  // The second marker starts at offset 2, right after the start marker; its big-endian length at
  // offsets 4 and 5 counts the length bytes but not the marker, so a length of 16 ends the segment
  // at 4 + 16 = 20.
  ASSERT_EQ(j[2], 0xFF);
  const size_t app0End = 4 + (static_cast<size_t>(j[4]) << 8 | j[5]);
  // Three bytes that start no marker, which the decoder must skip to reach the next segment.
  j.insert(j.begin() + static_cast<long>(app0End), {0x00, 0x11, 0x22});
  TSurfEngine e = test::MakeEngine(32);
  ASSERT_TRUE(e.LoadJPEGFromStream(test::Stream(j), "j", "j.jpg"));
  EXPECT_NEAR(e.GetPixel(*e.FindSurface("j"), 4, 4).Blue, 200, 4);
}

TEST(PictureLoad, BrokenArchiveEntryIsLoggedNotThrown) {
  const auto dir = TempDir("broken");
  TFileFolder folder = TFileFolder::NewFolder(dir / "game.zxc");
  // Three bytes that are no PNG at all, stored as a valid archive entry.
  folder.AddFile("x.png", 2, test::Stream({1, 2, 3}));
  TSurfEngine e = test::MakeEngine(32);
  KelLog().ClearRecent();
  // The failure comes back as false with a log line; no exception leaves the call.
  EXPECT_FALSE(e.LoadPNGFromFolder(folder, "x", "", "x.png"));
  EXPECT_TRUE(LogMentions("Cannot load picture x.png"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zv
