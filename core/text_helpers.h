// Text helpers shared by the file readers and the game: words of a blank-separated text,
// attribute values of a tag-shaped line, text between marks, lenient number parsing with
// "." as the decimal separator whatever the locale, Boolean text, UTF-8 <-> UTF-16 and
// ASCII case folding. None of them fails: malformed input gives 0, "%&" or an empty text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// What GetWord returns when the text has fewer than n words.
inline constexpr std::string_view kNoWord = "%&";

// The n-th word (from 1) of the text; words are separated by runs of blanks and TABs.
// kNoWord when there are fewer than n words; empty for n <= 0.
std::string GetWord(std::string_view text, int n);
// The number of words before GetWord first returns kNoWord (so a word "%&" ends the count).
int WordCount(std::string_view text);

// The text after the first occurrence of name + "=\"" up to the next double quote; empty
// when the name is not found or no closing quote follows. The first occurrence counts, also
// when it ends a longer attribute name.
std::string AttributeValue(std::string_view line, std::string_view name);

// The text between the end of the first occurrence of startMark and the first occurrence
// of endMark; empty when either is missing (an empty mark counts as missing) or the end
// mark comes first.
std::string TextBetween(std::string_view text, std::string_view startMark,
                        std::string_view endMark);

// Lenient integer: leading blanks, an optional sign, then "$", "x", "X", "0x" or "0X" for
// hexadecimal digits, otherwise decimal digits; reading stops at a non-digit or before the
// value would overflow. When the text ends right after the digits the signed value is the
// result, otherwise the digits read so far without the sign ("-12a" gives 12). "" gives 0.
int32_t ParseInt(std::string_view text);

// The text as a decimal number with "." as separator (leading blanks and an exponent
// allowed); 0 when it is empty, not such a number as a whole, or out of the double range.
double ParseFloatOrZero(std::string_view text);

// "true" or "false".
std::string BoolToText(bool value);

// UTF-8 to UTF-16. Every byte that does not start a valid, shortest-form sequence of a
// code point (surrogates excluded) becomes U+FFFD, and decoding goes on with the next byte.
std::u16string Utf8ToWide(std::string_view text);
// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view text);

// ASCII-only case folding: letters A-Z become a-z, every other byte stays.
std::string LowerAscii(std::string_view text);
// Equal ignoring ASCII case (archive entry names, published property names).
bool SameTextAscii(std::string_view a, std::string_view b);

}  // namespace zv
