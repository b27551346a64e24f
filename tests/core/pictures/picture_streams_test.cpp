// Picture stream transforms: split of a transparent PNG into JPEG colour plus grey alpha and
// the join back (alpha exact, colour close), the quality byte, the checks on the alpha
// picture, and corrupt, truncated or oversized input giving false without a crash.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/memory_stream.h"
#include "core/pictures/jpeg_codec.h"
#include "core/pictures/picture_streams.h"
#include "core/pictures/png_codec.h"
#include "core/pictures/raw_picture.h"

namespace zv {
namespace {

// Smooth colours (so JPEG stays close) and an alpha plane with every kind of value.
TRawPicture Gradient(uint32_t w, uint32_t h, uint32_t channels) {
  TRawPicture p;
  p.Width = w;
  p.Height = h;
  p.Channels = channels;
  p.Pixels.resize(p.Stride() * h);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* px = p.Row(y) + x * channels;
      // Each colour channel stays inside a byte without wrapping. Red runs from 40 to below 190
      // and green from 60 to below 180. Blue falls from 200 but stays above 120, because x + y
      // never reaches w + h. For w = 37 and x = 36, red is 40 + 5400 / 37 = 185.
      const uint8_t r = static_cast<uint8_t>(40 + x * 150 / w);
      const uint8_t g = static_cast<uint8_t>(60 + y * 120 / h);
      const uint8_t b = static_cast<uint8_t>(200 - (x + y) * 80 / (w + h));
      // Alpha is 0 wherever x * 7 + y * 13 is a multiple of 5, and otherwise the low byte of x *
      // 31 + y * 17. So fully transparent pixels and scattered partial values both occur. At (0,
      // 0) alpha is 0; at (1, 0), 7 % 5 is 2 and alpha is 31.
      const uint8_t a = static_cast<uint8_t>((x * 7 + y * 13) % 5 == 0 ? 0 : (x * 31 + y * 17) & 0xFF);
      // One or two channels mean grey, with alpha in the second channel, and use the green ramp as
      // the grey value. Three or four channels mean RGB, with alpha in the fourth.
      if (channels <= 2) {
        px[0] = g;
        if (channels == 2) px[1] = a;
      } else {
        px[0] = r, px[1] = g, px[2] = b;
        if (channels == 4) px[3] = a;
      }
    }
  }
  return p;
}

TMemoryStream PngOf(const TRawPicture& picture) {
  std::vector<uint8_t> bytes;
  // This is EXPECT rather than ASSERT, so a failed encode marks the test failed but still returns
  // a stream, possibly empty.
  EXPECT_TRUE(EncodePng(picture, bytes));
  return TMemoryStream(bytes);
}

TRawPicture DecodedPng(const TMemoryStream& s, TPngFormat* format = nullptr) {
  TRawPicture p;
  std::string why;
  // The decoder's reason is streamed into the failure message. The optional format receives the
  // colour type and bit depth for the tests that check them.
  EXPECT_TRUE(DecodePng(s.Bytes(), p, &why, format)) << why;
  return p;
}

// Writes a PNG with libpng's simplified interface, for formats our encoder does not make.
TMemoryStream PngWithSimplifiedApi(uint32_t w, uint32_t h, uint32_t format, const void* pixels,
                                   const void* colormap = nullptr, uint32_t colormapEntries = 0) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = format;
  image.colormap_entries = colormapEntries;
  png_alloc_size_t size = 0;
  // The first call passes no buffer and only measures. A row stride of 0 lets libpng derive the
  // stride from the width and format.
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels, 0, colormap));
  std::vector<uint8_t> bytes(size);
  // The second call writes into the measured buffer and stores the length actually written in
  // size, which the resize then trims to.
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colormap));
  bytes.resize(size);
  return TMemoryStream(bytes);
}

