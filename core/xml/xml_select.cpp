// Selector strings for SelectTag and SelectAttribute: a name, an [index], a "text" and,
// for elements, an (attribute selector), each optional, e.g. `o(c"TKelDefaults")`.
#include <charconv>
#include <optional>

#include "core/xml/xml.h"

namespace zv {

namespace {

// The parts of a selector after the attribute selector has been cut out.
struct SelectorParts {
  std::string name;
  std::string text;               // empty: not given
  std::optional<size_t> index;    // only when it reads as a number inside the list
};

// Cuts the first occurrence of `piece` out of s.
void CutFirst(std::string& s, const std::string& piece) {
  size_t at = s.find(piece);
  if (at != std::string::npos) s.erase(at, piece.size());
}

// Between the first `open` and the first `close` after it, or empty.
std::string Enclosed(std::string_view s, char open, char close) {
  size_t a = s.find(open);
  if (a == std::string_view::npos) return {};
  size_t b = s.find(close, a + 1);
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(a + 1, b - a - 1));
}

std::optional<size_t> ReadIndex(std::string_view s, size_t count) {
  if (s.empty()) return std::nullopt;
  if (s[0] == '+') s.remove_prefix(1);  // a leading '+' reads as a number, as '-' does
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if (v < 0 || static_cast<unsigned long long>(v) >= count) return std::nullopt;
  return static_cast<size_t>(v);
}

SelectorParts SplitSelector(std::string s, size_t count) {
  SelectorParts p;
  std::string index = Enclosed(s, '[', ']');
  p.text = Enclosed(s, '"', '"');
  if (!p.text.empty()) CutFirst(s, "\"" + p.text + "\"");
  if (!index.empty()) CutFirst(s, "[" + index + "]");
  p.name = std::move(s);
  p.index = ReadIndex(index, count);
  return p;
}

// Tests the candidates: only the one at a valid index, otherwise all in order.
template <class List, class Meets>
auto SelectFrom(const List& list, const std::optional<size_t>& index, Meets meets)
    -> decltype(list[0].get()) {
  if (list.empty()) return nullptr;
  if (index) return meets(*list[*index]) ? list[*index].get() : nullptr;
  for (const auto& item : list)
    if (meets(*item)) return item.get();
  return nullptr;
}

}  // namespace

TKelXMLTag* TKelXMLTag::SelectTag(std::string_view selector) const {
  std::string s(selector);
  std::string attributeSelector = Enclosed(s, '(', ')');
  if (!attributeSelector.empty()) CutFirst(s, "(" + attributeSelector + ")");
  SelectorParts p = SplitSelector(std::move(s), Tags.size());
  return SelectFrom(Tags, p.index, [&](const TKelXMLTag& t) {
    return (p.name.empty() || t.Name == p.name) && (p.text.empty() || t.Text == p.text) &&
           (attributeSelector.empty() || t.SelectAttribute(attributeSelector) != nullptr);
  });
}

TKelParserAttribute* TKelXMLTag::SelectAttribute(std::string_view selector) const {
  SelectorParts p = SplitSelector(std::string(selector), Attributes.size());
  return SelectFrom(Attributes, p.index, [&](const TKelParserAttribute& a) {
    return (p.name.empty() || a.Name == p.name) && (p.text.empty() || a.Value == p.text);
  });
}

}  // namespace zv
