// Text helpers: words, attribute values, text between marks, lenient numbers, Booleans,
// UTF-8 <-> UTF-16 with invalid input, ASCII case folding.
#include <gtest/gtest.h>

#include <string>

#include "core/text_helpers.h"

namespace zv {
namespace {

TEST(GetWord, Table) {
  struct Case {
    std::string text;
    int n;
    std::string word;
  } cases[] = {
      {"alpha  beta", 1, "alpha"},
      {"alpha  beta", 2, "beta"},
      {"alpha  beta", 3, "%&"},
      {"alpha  beta", 0, ""},
      {"alpha  beta", -1, ""},
      {"  \t lead\ttab  ", 1, "lead"},
      {"  \t lead\ttab  ", 2, "tab"},
      {"  \t lead\ttab  ", 3, "%&"},
      {"", 1, "%&"},
      {"   ", 1, "%&"},
      {"a,b c", 1, "a,b"},
  };
  // Words are numbered from 1 and separated by spaces and tabs only, so a comma stays inside a
  // word. Past the last word the result is %&, and a number of 0 or below gives empty text.
  for (const Case& c : cases) EXPECT_EQ(GetWord(c.text, c.n), c.word) << c.text << " #" << c.n;
}

TEST(WordCount, Table) {
  struct Case {
    std::string text;
    int count;
  } cases[] = {
      {"alpha  beta", 2}, {"", 0}, {" \t ", 0}, {"one", 1}, {"  a\tb c ", 3},
      {"a %& b", 1},  // "%&" is GetWord's "no word" and ends the count
  };
  // Runs of spaces and tabs count as one separator, and leading or trailing ones add nothing: "
  // a\tb c " has 3 words.
  for (const Case& c : cases) EXPECT_EQ(WordCount(c.text), c.count) << c.text;
}

TEST(AttributeValue, Table) {
  const std::string high = "<HighClassic name=\"Anna Lee\" score=\"15230\" />";
  struct Case {
    std::string line, name, value;
  } cases[] = {
      {high, "score", "15230"},
      {high, "name", "Anna Lee"},
      {high, "level", ""},
      {"<X name=\"unclosed />", "name", ""},
      {"<X name=\"\" />", "name", ""},
      {"<X name = \"spaced\" />", "name", ""},  // only name="..." counts
      // The first occurrence counts, also at the end of a longer name.
      {"<X nickname=\"Al\" name=\"Bo\" />", "name", "Al"},
  };
  // The attribute must be written as name="value" with no spaces around the equals sign. The name
  // is matched as plain text, so nickname= matches name= first, and an unclosed quote gives empty
  // text.
  for (const Case& c : cases) EXPECT_EQ(AttributeValue(c.line, c.name), c.value) << c.line;
}

TEST(TextBetween, Table) {
  struct Case {
    std::string text, start, end, between;
  } cases[] = {
      {"[abc]", "[", "]", "abc"},
      {"x<b>bold</b>y", "<b>", "</b>", "bold"},
      {"[]", "[", "]", ""},
      {"no marks", "[", "]", ""},
      {"[open", "[", "]", ""},
      {"close]", "[", "]", ""},
      {"] then [", "[", "]", ""},        // end mark first
      {"a=1;b=2;", "b=", ";", ""},       // the first ";" comes before "b="
      {"ab", "", "b", ""},               // an empty mark counts as missing
  };
  // The end mark is searched from the start of the text, not after the start mark. In "a=1;b=2;"
  // the first ";" lies before "b=", so the result is empty; a missing or empty mark also gives
  // empty text.
  for (const Case& c : cases)
    EXPECT_EQ(TextBetween(c.text, c.start, c.end), c.between) << c.text;
}

TEST(ParseInt, Table) {
  struct Case {
    std::string text;
    int32_t value;
  } cases[] = {
      {"12a", 12},
      {"-12a", 12},  // text after the digits: the digits without the sign
      {"-12", -12},
      {"+12", 12},
      {"$1F", 31},
      {"$1f", 31},
      {"-$1F", -31},
      {"0x1F", 31},
      {"0X10", 16},
      {"x10", 16},
      {"X10", 16},
      {"", 0},
      {"-", 0},
      {"abc", 0},
      {"   42", 42},
      {"12 ", 12},
      {"-12 ", 12},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 214748364},  // stops before the overflow, then text follows
      {"99999999999", 999999999},
      {"$FFFFFFFF", -1},
      {"$7FFFFFFF", 2147483647},
      {"$1G", 1},
      {"0", 0},
      {"0x", 0},
  };
  // ParseInt takes $, 0x, 0X, x or X as hexadecimal and skips leading spaces. A sign is kept only
  // when nothing follows the digits, so "-12a" and "-12 " give 12. Decimal digits stop before
  // overflowing, so "2147483648" keeps nine digits, 214748364. Hexadecimal wraps, so $FFFFFFFF
  // gives -1.
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << "'" << c.text << "'";
}

TEST(ParseFloatOrZero, Table) {
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      {"1.5", 1.5},     {"  2.25", 2.25}, {"-3", -3.0},   {"1e3", 1000.0},
      {"2.5E-1", 0.25}, {"+4.5", 4.5},    {".5", 0.5},    {"0", 0.0},
      {"", 0.0},        {"1,5", 0.0},     {"abc", 0.0},   {"1.5x", 0.0},
      {"1.5 ", 0.0},    {"inf", 0.0},     {"nan", 0.0},   {"1e999", 0.0},
      {"0x10", 0.0},    {"+-1", 0.0},     {"--1", 0.0},   {".", 0.0},
      {"-", 0.0},       {"1e", 0.0},      {"1.2.3", 0.0},
  };
  // ParseFloatOrZero needs all the text after optional leading spaces to be one finite number.
  // Trailing spaces or letters, a comma, hex, inf, nan, overflow or a second sign give 0.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseFloatOrZero(c.text), c.value) << c.text;
}

