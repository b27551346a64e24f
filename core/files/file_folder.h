// TFileFolder: the asset archive "game.zxc". An 8-byte header, a directory of 48-byte
// entries and the entries' bytes one after another; opening reads only header and
// directory, an entry's bytes are read into its memory stream when asked for.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/memory_stream.h"

namespace zv {

// The four little-endian 16-bit words at the start of an archive.
struct TFileFolderHeader {
  static constexpr uint16_t kLabel = 0x3039;  // the bytes "90"
  uint16_t Label = kLabel;
  uint16_t Version = 0;
  uint16_t Count = 0;                // N, the number of entries
  uint16_t CountCheck = 0xFFFF;      // the bitwise complement of N
};

// One 48-byte directory entry.
struct TDir {
  static constexpr size_t kMaxName = 32;
  std::string Name;                  // at most 32 characters
  int32_t Offset = 0;                // counted from the first byte after the directory
  int32_t Size = 0;
  uint16_t Kind = 0;                 // stored, never interpreted by the archive
  std::array<uint8_t, 3> Reserved1{};  // bytes 33..35, written back as read
  std::array<uint8_t, 2> Reserved2{};  // bytes 46..47, written back as read
};

// What a slot's stream holds.
enum TFileState : uint8_t {
  kFileLoaded = 0,     // read from the archive file
  kFileNotLoaded = 1,  // not read yet (every entry after opening)
  kFileAdded = 2,      // added in memory, its bytes exist only in the stream
};

// One slot per directory entry: the entry's bytes once read or added.
struct TMemFiles {
  TMemoryStream Stream;
  uint8_t State = kFileNotLoaded;
};

inline constexpr size_t kFileFolderHeaderSize = 8;
inline constexpr size_t kFileFolderEntrySize = 48;
inline constexpr size_t kFileFolderMaxEntries = 0xFFFF;

class TFileFolder {
public:
  // Reads header and directory of an archive file; every slot starts empty in state 1.
  // Fails with TKelException ("Cannot open FileFolder (...)", "Cannot open Dir (wrong size)",
  // or a message naming the file when it cannot be opened or read).
  static TFileFolder OpenFolder(const std::filesystem::path& fileName);
  // An empty archive that Save will write to fileName; nothing is touched on disk.
  static TFileFolder NewFolder(const std::filesystem::path& fileName);

  // The first entry whose name equals name, ignoring ASCII case; -1 when none.
  int IndexOf(std::string_view name) const;

  // Reads the entry's bytes from the archive file into its slot (state 0). An entry added in
  // memory and not yet saved keeps its bytes. Fails with "Cannot load file (wrong file
  // name)" or "Cannot load file (wrong file size)" (slot left empty, state unchanged).
  void LoadFile(std::string_view name);
  // LoadFile for every entry still in state 1, in directory order.
  void LoadAll();

  // Appends an entry holding a copy of the whole stream (name cut to 32 characters, state 2).
  // Fails with "Cannot add file (dublicate)" when the cut name is already present.
  void AddFile(std::string_view name, uint16_t kind, const TMemoryStream& stream);
  // The same with the content of a disk file.
  void AddFile(std::string_view name, uint16_t kind, const std::filesystem::path& diskFile);

  // Writes the whole archive to its file, replacing it whole or not at all: a failure leaves
  // the old file and this object as they were.
  void Save();

  // Convenience for readers: copies the entry's current bytes into out (position 0), loading
  // them from the file unless they were added in memory. False when no entry has the name;
  // a broken entry raises as LoadFile does.
  bool ReadEntry(std::string_view name, TMemoryStream& out);

  std::filesystem::path FileName;
  TFileFolderHeader Header;
  std::vector<TDir> Dir;
  std::vector<TMemFiles> MemFiles;
  int32_t DataStart = static_cast<int32_t>(kFileFolderHeaderSize);

private:
  TFileFolder() = default;
};

// Offsets of entries stored one after another with the given sizes; false when a size or an
// offset does not fit the signed 32-bit fields of the directory.
bool LayOutFileFolder(const std::vector<uint64_t>& sizes, std::vector<int32_t>& offsets);

}  // namespace zv
