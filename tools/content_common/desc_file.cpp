// Reader of the generators' text descriptions (see desc_file.h).
#include "tools/content_common/desc_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "core/files/file_save.h"

namespace zv::content {

namespace {

// Splits on any run of whitespace, so tabs and repeated blanks count as one break.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

std::string Where(const DescRecord& r, const std::string& key) {
  auto it = r.lines.find(key);
  int line = it == r.lines.end() ? r.line : it->second;
  return "line " + std::to_string(line) + " (" + r.kind + " " + r.name + ", " + key + ")";
}

}  // namespace

// A key given with no values counts as absent here, though Has reports it as present.
std::string DescRecord::Text(const std::string& key, const std::string& fallback) const {
  auto it = values.find(key);
  if (it == values.end() || it->second.empty()) return fallback;
  return it->second.front();
}

// Returns an empty string when the key is absent or has no values.
std::string DescRecord::Joined(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end()) return {};
  std::string out;
  for (const auto& v : it->second) {
    if (!out.empty()) out += ' ';
    out += v;
  }
  return out;
}

// These are pointers into records, valid only while this DescFile's records vector is neither
// changed nor destroyed.
std::vector<const DescRecord*> DescFile::OfKind(const std::string& kind) const {
  std::vector<const DescRecord*> out;
  for (const auto& r : records)
    if (r.kind == kind) out.push_back(&r);
  return out;
}

// Returns the first match; duplicate names are not rejected, so any later records with the same
// name are never found.
const DescRecord* DescFile::Find(const std::string& kind, const std::string& name) const {
  for (const auto& r : records)
    if (r.kind == kind && r.name == name) return &r;
  return nullptr;
}

// A line is a head when its first word is one of kinds; any other line is a key of the latest
// record, so a key cannot share a name with a kind. Reading stops at the first error.
std::optional<DescFile> ReadDescFile(const std::string& path, const std::vector<std::string>& kinds,
                                     std::string* error) {
  std::string text;
  std::string why;
  if (!ReadWholeFile(path, text, &why)) {
    if (error) *error = why;
    return std::nullopt;
  }
  DescFile file;
  file.path = path;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& reason) {
    if (error) *error = path + ":" + std::to_string(number) + ": " + reason;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    auto words = SplitWords(line);
    if (words.empty()) continue;
    const bool head = std::find(kinds.begin(), kinds.end(), words[0]) != kinds.end();
    if (head) {
      if (words.size() != 2) return fail("a record head is \"" + words[0] + " NAME\"");
      DescRecord r;
      r.kind = words[0];
      r.name = words[1];
      r.line = number;
      file.records.push_back(std::move(r));
      continue;
    }
    if (file.records.empty()) return fail("\"" + words[0] + "\" before the first record");
    DescRecord& r = file.records.back();
    if (r.values.count(words[0])) return fail("key \"" + words[0] + "\" given twice");
    // A key with nothing after it is stored with an empty list.
    r.lines[words[0]] = number;
    r.values[words[0]] = std::vector<std::string>(words.begin() + 1, words.end());
  }
  return file;
}

// Only the first value is read. An empty value (a key given without values), trailing characters
// as in "12x", overflow of long, and anything beyond ±1,000,000 are rejected, which keeps the cast
// to int exact.
int DescInt(const DescRecord& r, const std::string& key, int fallback) {
  if (!r.Has(key)) return fallback;
  const std::string t = r.Text(key);
  // errno is cleared first because strtol sets it only on a range error.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  if (t.empty() || *end != '\0' || errno != 0 || v < -1000000 || v > 1000000)
    throw std::runtime_error(Where(r, key) + ": \"" + t + "\" is not an integer");
  return static_cast<int>(v);
}

double DescDouble(const DescRecord& r, const std::string& key, double fallback) {
  if (!r.Has(key)) return fallback;
  const std::string t = r.Text(key);
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // The negated test also throws on NaN, where every comparison is false, and on infinities;
  // unlike DescInt's limits, these bounds are exclusive.
  if (t.empty() || *end != '\0' || !(v > -1e6 && v < 1e6))
    throw std::runtime_error(Where(r, key) + ": \"" + t + "\" is not a number");
  return v;
}

// Each pair of hex digits is divided by 255, so "FF8000" gives r 1, g 128/255 ≈ 0.502 and b 0;
// alpha is 1 when there is no fourth pair.
Rgba ParseColour(const std::string& hex) {
  if ((hex.size() != 6 && hex.size() != 8) ||
      !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
    throw std::runtime_error("\"" + hex + "\" is not a colour RRGGBB or RRGGBBAA");
  auto byte = [&](size_t i) { return std::stoi(hex.substr(i, 2), nullptr, 16) / 255.0; };
  Rgba c{byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0};
  return c;
}

// The fallback goes through the same parse, so a bad fallback also throws, with the key's location
// put before the reason.
Rgba DescColour(const DescRecord& r, const std::string& key, const std::string& fallback) {
  try {
    return ParseColour(r.Has(key) ? r.Text(key) : fallback);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(Where(r, key) + ": " + e.what());
  }
}

}  // namespace zv::content
