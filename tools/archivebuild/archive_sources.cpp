// Gathering the archive's entries from the content folders and reading the split rules.
#include "tools/archivebuild/archive_sources.h"

#include <algorithm>
#include <stdexcept>

#include "core/files/file_folder.h"
#include "core/text_helpers.h"
#include "render/compose/png_morf.h"

namespace zv::archivebuild {

namespace {

[[noreturn]] void Fail(const std::string& text) { throw std::runtime_error(text); }

// Names an entry together with its source path, for example "hero.png (art/hero.png)".
std::string Where(const TSourceFile& f) { return f.Name + " (" + f.Path.string() + ")"; }

// The test is case-sensitive. Extensions starting with "_", and exactly "pNg", are kept for
// entries the compact archive and its install make.
bool ReservedExtension(std::string_view extension) {
  return extension.starts_with("_") || extension == "pNg";
}

// The longest base whose split names (base + "._JPG") still fit an entry name.
constexpr size_t kMaxSplitBase = TDir::kMaxName - 5;

}  // namespace

std::vector<TSourceFile> GatherEntries(const std::vector<std::filesystem::path>& folders) {
  std::vector<TSourceFile> files;
  for (const auto& folder : folders) {
    std::error_code ec;
    // A missing folder is skipped silently, but an error while listing an existing folder raises
    // once the loop stops.
    if (!std::filesystem::is_directory(folder, ec)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      const std::string name = it->path().filename().string();
      // Hidden files and ".md" notes never become entries.
      if (name.starts_with(".") || name.ends_with(".md")) continue;
      files.push_back({name, it->path()});
    }
    if (ec) Fail("Cannot list " + folder.string() + ": " + ec.message());
  }
  // Names are sorted ignoring case, with ties broken by exact name, so the order is fixed. Names
  // that differ only in case, such as "Hero.png" and "hero.png", end up next to each other, and
  // the duplicate check below relies on that.
  std::sort(files.begin(), files.end(), [](const TSourceFile& a, const TSourceFile& b) {
    return LowerAscii(a.Name) < LowerAscii(b.Name) || (LowerAscii(a.Name) == LowerAscii(b.Name) && a.Name < b.Name);
  });
  for (size_t i = 0; i < files.size(); ++i) {
    const TSourceFile& f = files[i];
    if (f.Name.size() > TDir::kMaxName)
      Fail(Where(f) + ": an entry name has at most " + std::to_string(TDir::kMaxName) + " characters");
    std::string base, ext;
    SplitEntryName(f.Name, base, ext);
    if (ReservedExtension(ext))
      Fail(Where(f) + ": the extension \"" + ext + "\" is kept for the parts of the compact archive");
    if (i > 0 && SameTextAscii(files[i - 1].Name, f.Name))
      Fail(Where(files[i - 1]) + " and " + Where(f) + " would be the same archive entry");
  }
  return files;
}

TSplitRules ReadSplitRules(std::string_view text, const std::string& fileName) {
  TSplitRules rules;
  size_t at = 0;
  // The condition is at <= size so a last line without "\n" is still read. After a final "\n", one
  // empty line is read and skipped.
  for (int lineNo = 1; at <= text.size(); ++lineNo) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    at = end + 1;
    // Files saved with CRLF endings parse the same as LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string key = GetWord(line, 1);
    if (key == std::string(kNoWord) || key.starts_with("#")) continue;
    const std::string value = GetWord(line, 2);
    const std::string where = fileName + ":" + std::to_string(lineNo) + ": ";
    // A rule line has exactly two words.
    if (value == std::string(kNoWord) || GetWord(line, 3) != std::string(kNoWord))
      Fail(where + "expected \"quality N\" or \"split PATTERN\"");
    if (key == "quality") {
      // Printing the number back must give the same text, so "092", "+5" and "5x" are rejected. A
      // later quality line overrides an earlier one.
      rules.Quality = ParseInt(value);
      if (rules.Quality < 1 || rules.Quality > 100 || std::to_string(rules.Quality) != value)
        Fail(where + "the quality is a number from 1 to 100");
    } else if (key == "split") {
      // Repeated patterns are kept as given.
      rules.Patterns.push_back(value);
    } else {
      Fail(where + "unknown rule \"" + key + "\"");
    }
  }
  return rules;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  // Iterative glob with one backtracking point per "*".
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string FullArchiveName(const TSourceFile& file, const TSplitRules& rules) {
  // A file is split if any pattern matches its name.
  const bool split = std::any_of(rules.Patterns.begin(), rules.Patterns.end(),
                                 [&](const std::string& p) { return MatchesPattern(p, file.Name); });
  if (!split) return file.Name;
  std::string base, ext;
  SplitEntryName(file.Name, base, ext);
  // Only the exact lowercase "png" extension qualifies, so "hero.PNG" raises, while "hero.png"
  // becomes "hero.PNG".
  if (ext != "png") Fail(Where(file) + ": only pictures named base + \".png\" can be stored split");
  if (base.starts_with("Shader"))
    Fail(Where(file) + ": shader pictures are found by their entry names and must stay \".png\"");
  // The base limit is kMaxName - 5, leaving room for the five characters of "._JPG".
  if (base.size() > kMaxSplitBase)
    Fail(Where(file) + ": the name is too long to be stored split (at most " +
         std::to_string(kMaxSplitBase) + " characters before \".png\")");
  return base + ".PNG";
}

}  // namespace zv::archivebuild
