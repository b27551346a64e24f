// The working archive's checksums: "temp/game.zxc.sums" beside the working copy records which
// shipped archive the copy was built from (its size and CRC-32) and the size and CRC-32 of
// every entry, so that a start can tell in one read of the copy that its bytes are whole and
// that it belongs to the shipped archive of this installation.
//
// The file is text, one record a line:
//   ZorvaneArchiveSums 1
//   shipped <size> <crc32 in hex>
//   <crc32 in hex> <size> <entry name>
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

inline constexpr const char* kArchiveSumsSuffix = ".sums";

struct TArchiveStamp {
  uint64_t Size = 0;
  uint32_t Crc = 0;
  bool operator==(const TArchiveStamp&) const = default;
};

struct TEntrySum {
  std::string Name;
  uint64_t Size = 0;
  uint32_t Crc = 0;
  bool operator==(const TEntrySum&) const = default;
};

struct TArchiveSums {
  TArchiveStamp Shipped;
  std::vector<TEntrySum> Entries;  // in directory order
};

// The file the sums of an archive are kept in: the archive's path + ".sums".
std::filesystem::path ArchiveSumsFile(const std::filesystem::path& archive);

// Size and CRC-32 of a whole file; nothing when it cannot be read.
std::optional<TArchiveStamp> StampFile(const std::filesystem::path& file, std::string* error = nullptr);

// The sums of every entry of an archive file, read from disk in one pass. Raises
// TKelException when the archive cannot be opened or an entry lies outside the file.
std::vector<TEntrySum> SumArchiveEntries(const std::filesystem::path& archive);

std::string ArchiveSumsText(const TArchiveSums& sums);
// Nothing when the text is no sums file (a line it does not understand, a number that does
// not fit, a missing header).
std::optional<TArchiveSums> ParseArchiveSums(std::string_view text);

// "" when the archive's entries match the sums, else what differs ("entry X is damaged").
std::string CompareArchiveSums(const std::vector<TEntrySum>& found, const std::vector<TEntrySum>& recorded);

}  // namespace zv
