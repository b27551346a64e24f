// The block scrambler (exact block transform, short tail, involution, key handling), the
// plain-text test and the high-score line rotation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/memory_stream.h"
#include "core/files/scrambler.h"
#include "core/text_helpers.h"

namespace zv {
namespace {

// Feeds the bytes through ScrambleStream from a fresh source into an empty destination and returns
// the destination's buffer, so every call is independent of earlier ones.
std::vector<uint8_t> Scrambled(const std::vector<uint8_t>& bytes, std::string_view key) {
  TMemoryStream source(bytes);
  TMemoryStream destination;
  ScrambleStream(source, destination, key);
  return destination.Buffer();
}

// Deterministic test bytes whose values wrap through the uint8_t cast; for example, index 7 gives
// 7 * 37 + 11 = 270, which is stored as 14.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 37 + 11);
  return v;
}

// Worked case c = 0x5A: bit 0 is clear, so byte 0 is 0x00 ^ 0x5A = 0x5A; bit 1 is set, so byte 1
// is 0xFF ^ 0x5A = 0xA5. The '>' key is included alongside the bit-pattern keys.
TEST(ScrambleStream, ZeroBlockWithUniformKeyGivesKeyBitsSpreadOverBytes) {
  // Zero bytes XOR c are all c; transposed, byte i is 255 when bit i of c is set, else 0;
  // XORed with c again.
  for (int c : {0x00, 0x01, 0x5A, 0x80, 0xA5, 0xFF, int{'>'}}) {
    const std::string key(8, static_cast<char>(c));
    const auto out = Scrambled(std::vector<uint8_t>(8, 0), key);
    ASSERT_EQ(out.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      const uint8_t expected = static_cast<uint8_t>((((c >> i) & 1) ? 0xFF : 0x00) ^ c);
      EXPECT_EQ(out[i], expected) << "key byte " << c << " index " << i;
    }
  }
}

// A zero key leaves only the transposition, in which bit j of byte i becomes bit i of byte j. So
// 0xFF in byte 0 puts one bit into every byte, and bit 7 of byte 7 stays where it is on the
// diagonal.
TEST(ScrambleStream, FullBlockIsBitTransposedWithZeroKey) {
  const std::string zeroKey(8, '\0');
  struct Case {
    std::vector<uint8_t> in, out;
  } cases[] = {
      {{0x02, 0, 0, 0, 0, 0, 0, 0}, {0, 0x01, 0, 0, 0, 0, 0, 0}},  // bit 1 of byte 0 -> bit 0 of byte 1
      {{0, 0x01, 0, 0, 0, 0, 0, 0}, {0x02, 0, 0, 0, 0, 0, 0, 0}},
      {{0xFF, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}},
      {{0, 0, 0, 0, 0, 0, 0, 0x80}, {0, 0, 0, 0, 0, 0, 0, 0x80}},
  };
  for (const Case& c : cases) EXPECT_EQ(Scrambled(c.in, zeroKey), c.out);
}

// Five bytes make no full 8-byte block, so byte i is just XORed with key[i]; for example, 'h'
// (0x68) ^ 'm' (0x6D) gives 0x05.
TEST(ScrambleStream, ShortTailIsOnlyXoredWithTheKey) {
  const std::string key = "mkpqa71>";
  const std::vector<uint8_t> five = {'h', 'e', 'l', 'l', 'o'};
  const auto out = Scrambled(five, key);
  ASSERT_EQ(out.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(out[i], five[i] ^ static_cast<uint8_t>(key[i]));

  // After two full blocks the 3-byte tail uses key bytes 0..2 again.
  const auto data = Pattern(19);
  // Nineteen bytes are two full blocks of 8 followed by a tail of 3.
  const auto longer = Scrambled(data, key);
  ASSERT_EQ(longer.size(), 19u);
  // The tail counts its key position from its own start: byte 16 pairs with key[0], and here that
  // coincides with 16 mod 8.
  for (size_t i = 16; i < 19; ++i)
    EXPECT_EQ(longer[i], data[i] ^ static_cast<uint8_t>(key[i - 16]));
}

// Each block step is XOR with the key, transpose, then XOR with the same key. Applying it twice
// makes the inner key XORs cancel and the two transposes undo each other, and a tail is plain XOR.
// The keys cover empty, one byte, a repeating length, more than eight bytes, and NUL and high-bit
// bytes.
TEST(ScrambleStream, ScramblingTwiceRestoresEveryLength) {
  for (std::string key : {std::string("mkpqa71>"), std::string(""), std::string("k"),
                          std::string("abc"), std::string("a key longer than eight"),
                          std::string("\xff\x00\x80", 3)}) {
    // Lengths 0 to 41 cover empty input, every tail size from 1 to 7, and up to five full blocks.
    for (size_t n = 0; n <= 41; ++n) {
      const auto data = Pattern(n);
      EXPECT_EQ(Scrambled(Scrambled(data, key), key), data) << "length " << n;
    }
  }
}

// Keys shorter than eight bytes repeat to fill eight, longer keys are cut after eight, and an
// empty key means eight copies of kDefaultScrambleKey. Byte order counts, which is why "ab" and
// "ba" differ.
TEST(ScrambleStream, KeyRepeatsIsCutAtEightAndEmptyMeansDefault) {
  const auto data = Pattern(24);
  EXPECT_EQ(Scrambled(data, "ab"), Scrambled(data, "abababab"));
  EXPECT_EQ(Scrambled(data, "abc"), Scrambled(data, "abcabcab"));
  EXPECT_EQ(Scrambled(data, "mkpqa71>"), Scrambled(data, "mkpqa71>whatever"));
  EXPECT_EQ(Scrambled(data, ""), Scrambled(data, std::string(8, kDefaultScrambleKey)));
  EXPECT_NE(Scrambled(data, "ab"), Scrambled(data, "ba"));
}

// The source's position 13 does not matter, because all 20 bytes are read from the start.
// Afterwards the source is emptied and the destination's old content and position 5 are gone: it
// holds exactly the 20 scrambled bytes at position 0.
TEST(ScrambleStream, ReadsSourceFromStartEmptiesItAndRewindsDestination) {
  TMemoryStream source(Pattern(20));
  source.SetPosition(13);
  TMemoryStream destination(std::string_view("old content that must go away, all of it"));
  destination.SetPosition(5);
  ScrambleStream(source, destination, "key");
  EXPECT_EQ(source.Size(), 0u);
  EXPECT_EQ(source.Position(), 0u);
  EXPECT_EQ(destination.Size(), 20u);
  EXPECT_EQ(destination.Position(), 0u);
  EXPECT_EQ(destination.Buffer(), Scrambled(Pattern(20), "key"));
}

// Using one stream for both ends must still work: 21 bytes (two blocks and a 5-byte tail) come out
// equal to a separately scrambled copy, rewound to 0.
TEST(ScrambleStream, SameStreamAsSourceAndDestination) {
  TMemoryStream s(Pattern(21));
  ScrambleStream(s, s, "mkpqa71>");
  EXPECT_EQ(s.Buffer(), Scrambled(Pattern(21), "mkpqa71>"));
  EXPECT_EQ(s.Position(), 0u);
}

// The sample uses CRLF line ends because IsPlainText rejects a bare LF. The scrambled form must
// fail the test so that a reader knows to unscramble it.
TEST(ScrambleStream, PlayersFileRoundTripThroughThePlainTextTest) {
  // The reader's rule: plain text is parsed as it is, otherwise unscrambled and tested again.
  const std::string xml =
      "<?xml version=\"1.0\"?>\r\n<Players>\r\n  <Player Name=\"Anna\" Gold=\"120\"/>\r\n"
      "</Players>\r\n";
  TMemoryStream plain(xml);
  ASSERT_TRUE(IsPlainText(plain));
  TMemoryStream stored;
  ScrambleStream(plain, stored, kPlayersKey);
  EXPECT_FALSE(IsPlainText(stored));
  TMemoryStream back;
  ScrambleStream(stored, back, kPlayersKey);
  EXPECT_TRUE(IsPlainText(back));
  EXPECT_EQ(back.AsString(), xml);
}

// The cases imply these rules: empty text is plain, CR and tab are allowed, LF counts only right
// after a CR, NUL, bell and escape reject the text, and bytes 0x80 and above are accepted.
TEST(IsPlainText, Table) {
  struct Case {
    std::string text;
    bool plain;
  } cases[] = {
      {"", true},
      {"plain words", true},
      {"line one\r\nline two\r\n", true},
      {"line one\nline two\n", false},  // Unix line ends
      {"\n", false},
      {"a\rb", true},
      {"\ttabbed", true},
      {"\r\n\n", false},  // the second LF follows an LF
      {"\xC3\xA9 \x80\xFF", true},
      {std::string("nul\0byte", 8), false},
      {"bell\x07", false},
      {"esc\x1B", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainText(TMemoryStream(c.text)), c.plain) << c.text;
}

// Codes below 32 are fixed points. Codes 32 to 255 form a ring of 224 values rotated by
// kHighScoreShift, so a shifted code wraps from 255 back to 32 instead of leaving the range.
TEST(HighScoreRotation, RotatesPrintableRangeAndKeepsControlCharacters) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::string shifted = ShiftText(all);
  ASSERT_EQ(shifted.size(), 256u);
  for (int c = 0; c < 256; ++c) {
    const int s = static_cast<uint8_t>(shifted[c]);
    if (c < 32)
      EXPECT_EQ(s, c);
    else
      EXPECT_EQ(s, 32 + (c - 32 + kHighScoreShift) % 224) << c;
  }
  // Both compositions are checked, so UnshiftText is a two-sided inverse over all 256 codes.
  EXPECT_EQ(UnshiftText(shifted), all);
  EXPECT_EQ(ShiftText(UnshiftText(all)), all);
}

// Control codes are unchanged and no printable character rotates into them, so an encoded line
// gains no CR or LF and can still be stored one line per record.
TEST(HighScoreRotation, EncodedLineHidesTheTextAndDecodesToItsAttributes) {
  const std::string line = "<HighClassic name=\"Anna\" score=\"15230\" />";
  const std::string stored = ShiftText(line);
  EXPECT_EQ(stored.find("score"), std::string::npos);
  EXPECT_EQ(stored.find('\n'), std::string::npos);
  EXPECT_EQ(stored.find('\r'), std::string::npos);
  const std::string decoded = UnshiftText(stored);
  EXPECT_EQ(AttributeValue(decoded, "name"), "Anna");
  EXPECT_EQ(AttributeValue(decoded, "score"), "15230");
}

}  // namespace
}  // namespace zv
