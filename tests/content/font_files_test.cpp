// The baked fonts read as bitmap font descriptions: one element with Name, Height, Picture
// and Metrics; Metrics a list of six strict integers per character, blank first, every
// glyph rectangle inside the font picture, and the characters the game's texts need.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "content_files.h"
#include "core/files/memory_stream.h"
#include "core/xml/xml.h"

namespace zv::content_test {
namespace {

// The six numbers of one Metrics entry, in the order code:x:y:before:width:after.
struct Desc {
  long code, x, y, before, width, after;
};

// Strict reading of the Metrics text as the font loader reads it: a trailing comma or a
// field that is no integer fails.
bool ParseMetrics(const std::string& text, std::vector<Desc>& out, std::string& why) {
  // The appended comma makes the last piece end like the others. consumed counts each piece and
  // its comma, so the loop ends once text.size() + 1 characters are used. "32:0:0:0:4:1" gives one
  // piece and consumed = 13. With a trailing comma, the empty last piece fails with 0 fields, as
  // does an empty text.
  std::stringstream pieces(text + ",");
  std::string piece;
  size_t consumed = 0;
  while (consumed < text.size() + 1 && std::getline(pieces, piece, ',')) {
    consumed += piece.size() + 1;
    std::vector<long> f;
    std::stringstream fields(piece);
    std::string field;
    while (std::getline(fields, field, ':')) {
      // Only digits and '-' are accepted, so " 5" or "+5" fails here.
      if (field.empty() || field.find_first_not_of("-0123456789") != std::string::npos) {
        why = "bad field \"" + field + "\" in \"" + piece + "\"";
        return false;
      }
      f.push_back(std::stol(field));
    }
    if (f.size() != 6) {
      why = "\"" + piece + "\" has " + std::to_string(f.size()) + " fields";
      return false;
    }
    out.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
  }
  if (!text.empty() && text.back() == ',') {
    why = "trailing comma";
    return false;
  }
  return true;
}

struct FontCase {
  const char* file;
  const char* name;
  std::vector<int> required;
};

class FontFile : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontFile, ReadsAsABitmapFont) {
  const FontCase& fc = GetParam();
  TKelParser doc;
  const std::string bytes = ReadContent(fc.file);
  TMemoryStream stream;
  stream.Write(bytes.data(), bytes.size());
  stream.SetPosition(0);
  ASSERT_NO_THROW(doc.LoadFromStream(stream));
  ASSERT_FALSE(doc.Tags.empty()) << fc.file << " has no element";
  const TKelXMLTag& font = *doc.Tags.front();

  std::map<std::string, std::string> attrs;
  // If an attribute name repeats, the later value replaces the earlier one in the map.
  for (const auto& a : font.Attributes) attrs[a->Name] = a->Value;
  // The loader fails on an attribute that names no property of a font.
  for (const auto& [name, value] : attrs)
    EXPECT_TRUE(name == "Name" || name == "Height" || name == "Picture" || name == "Metrics") << name;
  EXPECT_EQ(attrs["Name"], fc.name);
  // stoi throws when Height is missing or not a number.
  const int height = std::stoi(attrs["Height"]);
  EXPECT_GT(height, 8);
  EXPECT_EQ(attrs["Picture"], std::string(fc.name) + ".png");

  std::vector<Desc> descs;
  std::string why;
  ASSERT_TRUE(ParseMetrics(attrs["Metrics"], descs, why)) << why;
  ASSERT_FALSE(descs.empty());
  EXPECT_EQ(descs.front().code, 32) << "the first description is drawn for missing characters";

  TRawPicture sheet;
  ASSERT_TRUE(LoadPicture(attrs["Picture"], sheet));
  // With 1 or 3 channels, AlphaAt would give 255 everywhere and the glyph checks would mean
  // nothing.
  ASSERT_TRUE(sheet.Channels == 4 || sheet.Channels == 2) << "glyph alpha is taken from the picture";

