// Which files become entries of the game's archive and under which names: every file of the
// content folders (generated and hand-written), checked for names the archive cannot hold,
// and the rules that mark pictures to be stored split in the shipped archive.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zv::archivebuild {

struct TSourceFile {
  std::string Name;  // the entry name: the file's own name
  std::filesystem::path Path;
};

// How the shipped archive is made compact: the JPEG quality of split pictures and the name
// patterns ("*" any run, "?" one character, case-sensitive) of the pictures to split.
struct TSplitRules {
  int Quality = 92;
  std::vector<std::string> Patterns;
};

// Every regular file under the folders (recursively), sorted by entry name. Files whose
// names start with "." and notes ending in ".md" are left out; a missing folder gives
// nothing. Raises std::runtime_error for a name longer than 32 characters, a name whose
// extension belongs to the compact archive ("_..." or "pNg"), and two files whose names
// differ only in case.
std::vector<TSourceFile> GatherEntries(const std::vector<std::filesystem::path>& folders);

// The rules file: "quality N" and "split PATTERN" lines, "#" comments, blank lines.
TSplitRules ReadSplitRules(std::string_view text, const std::string& fileName);

bool MatchesPattern(std::string_view pattern, std::string_view name);

// The entry's name in the full archive: base + ".PNG" for a picture the rules split, else
// its own name. Raises std::runtime_error when a matched file cannot be split: not named
// base + ".png", a shader picture (the game names shaders by their entries), or a base too
// long for base + "._JPG".
std::string FullArchiveName(const TSourceFile& file, const TSplitRules& rules);

}  // namespace zv::archivebuild
