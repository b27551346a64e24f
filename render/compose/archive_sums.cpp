// Checksums of the working archive: CRC-32 (zlib) of each entry and of the shipped archive,
// kept in a small text file beside the copy.
#include "render/compose/archive_sums.h"

#include <algorithm>
#include <charconv>
#include <zlib.h>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/kel_exception.h"

namespace zv {

namespace {

// First line written by ArchiveSumsText and required byte for byte by ParseArchiveSums; any other
// first line makes the parse return nothing.
constexpr std::string_view kHeader = "ZorvaneArchiveSums 1";

uint32_t Crc32(const char* data, size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most a uInt at a time.
  while (size > 0) {
    // zlib takes its length as a uInt, so the buffer is fed in pieces of at most 2^30 bytes; the
    // running crc carries from piece to piece, so a 3 GiB buffer gets the same sum as one call
    // over all of it.
    const auto chunk = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data), chunk);
    data += chunk;
    size -= chunk;
  }
  return static_cast<uint32_t>(crc);
}

std::string Hex(uint32_t v) {
  char buf[9];
  auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
  // to_chars writes no leading zeros, so the gap is filled with '0' to keep exactly eight
  // lowercase digits: 0x1A2B gives "1a2b", then "00001a2b".
  return std::string(8 - size_t(r.ptr - buf), '0') + std::string(buf, r.ptr);
}

// The next space-separated word of the line; the line keeps what follows the space.
std::string_view Word(std::string_view& line) {
  const size_t space = line.find(' ');
  std::string_view word = line.substr(0, space);
  line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  return word;
}

template <typename T>
bool Number(std::string_view text, T& out, int base) {
  if (text.empty()) return false;
  // A value succeeds only when from_chars takes the whole word and the result fits T. "12x" fails,
  // and so does a hex word too large for the 32-bit CRC.
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

std::filesystem::path ArchiveSumsFile(const std::filesystem::path& archive) {
  std::filesystem::path sums = archive;
  // The suffix is appended rather than replacing the extension, so game.zxc becomes game.zxc.sums.
  sums += kArchiveSumsSuffix;
  return sums;
}

std::optional<TArchiveStamp> StampFile(const std::filesystem::path& file, std::string* error) {
  std::string bytes;
  if (!ReadWholeFile(file, bytes, error)) return std::nullopt;
  return TArchiveStamp{bytes.size(), Crc32(bytes.data(), bytes.size())};
}

std::vector<TEntrySum> SumArchiveEntries(const std::filesystem::path& archive) {
  // OpenFolder gives the directory, whose offsets count from DataStart. The file is then read
  // whole, so every entry is summed from one copy in memory.
  const TFileFolder folder = TFileFolder::OpenFolder(archive);
  std::string bytes, error;
  if (!ReadWholeFile(archive, bytes, &error)) throw TKelException(error);
  std::vector<TEntrySum> sums;
  sums.reserve(folder.Dir.size());
  for (const TDir& d : folder.Dir) {
    const int64_t start = int64_t(folder.DataStart) + d.Offset;
    // Offsets and sizes come from the archive's own directory, so each is checked before use. For
    // example, 100 bytes with DataStart 20, Offset 70 and Size 20 ends at 110 and raises.
    if (d.Offset < 0 || d.Size < 0 || uint64_t(start) + uint64_t(d.Size) > bytes.size())
      throw TKelException("entry " + d.Name + " lies beyond the end of the file");
    sums.push_back({d.Name, uint64_t(d.Size), Crc32(bytes.data() + start, size_t(d.Size))});
  }
  return sums;
}

std::string ArchiveSumsText(const TArchiveSums& sums) {
  std::string text(kHeader);
  // The shipped line puts the size before the CRC. Entry lines put the CRC first and the name
  // last, so the parser can take the rest of the line as the name, spaces included.
  text += "\nshipped " + std::to_string(sums.Shipped.Size) + " " + Hex(sums.Shipped.Crc) + "\n";
  for (const TEntrySum& e : sums.Entries)
    text += Hex(e.Crc) + " " + std::to_string(e.Size) + " " + e.Name + "\n";
  return text;
}

std::optional<TArchiveSums> ParseArchiveSums(std::string_view text) {
  TArchiveSums sums;
  size_t lineNo = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The text is split only on '\n'. A trailing newline leaves empty text and ends the loop, so
    // it adds no record.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const size_t n = lineNo++;
    if (n == 0) {
      if (line != kHeader) return std::nullopt;
    } else if (n == 1) {
      // Word takes the first two words. The CRC must then be all that is left, so any extra word
      // after it fails Number's whole-text check.
      if (Word(line) != "shipped" || !Number(Word(line), sums.Shipped.Size, 10) ||
          !Number(line, sums.Shipped.Crc, 16))
        return std::nullopt;
    } else {
      TEntrySum e;
      // After the CRC and the size, the rest of the line is the name. An empty name, or one longer
      // than TDir::kMaxName, rejects the whole file.
      if (!Number(Word(line), e.Crc, 16) || !Number(Word(line), e.Size, 10) || line.empty() ||
          line.size() > TDir::kMaxName)
        return std::nullopt;
      e.Name = std::string(line);
      sums.Entries.push_back(std::move(e));
    }
  }
  // The header and the shipped line are both required, while zero entry lines are allowed.
  if (lineNo < 2) return std::nullopt;
  return sums;
}

std::string CompareArchiveSums(const std::vector<TEntrySum>& found, const std::vector<TEntrySum>& recorded) {
  // The two lists are walked in step, so order matters. At the first position where the names
  // differ, the entry is reported as the wrong one before its checksum is looked at.
  for (size_t i = 0; i < found.size() && i < recorded.size(); ++i) {
    if (found[i].Name != recorded[i].Name) return "entry " + found[i].Name + " is not the one recorded";
    // The names are already equal here, so this catches a size or CRC mismatch.
    if (found[i] != recorded[i]) return "entry " + found[i].Name + " is damaged (its checksum differs)";
  }
  // The counts are compared only after the shared prefix matched, so a missing or extra entry at
  // the end is reported by count.
  if (found.size() != recorded.size())
    return "it holds " + std::to_string(found.size()) + " entries where " + std::to_string(recorded.size()) +
           " were recorded";
  return {};
}

}  // namespace zv
