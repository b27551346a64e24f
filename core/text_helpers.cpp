// Text helpers: word splitting, attribute lookup, lenient numbers, UTF-8/UTF-16, ASCII case.
#include "core/text_helpers.h"

#include <charconv>
#include <cmath>

namespace zv {

namespace {

// Only space and tab separate words here, so a line break is part of a word.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char LowerAsciiChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Above U+FFFF a surrogate pair is built: U+1F600 minus 0x10000 is 0xF600, giving 0xD83D then
// 0xDE00.
void AppendUtf16(std::u16string& out, uint32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Shortest UTF-8 form by range: U+20AC falls in the three-byte case and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

constexpr uint32_t kReplacement = 0xFFFD;

// Decodes the sequence starting at text[i]; returns its length, or 0 when it is not a valid
// shortest-form sequence of a code point.
size_t DecodeUtf8At(std::string_view text, size_t i, uint32_t& cp) {
  // A byte that starts no sequence, such as a lone continuation byte 0x80, returns 0.
  const uint8_t b0 = static_cast<uint8_t>(text[i]);
  size_t len;
  uint32_t minimum;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1Fu, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0Fu, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07u, minimum = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text returns 0.
  if (text.size() - i < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    const uint8_t b = static_cast<uint8_t>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Overlong forms fail the minimum (C0 80 decodes to 0, below 0x80), as do surrogate code points
  // and values past U+10FFFF.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

// Words are counted from 1: for "a  b", n = 2 gives "b", and n = 3 gives kNoWord.
std::string GetWord(std::string_view text, int n) {
  if (n <= 0) return {};
  size_t i = 0;
  for (int word = 1;; ++word) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) return std::string(kNoWord);
    const size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (word == n) return std::string(text.substr(start, i - start));
  }
}

int WordCount(std::string_view text) {
  int count = 0;
  size_t i = 0;
  for (;;) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) return count;
    const size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    // A word equal to kNoWord ends the count, so it is not counted, nor is anything after it.
    if (text.substr(start, i - start) == kNoWord) return count;  // GetWord's "no word" mark
    ++count;
  }
}

// The first occurrence of the key is used; the value ends at the next quote, and a missing closing
// quote gives empty text.
std::string AttributeValue(std::string_view line, std::string_view name) {
  const std::string key = std::string(name) + "=\"";
  const size_t at = line.find(key);
  if (at == std::string_view::npos) return {};
  const size_t start = at + key.size();
  const size_t end = line.find('"', start);
  if (end == std::string_view::npos) return {};
  return std::string(line.substr(start, end - start));
}

std::string TextBetween(std::string_view text, std::string_view startMark,
                        std::string_view endMark) {
  if (startMark.empty() || endMark.empty()) return {};
  const size_t s = text.find(startMark);
  // The end mark is searched from the start of the text, not after the start mark, so an end mark
  // that occurs first gives empty text.
  const size_t e = text.find(endMark);
  if (s == std::string_view::npos || e == std::string_view::npos) return {};
  const size_t from = s + startMark.size();
  if (e < from) return {};
  return std::string(text.substr(from, e - from));
}

// Only spaces are skipped before the number, not tabs. "$", "x" or "0x" selects hexadecimal.
// Reading stops at the first non-digit, so "12ab" gives 12.
int32_t ParseInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (text.size() - i >= 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Hexadecimal fills all 32 bits ("$FFFFFFFF" is -1); decimal stays within the signed range.
  const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
  const uint64_t base = hex ? 16 : 10;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int d = DigitValue(text[i], hex);
    if (d < 0) break;
    const uint64_t next = value * base + static_cast<uint64_t>(d);
    // A digit that would pass the limit ends the number and the digits before it are kept:
    // "99999999999" gives 999999999.
    if (next > limit) break;
    value = next;
  }
  const uint32_t bits = static_cast<uint32_t>(value);
  // "-2147483648" reaches the negative limit, and 0u - 0x80000000 gives INT32_MIN.
  if (i == text.size() && negative) return static_cast<int32_t>(0u - bits);
  return static_cast<int32_t>(bits);
}

// Every failure gives 0, so malformed text reads the same as "0".
double ParseFloatOrZero(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::string_view rest = text.substr(i);
  if (!rest.empty() && rest[0] == '+') {
    rest.remove_prefix(1);
    // from_chars refuses a plus sign, so one leading "+" is dropped here, and a second sign after
    // it is refused.
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) return 0;
  }
  if (rest.empty()) return 0;
  // Only the characters of a plain decimal number: no "inf", "nan" or hexadecimal forms.
  for (char c : rest) {
    const bool ok = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' ||
                    c == '-';
    if (!ok) return 0;
  }
  double value = 0;
  const auto [end, ec] =
      std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != rest.data() + rest.size() || !std::isfinite(value)) return 0;
  return value;
}

// Lowercase, unlike the "True"/"False" that property Booleans use.
std::string BoolToText(bool value) { return value ? "true" : "false"; }

std::u16string Utf8ToWide(std::string_view text) {
  std::u16string out;
  // A code point never needs more UTF-16 units than it has UTF-8 bytes, so this size is enough.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t len = DecodeUtf8At(text, i, cp);
    // An undecodable byte gives U+FFFD and decoding resumes at the next byte.
    if (len == 0) {
      AppendUtf16(out, kReplacement);
      ++i;
    } else {
      AppendUtf16(out, cp);
      i += len;
    }
  }
  return out;
}

std::string WideToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const uint32_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (static_cast<uint32_t>(text[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAsciiChar(c);
  return out;
}

// Only A to Z are folded; bytes from 0x80 up must match exactly.
bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAsciiChar(a[i]) != LowerAsciiChar(b[i])) return false;
  return true;
}

}  // namespace zv
