// Reader of the small text descriptions under content/ that drive the generators.
// A description is a list of records; a record starts with a line "<kind> <name>" whose kind
// is one of the kinds the caller names, and owns the "<key> <values...>" lines below it.
// '#' starts a comment; blank lines are ignored; values are separated by blanks or tabs.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zv::content {

struct DescRecord {
  std::string kind;
  std::string name;
  int line = 0;  // line of the record's head, for messages
  std::map<std::string, std::vector<std::string>> values;
  std::map<std::string, int> lines;  // line of each key

  bool Has(const std::string& key) const { return values.count(key) != 0; }
  // The first value of a key, or the fallback when the key is absent.
  std::string Text(const std::string& key, const std::string& fallback = "") const;
  // All values of a key joined by one blank.
  std::string Joined(const std::string& key) const;
};

struct DescFile {
  std::string path;
  std::vector<DescRecord> records;
  std::vector<const DescRecord*> OfKind(const std::string& kind) const;
  const DescRecord* Find(const std::string& kind, const std::string& name) const;
};

// Reads a description. Lines before the first record head, unknown kinds of head and
// repeated keys are errors; on error returns nullopt and sets *error to "file:line: reason".
std::optional<DescFile> ReadDescFile(const std::string& path, const std::vector<std::string>& kinds,
                                     std::string* error);

// Strict conversions used by the generators; they throw std::runtime_error naming the record
// and key on bad input.
int DescInt(const DescRecord& r, const std::string& key, int fallback);
double DescDouble(const DescRecord& r, const std::string& key, double fallback);

// A colour written as RRGGBB or RRGGBBAA in hex, channels 0..1.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};
Rgba ParseColour(const std::string& hex);  // throws std::runtime_error on bad text
Rgba DescColour(const DescRecord& r, const std::string& key, const std::string& fallback);

}  // namespace zv::content
