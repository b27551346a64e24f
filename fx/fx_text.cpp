// Splitting lists and reading vectors from the text of effect files.
#include "fx/fx_text.h"

#include <cmath>
#include <cstdlib>
#include <system_error>
#include <charconv>

#include "core/kel_exception.h"
#include "core/xml/xml_text.h"

namespace zv {

int32_t CountOfChar(std::string_view text, char c) {
  int32_t n = 0;
  for (char ch : text)
    if (ch == c) ++n;
  return n;
}

// Splits at every separator, so empty text gives one empty piece and "a,,b" gives three; with
// stripBrackets only the trimmed text between the first '(' and the last ')' is split.
std::vector<std::string> SplitText(std::string_view text, char separator, bool stripBrackets,
                                   int32_t count) {
  if (stripBrackets) {
    const size_t open = text.find('(');
    const size_t start = open == std::string_view::npos ? 0 : open + 1;
    const size_t close = text.rfind(')');
    // A missing ')' or one before the '(' keeps the text to its end: ")x(1,2" splits "1,2".
    const size_t end = close == std::string_view::npos || close < start ? text.size() : close;
    text = xml::Trim(text.substr(start, end - start));
  }
  std::vector<std::string> pieces;
  size_t from = 0;
  while (true) {
    const size_t at = text.find(separator, from);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(from));
      break;
    }
    pieces.emplace_back(text.substr(from, at - from));
    from = at + 1;
  }
  // A non-negative count pads with empty strings or drops the extra pieces; a negative count keeps
  // them all.
  if (count >= 0) pieces.resize(static_cast<size_t>(count));
  return pieces;
}

float StrToFloatStrict(std::string_view text) {
  const std::string_view t = xml::Trim(text);
  double value = 0;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  if (!t.empty() && *first == '+') ++first;  // "+1.5" reads like "1.5"
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  // The whole trimmed text must parse and be finite, so "", "1.5x", "inf", "nan" and out-of-range
  // values all throw.
  if (t.empty() || ec != std::errc() || end != last || !std::isfinite(value))
    throw TKelException("'" + std::string(text) + "' is not a valid floating point value");
  return static_cast<float>(value);
}

TVect StrToVect(std::string_view text) {
  const std::string_view t = xml::Trim(text);
  const std::vector<std::string> pieces = SplitText(t, ',', true);
  // One to three components: "(1,2)" gives {1, 2, 0}, and an empty piece such as in "1,,2" throws
  // in StrToFloatStrict.
  if (t.empty() || pieces.empty() || pieces.size() > 3)
    throw TKelException("[StrToVect]: \"" + std::string(text) +
                        "\" string-to-vector convertation failed");
  TVect v{0, 0, 0};
  for (size_t i = 0; i < pieces.size(); ++i) v[i] = StrToFloatStrict(pieces[i]);
  return v;
}

}  // namespace zv
