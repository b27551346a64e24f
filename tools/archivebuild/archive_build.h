// Building the shipped archive: the full archive of every content file (pictures to split
// named "*.PNG"), the compact "game.zxc" made from it by the composition runner, and the
// checks that an install of it gives back every entry and stays within the size limit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/archivebuild/archive_sources.h"

namespace zv::archivebuild {

// The shipped archive must stay below this size.
inline constexpr uint64_t kMaxShippedBytes = 30ull * 1024 * 1024;

struct TBuildReport {
  size_t Entries = 0;               // entries of the full archive
  size_t SplitPictures = 0;         // of them stored split
  uint64_t FullBytes = 0;
  uint64_t CompactBytes = 0;
  std::vector<std::string> UnusedPatterns;  // split rules that matched no file
};

// Writes the full archive `full` and the compact archive `out` (only once the compact one
// has been installed into a scratch folder beside it and found to give back every entry).
// Raises std::runtime_error naming the problem; `out` is then left as it was.
TBuildReport BuildGameArchive(const std::vector<TSourceFile>& files, const TSplitRules& rules,
                              const std::filesystem::path& full, const std::filesystem::path& out,
                              uint64_t maxBytes = kMaxShippedBytes);

// Checks a built game.zxc: its size, an install as at a first start into a scratch user
// folder, and that every picture of the installed archive decodes. "" when all is well.
std::string CheckGameArchive(const std::filesystem::path& archive, uint64_t maxBytes = kMaxShippedBytes);

// What the archive is made from: every input file's path, size and modification time, one
// a line. The build compares it with the last one and skips the work when nothing changed.
std::string InputsFingerprint(const std::vector<std::filesystem::path>& inputs);

}  // namespace zv::archivebuild