void PutBigEndian(std::vector<uint8_t>& v, uint32_t x) {
  // Writes the most significant byte first, as PNG stores numbers: 0x01020304 becomes 01 02 03 04.
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

void PutChunk(std::vector<uint8_t>& v, const char* type, const std::vector<uint8_t>& data) {
  PutBigEndian(v, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  v.insert(v.end(), body.begin(), body.end());
  // A PNG chunk is the data length, then type and data, then a CRC over type and data only. That
  // is why the length excludes the type while the CRC covers body.
  PutBigEndian(v, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A well-formed PNG header that claims a size, followed by a tiny IDAT and IEND.
TMemoryStream PngClaiming(uint32_t w, uint32_t h) {
  // The signature, chunk layout and CRCs are valid, so these files differ from a real PNG only in
  // the claimed size and in how little pixel data follows.
  std::vector<uint8_t> v = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBigEndian(ihdr, w);
  PutBigEndian(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  PutChunk(v, "IHDR", ihdr);
  PutChunk(v, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  PutChunk(v, "IEND", {});
  return TMemoryStream(v);
}

int MaxColourDifference(const TRawPicture& a, const TRawPicture& b) {
  int worst = 0;
  // Compares only the first three channels and walks a's dimensions. Pictures with and without
  // alpha can therefore be compared if both have at least three channels and the same size.
  for (uint32_t y = 0; y < a.Height; ++y)
    for (uint32_t x = 0; x < a.Width; ++x)
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(a.Row(y)[x * a.Channels + c] - b.Row(y)[x * b.Channels + c]));
  return worst;
}

std::vector<uint8_t> AlphaPlane(const TRawPicture& p) {
  std::vector<uint8_t> a;
  // Starts at the last channel and steps one pixel at a time. For a one-channel picture this
  // returns every byte, so a decoded grey picture's Pixels can be compared with it directly.
  for (size_t i = p.Channels - 1; i < p.Pixels.size(); i += p.Channels) a.push_back(p.Pixels[i]);
  return a;
}

TEST(PictureStreams, SplitThenJoinRestoresAlphaExactlyAndColoursClosely) {
  // The odd width and height leave partial JPEG blocks at the right and bottom edges.
  const TRawPicture source = Gradient(37, 23, 4);  // odd sizes on purpose
  const TMemoryStream png = PngOf(source);
  TMemoryStream jpeg, alpha, joined;
  std::string why;
  ASSERT_TRUE(SplitPng(png, kDefaultJpegQualityByte, jpeg, alpha, &why)) << why;
  ASSERT_GE(jpeg.Size(), 2u);
  // The first two bytes must be the JPEG start-of-image marker.
  EXPECT_EQ(jpeg.Buffer()[0], 0xFF);
  EXPECT_EQ(jpeg.Buffer()[1], 0xD8);
  // Both outputs must be rewound so a caller can read them straight away.
  EXPECT_EQ(jpeg.Position(), 0u);
  EXPECT_EQ(alpha.Position(), 0u);

  TPngFormat format;
  const TRawPicture grey = DecodedPng(alpha, &format);
  EXPECT_EQ(format.ColorType, PNG_COLOR_TYPE_GRAY);
  EXPECT_EQ(format.BitDepth, 8);
  EXPECT_EQ(grey.Width, 37u);
  EXPECT_EQ(grey.Height, 23u);
  // The grey picture must hold the source's alpha byte for byte, untouched by the JPEG loss.
  EXPECT_EQ(grey.Pixels, AlphaPlane(source));

  ASSERT_TRUE(JoinJpegAlpha(jpeg, alpha, joined, &why)) << why;
  EXPECT_EQ(joined.Position(), 0u);
  const TRawPicture back = DecodedPng(joined);
  ASSERT_EQ(back.Channels, 4u);
  ASSERT_EQ(back.Width, source.Width);
  ASSERT_EQ(back.Height, source.Height);
  EXPECT_EQ(AlphaPlane(back), AlphaPlane(source));
  // Colour goes through lossy JPEG, so only a bound of 16 per channel is required; alpha must
  // match exactly.
  EXPECT_LE(MaxColourDifference(back, source), 16);
}

TEST(PictureStreams, JoinPngAlphaKeepsColoursExactly) {
  const TRawPicture colour = Gradient(20, 11, 3);
  const TRawPicture withAlpha = Gradient(20, 11, 4);
  TMemoryStream alpha, joined;
  ASSERT_TRUE(PngAlphaToGrey(PngOf(withAlpha), alpha));
  ASSERT_TRUE(JoinPngAlpha(PngOf(colour), alpha, joined));
  const TRawPicture back = DecodedPng(joined);
  ASSERT_EQ(back.Channels, 4u);
  // With a PNG colour source nothing is lossy, so the colours must match exactly.
  EXPECT_EQ(MaxColourDifference(back, colour), 0);
  EXPECT_EQ(AlphaPlane(back), AlphaPlane(withAlpha));
}

TEST(PictureStreams, LargerAlphaPictureGivesTheFirstWidthValuesOfEachRow) {
  const TRawPicture colour = Gradient(5, 3, 3);
  TRawPicture alpha;
  alpha.Width = 9;
  alpha.Height = 4;
  alpha.Channels = 1;
  // The alpha values are i * 7 for i from 0 to 35, all distinct and within a byte, so each one
  // reveals where it came from in the 9 by 4 picture.
  for (uint32_t i = 0; i < 36; ++i) alpha.Pixels.push_back(static_cast<uint8_t>(i * 7));
  TMemoryStream joined;
  ASSERT_TRUE(JoinPngAlpha(PngOf(colour), PngOf(alpha), joined));
  const TRawPicture back = DecodedPng(joined);
  // The result keeps the colour size, and each row takes the first 5 values of the matching 9-wide
  // alpha row. At y = 2, x = 4 the value is (2 * 9 + 4) * 7 = 154. The fourth alpha row goes
  // unused.
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 5; ++x) EXPECT_EQ(back.Row(y)[x * 4 + 3], (y * 9 + x) * 7);
}

TEST(PictureStreams, AlphaToGreyOfOtherSourceKinds) {
  // Without alpha every pixel counts as opaque.
  TMemoryStream grey;
  // A 6 by 4 RGB source has no alpha, so the grey picture is 24 bytes of 255.
  ASSERT_TRUE(PngAlphaToGrey(PngOf(Gradient(6, 4, 3)), grey));
  EXPECT_EQ(DecodedPng(grey).Pixels, std::vector<uint8_t>(24, 255));
  // Grey with alpha.
  const TRawPicture ga = Gradient(6, 4, 2);
  ASSERT_TRUE(PngAlphaToGrey(PngOf(ga), grey));
  EXPECT_EQ(DecodedPng(grey).Pixels, AlphaPlane(ga));
  // A palette with a transparency chunk.
  const uint8_t colormap[] = {255, 0, 0, 0, 0, 0, 255, 128, 0, 255, 0, 255};
  const uint8_t indexes[] = {0, 1, 2, 2, 1, 0};
  const TMemoryStream palette =
      PngWithSimplifiedApi(3, 2, PNG_FORMAT_RGBA_COLORMAP, indexes, colormap, 3);
  ASSERT_TRUE(PngAlphaToGrey(palette, grey));
  EXPECT_EQ(DecodedPng(grey).Pixels, (std::vector<uint8_t>{0, 128, 255, 255, 128, 0}));
}

TEST(PictureStreams, QualityByte255MeansNinety) {
  const TMemoryStream png = PngOf(Gradient(32, 32, 3));
  TMemoryStream q255, q90, q10;
  // The 255 and 90 outputs must be byte-identical, and quality 10 must come out smaller.
  ASSERT_TRUE(PngToJpeg(png, 255, q255));
  ASSERT_TRUE(PngToJpeg(png, 90, q90));
  ASSERT_TRUE(PngToJpeg(png, 10, q10));
  EXPECT_EQ(q255.Buffer(), q90.Buffer());
  EXPECT_LT(q10.Size(), q90.Size());
  TMemoryStream q0;
  EXPECT_TRUE(PngToJpeg(png, 0, q0));  // the lowest quality, not a failure
}

TEST(PictureStreams, JpegToPngKeepsSizeAndColour) {
  const TRawPicture source = Gradient(17, 9, 3);
  TMemoryStream jpeg, png;
  ASSERT_TRUE(PngToJpeg(PngOf(source), 95, jpeg));
  ASSERT_TRUE(JpegToPng(jpeg, png));
  TPngFormat format;
  const TRawPicture back = DecodedPng(png, &format);
  // Decoding to PNG gives RGB without an added alpha channel, at the same size.
  EXPECT_EQ(format.ColorType, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(back.Width, 17u);
  EXPECT_EQ(back.Height, 9u);
  EXPECT_LE(MaxColourDifference(back, source), 16);
}

TEST(PictureStreams, InputsReadFromTheStartAndLeftAlone) {
  TMemoryStream png = PngOf(Gradient(8, 8, 4));
  const std::vector<uint8_t> before = png.Buffer();
  // The input's position is moved to its end. The transform must still read from the start and
  // must leave that position where it was.
  png.SetPosition(png.Size());
  // The outputs start with stale content, and jpeg also has a nonzero position. A successful split
  // must replace both and rewind them.
  TMemoryStream jpeg(std::string_view("stale output")), alpha(std::string_view("stale"));
  jpeg.SetPosition(3);
  ASSERT_TRUE(SplitPng(png, 255, jpeg, alpha));
  EXPECT_EQ(png.Buffer(), before);
  EXPECT_EQ(png.Position(), png.Size());
  EXPECT_EQ(jpeg.Position(), 0u);
  EXPECT_EQ(jpeg.Buffer()[0], 0xFF);
  // The join must likewise ignore positions left at the end and in the middle of its inputs.
  jpeg.SetPosition(jpeg.Size());
  alpha.SetPosition(1);
  TMemoryStream joined;
  EXPECT_TRUE(JoinJpegAlpha(jpeg, alpha, joined));
}

TEST(PictureStreams, BrokenInputGivesFalseAndEmptyOutput) {
  const TMemoryStream png = PngOf(Gradient(24, 16, 4));
  TMemoryStream jpeg, alpha;
  ASSERT_TRUE(SplitPng(png, 255, jpeg, alpha));

  // cut keeps the first n bytes. flip XORs one byte with 0x5A, so the length stays the same.
  auto cut = [](const TMemoryStream& s, size_t n) {
    return TMemoryStream(std::vector<uint8_t>(s.Buffer().begin(), s.Buffer().begin() + n));
  };
  auto flip = [](const TMemoryStream& s, size_t at) {
    std::vector<uint8_t> v = s.Buffer();
    v[at] ^= 0x5A;
    return TMemoryStream(v);
  };
  // Offset 18 lies in the IHDR data, after the 8-byte signature and the chunk's 4-byte length and
  // 4-byte type.
  const std::vector<std::pair<std::string, TMemoryStream>> brokenPngs = {
      {"empty", TMemoryStream()},
      {"text", TMemoryStream(std::string_view("<xml>not a picture</xml>"))},
      {"signature only", cut(png, 8)},
      {"half", cut(png, png.Size() / 2)},
      {"all but one byte", cut(png, png.Size() - 13)},  // inside the last IDAT/IEND
      {"damaged header", flip(png, 18)},
      {"damaged pixels", flip(png, png.Size() - 20)},
      {"a JPEG", jpeg},
      {"huge claim", PngClaiming(100000, 100000)},
      {"big claim in a tiny file", PngClaiming(16000, 16000)},
      {"zero width", PngClaiming(0, 10)},
  };
  const std::vector<std::pair<std::string, TMemoryStream>> brokenJpegs = {
      {"empty", TMemoryStream()},
      {"text", TMemoryStream(std::string_view("not a jpeg at all"))},
      {"marker only", cut(jpeg, 2)},
      {"half", cut(jpeg, jpeg.Size() / 2)},
      {"no end", cut(jpeg, jpeg.Size() - 40)},
      {"a PNG", png},
  };

  for (const auto& [name, bad] : brokenPngs) {
    // out starts with content, so the checks below show that a failure empties it rather than
    // leaving old bytes.
    TMemoryStream out(std::string_view("previous"));
    TMemoryStream out2;
    std::string why;
    EXPECT_FALSE(PngToJpeg(bad, 255, out, &why)) << name;
    EXPECT_EQ(out.Size(), 0u) << name;
    EXPECT_FALSE(why.empty()) << name;
    EXPECT_FALSE(PngAlphaToGrey(bad, out)) << name;
    // A failed split must leave both outputs empty.
    EXPECT_FALSE(SplitPng(bad, 255, out, out2)) << name;
    EXPECT_EQ(out2.Size(), 0u) << name;
    EXPECT_FALSE(JoinPngAlpha(bad, alpha, out)) << name;
    EXPECT_FALSE(JoinPngAlpha(png, bad, out)) << name;
    EXPECT_FALSE(JoinJpegAlpha(jpeg, bad, out)) << name;
    // out is reused by every call above, so this check covers the last failure, the JPEG join.
    EXPECT_EQ(out.Size(), 0u) << name;
  }
  for (const auto& [name, bad] : brokenJpegs) {
    TMemoryStream out(std::string_view("previous"));
    std::string why;
    EXPECT_FALSE(JpegToPng(bad, out, &why)) << name;
    EXPECT_EQ(out.Size(), 0u) << name;
    EXPECT_FALSE(why.empty()) << name;
    EXPECT_FALSE(JoinJpegAlpha(bad, alpha, out)) << name;
  }
}

TEST(PictureStreams, JpegClaimingAHugeSizeIsRefused) {
  TMemoryStream jpeg;
  ASSERT_TRUE(PngToJpeg(PngOf(Gradient(16, 16, 3)), 255, jpeg));
  std::vector<uint8_t> v = jpeg.Buffer();
  bool patched = false;
  // Finds the first baseline start-of-frame marker. The bound keeps the four patched bytes inside
  // the buffer.
  for (size_t i = 0; i + 8 < v.size(); ++i) {
    if (v[i] == 0xFF && v[i + 1] == 0xC0) {  // start of frame: length, precision, height, width
      // After the marker come a two-byte length and one precision byte. The height therefore sits
      // at i + 5 and i + 6 and the width at i + 7 and i + 8, both big-endian.
      v[i + 5] = 0xEA, v[i + 6] = 0x60;
      v[i + 7] = 0xEA, v[i + 8] = 0x60;  // 60000 x 60000
      patched = true;
      break;
    }
  }
  ASSERT_TRUE(patched);
  TMemoryStream out;
  std::string why;
  EXPECT_FALSE(JpegToPng(TMemoryStream(v), out, &why));
  // The refusal must name the claimed size in its reason.
  EXPECT_NE(why.find("60000"), std::string::npos) << why;
}

TEST(PictureStreams, JoinRefusesAnUnsuitableAlphaPicture) {
  const TMemoryStream colour = PngOf(Gradient(10, 6, 3));
  const uint16_t grey16[10 * 6] = {};
  struct Case {
    std::string name;
    TMemoryStream alpha;
  } cases[] = {
      {"narrower", PngOf(Gradient(9, 6, 1))},
      {"shorter", PngOf(Gradient(10, 5, 1))},
      {"colour", PngOf(Gradient(10, 6, 3))},
      {"colour with alpha", PngOf(Gradient(10, 6, 4))},
      {"grey with alpha", PngOf(Gradient(10, 6, 2))},
      {"16-bit grey", PngWithSimplifiedApi(10, 6, PNG_FORMAT_LINEAR_Y, grey16)},
  };
  // Each alpha picture differs from an acceptable one in a single respect, and each must fail with
  // a reason and leave the output empty.
  for (const Case& c : cases) {
    TMemoryStream out;
    std::string why;
    EXPECT_FALSE(JoinPngAlpha(colour, c.alpha, out, &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
    EXPECT_EQ(out.Size(), 0u) << c.name;
  }
  TMemoryStream out;
  // An 8-bit, one-channel grey picture of exactly the colour size is accepted. This shows the
  // failures above come from their single difference, not from the colour source.
  EXPECT_TRUE(JoinPngAlpha(colour, PngOf(Gradient(10, 6, 1)), out));
}

}  // namespace
}  // namespace zv
