// Strict decimal integers and trimming for the toolkit.
#include "ui/fonts/ui_text.h"

#include <limits>

namespace zv {

// Digits are added into a 64-bit value and the bound is checked after each one, so a long run of
// digits is refused before it can overflow.
std::optional<int32_t> StrictDecimal(std::string_view text) {
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  bool negative = false;
  // Only the first sign counts: in "--5" the second '-' fails the digit test.
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
  // A text of only blanks, or a lone sign, gives nothing.
  if (p == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; p < text.size(); ++p) {
    const char c = text[p];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // One past the int32 maximum is let through so that "-2147483648" can be read; a positive
    // 2147483648 passes here and is refused once the sign is applied.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<int32_t> StrictInteger(std::string_view text) {
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  bool negative = false;
  size_t digits = p;
  if (digits < text.size() && (text[digits] == '-' || text[digits] == '+')) negative = text[digits++] == '-';
  // Without a "$" after the blanks and sign, the whole text, blanks included, goes to
  // StrictDecimal.
  if (digits >= text.size() || text[digits] != '$') return StrictDecimal(text);
  const std::string_view hex = text.substr(digits + 1);
  // Eight hexadecimal digits fill exactly 32 bits, so the unsigned value can never overflow.
  if (hex.empty() || hex.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (char c : hex) {
    int d = 0;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(d);
  }
  // The sign negates modulo 2^32: "-$1" gives 0xFFFFFFFF, which is read as -1.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

std::string_view TrimControls(std::string_view text) {
  // Bytes are compared as unsigned char, so bytes from 128 up are kept and only codes 0 to 32 are
  // trimmed.
  size_t first = 0;
  size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

std::u16string_view TrimControls(std::u16string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && text[first] <= u' ') ++first;
  while (last > first && text[last - 1] <= u' ') --last;
  return text.substr(first, last - first);
}

std::u16string_view TrimControlsRight(std::u16string_view text) {
  size_t last = text.size();
  while (last > 0 && text[last - 1] <= u' ') --last;
  return text.substr(0, last);
}

}  // namespace zv
