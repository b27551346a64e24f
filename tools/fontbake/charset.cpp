// Parsing of the hex code ranges of a font description (see charset.h).
#include "tools/fontbake/charset.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace zv::fontbake {

namespace {

// Accepts only one to four hex digits, which keeps values within 1..FFFF; empty text, a fifth
// digit or any other character throws before stoi runs.
int ParseHexCode(const std::string& t) {
  if (t.empty() || t.size() > 4 ||
      !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isxdigit(c); }))
    throw std::runtime_error("\"" + t + "\" is not a hex character code");
  int v = std::stoi(t, nullptr, 16);
  if (v < 1) throw std::runtime_error("character code 0 is not allowed");
  return v;
}

}  // namespace

// The set drops duplicates and sorts, so "41-43 42 20" yields 32, 65, 66, 67.
std::vector<int> ParseCharset(const std::vector<std::string>& words) {
  std::set<int> codes;
  for (const auto& w : words) {
    auto dash = w.find('-');
    if (dash == std::string::npos) {
      codes.insert(ParseHexCode(w));
      continue;
    }
    int a = ParseHexCode(w.substr(0, dash));
    int b = ParseHexCode(w.substr(dash + 1));
    if (b < a) throw std::runtime_error("range \"" + w + "\" runs backwards");
    for (int c = a; c <= b; ++c) codes.insert(c);
  }
  // Erasing 32 and then seeding the vector with it puts the blank first exactly once, whether or
  // not the words named it.
  codes.erase(32);
  std::vector<int> out{32};
  out.insert(out.end(), codes.begin(), codes.end());
  return out;
}

}  // namespace zv::fontbake