  std::map<long, Desc> byCode;
  for (const Desc& d : descs) {
    EXPECT_TRUE(d.code >= 1 && d.code <= 65535) << d.code;
    EXPECT_TRUE(byCode.emplace(d.code, d).second) << "code " << d.code << " described twice";
    EXPECT_GE(d.x, 0);
    EXPECT_GE(d.y, 0);
    EXPECT_GE(d.width, 0);
    // A glyph covers width columns from x and the full font height from y, and that rectangle must
    // fit inside the sheet.
    EXPECT_LE(d.x + d.width, static_cast<long>(sheet.Width)) << "code " << d.code;
    EXPECT_LE(d.y + height, static_cast<long>(sheet.Height)) << "code " << d.code;
    // The advance before + width + after must be positive. An entry with width 0 still passes when
    // before or after is positive.
    EXPECT_GT(d.before + d.width + d.after, 0) << "code " << d.code << " does not advance";
  }
  for (int code : fc.required) {
    auto it = byCode.find(code);
    ASSERT_NE(it, byCode.end()) << fc.file << " lacks character " << code;
    // the glyph is not empty: some pixel of its rectangle is opaque
    const Desc& d = it->second;
    int strongest = 0;
    // Takes the strongest alpha over the glyph's rectangle. Above 200 counts as drawn.
    for (long y = d.y; y < d.y + height; ++y)
      for (long x = d.x; x < d.x + d.width; ++x)
        strongest = std::max(strongest, AlphaAt(sheet, static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
    EXPECT_GT(strongest, 200) << fc.file << ": glyph " << code << " is blank";
  }
  // The blank draws nothing.
  const Desc& blank = descs.front();
  // Every pixel of the blank glyph's rectangle must have alpha 0, and the test stops at the first
  // one that does not.
  for (long y = blank.y; y < blank.y + height; ++y)
    for (long x = blank.x; x < blank.x + blank.width; ++x)
      ASSERT_EQ(AlphaAt(sheet, static_cast<uint32_t>(x), static_cast<uint32_t>(y)), 0);
}

// Character codes as numbers, which are compared with the code field of the Metrics entries.
const std::vector<int> kTextChars = {'A', 'z', '0', '9', ':', '+', ',', 0xC9 /* É */, 0xF1 /* ñ */, 0x416 /* Ж */,
                                     0x44F /* я */, 0x401 /* Ё */, 0x151 /* ő */};

// The name generator turns each case into a test name such as
// Fonts/FontFile.ReadsAsABitmapFont/KelUnicode.
INSTANTIATE_TEST_SUITE_P(Fonts, FontFile,
                         ::testing::Values(FontCase{"KelUnicode.xml", "KelUnicode", kTextChars},
                                           FontCase{"Artistik.xml", "Artistik", kTextChars},
                                           FontCase{"ArtistikDigits.xml", "ArtistikDigits",
                                                    {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', '+', ','}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FontFiles, DigitsShareOneAdvanceSoCountersDoNotJitter) {
  TKelParser doc;
  const std::string bytes = ReadContent("ArtistikDigits.xml");
  TMemoryStream stream;
  stream.Write(bytes.data(), bytes.size());
  stream.SetPosition(0);
  doc.LoadFromStream(stream);
  ASSERT_FALSE(doc.Tags.empty());
  std::vector<Desc> descs;
  std::string why;
  ASSERT_TRUE(ParseMetrics(doc.Tags.front()->FindAttribute("Metrics")->Value, descs, why)) << why;
  std::set<long> advances;
  // The advance of each digit from '0' to '9' goes into a set. One element means all ten digits
  // advance the same width.
  for (const Desc& d : descs)
    if (d.code >= '0' && d.code <= '9') advances.insert(d.before + d.width + d.after);
  EXPECT_EQ(advances.size(), 1u);
}

}  // namespace
}  // namespace zv::content_test