TEST(BoolToText, LowerCase) {
  EXPECT_EQ(BoolToText(true), "true");
  EXPECT_EQ(BoolToText(false), "false");
}

TEST(Utf8Wide, ValidTextRoundTrips) {
  struct Case {
    std::string utf8;
    std::u16string wide;
  } cases[] = {
      {"", u""},
      {"Player 1", u"Player 1"},
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0", u"\u0418\u0433\u0440\u0430"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // outside the BMP: a surrogate pair
      {"\xEF\xBF\xBF", u"\uFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
    // Each case must convert both ways to exactly its partner. U+FFFF is the highest value held in
    // three UTF-8 bytes and one UTF-16 unit.
    EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.utf8;
  }
}

TEST(Utf8Wide, InvalidInputIsReplacedNeverCrashes) {
  const std::u16string bad = u"\uFFFD";
  struct Case {
    std::string utf8;
    std::u16string wide;
  } cases[] = {
      {"\xC3", bad},                                   // cut short at the end
      {"a\x80z", u"a" + bad + u"z"},                   // stray continuation byte
      {"\xC0\xAF", bad + bad},                         // overlong "/"
      {"\xE0\x80\xAF", bad + bad + bad},               // overlong, three bytes
      {"\xED\xA0\x80", bad + bad + bad},               // an encoded surrogate
      {"\xF4\x90\x80\x80", bad + bad + bad + bad},     // above U+10FFFF
      {"\xFF\xFE", bad + bad},
      {"\xE2\x82", bad + bad},
      {"\xE2\x82x", bad + bad + u"x"},
  };
  // Each byte of a cut, overlong, surrogate or out-of-range sequence gives its own replacement. A
  // valid byte after a cut sequence, as in \xE2\x82x, survives.
  for (const Case& c : cases) EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);

  struct WideCase {
    std::u16string wide;
    std::string utf8;
  } wideCases[] = {
      {u"\xD800", "\xEF\xBF\xBD"},
      {u"\xDC00x", "\xEF\xBF\xBDx"},
      {u"a\xD83D", "a\xEF\xBF\xBD"},  // high surrogate at the end
      {std::u16string{0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  // An unpaired surrogate becomes U+FFFD in UTF-8. A high surrogate followed by a valid pair is
  // replaced alone, and the pair still encodes.
  for (const WideCase& c : wideCases) EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
}

TEST(AsciiCase, LowerAndCompare) {
  EXPECT_EQ(LowerAscii("Game.ZXC \xC3\x89"), "game.zxc \xC3\x89");
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {"Caption", "caption", true}, {"SURFACES.DAT", "surfaces.dat", true},
      {"", "", true},               {"abc", "abd", false},
      {"abc", "abcd", false},       {"\xC3\x89", "\xC3\xA9", false},  // only ASCII folds
      {"[x]", "{X}", false},        {"@", "`", false},
  };
  // Only ASCII letters fold. [ and { and @ and ` differ by the same bit as upper and lower case
  // letters, yet compare unequal, and the non-ASCII É and é stay different.
  for (const Case& c : cases) EXPECT_EQ(SameTextAscii(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace zv
