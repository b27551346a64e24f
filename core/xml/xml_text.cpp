// Trimming, whitespace normalisation, references, hexadecimal text and ParseFloat for the
// XML reader and writer. Every routine is one linear pass.
#include "core/xml/xml_text.h"

#include <charconv>

#include "core/xml/xml.h"

namespace zv::xml {

namespace {

// Every byte up to 0x20 counts as blank, so control characters go too; the unsigned cast keeps
// UTF-8 bytes (0x80 and up) from being trimmed.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// The value of a hexadecimal digit in either case, or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// The result is a view into s, so it is valid only as long as the caller's buffer is.
std::string_view Trim(std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && IsTrimmed(s[b])) ++b;
  while (e > b && IsTrimmed(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A CR LF pair becomes one blank and a TAB one blank; a lone CR or LF stays, so "a\r\n\tb" gives
// "a  b".
std::string NormalizeWhitespace(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      out += ' ';
      ++i;
    } else if (s[i] == '\t') {
      out += ' ';
    } else {
      out += s[i];
    }
  }
  return out;
}

// Only these five named references are replaced; others such as "&#60;" stay as written. One pass
// without rescanning means "&amp;lt;" gives "&lt;", not "<".
std::string DecodeText(std::string_view s) {
  struct Ref {
    std::string_view text;
    char c;
  };
  static constexpr Ref kRefs[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '&') {
      bool replaced = false;
      for (const Ref& r : kRefs) {
        if (s.substr(i, r.text.size()) == r.text) {
          out += r.c;
          i += r.text.size();
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    out += s[i++];
  }
  return out;
}

// The inverse of DecodeText for the same five characters, so DecodeText(EncodeText(s)) gives s
// back.
std::string EncodeText(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Upper-case digits, two per byte, high half first: the byte 0x3C becomes "3C".
std::string HexEncode(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.resize(bytes.size() * 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return out;
}

// Pairs are read at even offsets; a pair holding a non-hexadecimal character is skipped whole and
// a final odd character is ignored, so "3CzZ4" gives the single byte 0x3C.
std::vector<uint8_t> HexDecode(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 2);
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i]);
    int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) continue;
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return out;
}

}  // namespace zv::xml

namespace zv {

double ParseFloat(std::string_view text) {
  std::string_view s = xml::Trim(text);
  bool negative = false;
  // std::from_chars does not take a leading '+', so the sign is removed here and applied at the
  // end.
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // Check the whole shape first: digits, an optional '.' with digits (at least one digit
  // on either side), and an optional exponent. from_chars alone would also take "inf",
  // "nan" and stop early without complaint.
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0;
  size_t mantissaDigits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++mantissaDigits;
  }
  // At least one digit must appear on either side of the '.': "-.5" gives -0.5 and "5." gives 5,
  // but "." alone gives 0.
  if (mantissaDigits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return 0;
  }
  // Anything left over makes the whole text invalid: "1.5x" gives 0, not 1.5.
  if (i != s.size()) return 0;
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value,
                                   std::chars_format::general);
  // A value beyond the double range reports result_out_of_range and gives 0.
  if (ec != std::errc() || end != s.data() + s.size()) return 0;
  return negative ? -value : value;
}

}  // namespace zv
