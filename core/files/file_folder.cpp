// Reading and writing the asset archive: header and directory parsing with the open checks
// in their fixed order, entry reads checked against the real file length before anything is
// allocated, and saving through the atomic file writer.
#include "core/files/file_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_save.h"
#include "core/kel_exception.h"

namespace zv {

namespace {

// An archive file opened for reading; closed when it goes out of scope, so every failure
// path closes it first.
class ArchiveFile {
public:
  explicit ArchiveFile(const std::filesystem::path& path) : path_(path) {
    std::string error;
    fd_ = OpenRegularFile(path, &error);
    if (fd_ < 0) throw TKelException(error);
  }
  ~ArchiveFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;

  uint64_t Length() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail("cannot read");
    return st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  }

  // Reads up to n bytes at the file offset; returns how many there were.
  size_t ReadAt(uint64_t offset, void* out, size_t n) const {
    size_t done = 0;
    auto* p = static_cast<uint8_t*>(out);
    while (done < n) {
      ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        Fail("cannot read");
      }
      if (r == 0) break;
      done += static_cast<size_t>(r);
    }
    return done;
  }

private:
  [[noreturn]] void Fail(const char* what) const {
    throw TKelException(path_.string() + ": " + what + ": " + std::strerror(errno));
  }

  std::filesystem::path path_;
  int fd_ = -1;
};

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int32_t Get32(const uint8_t* p) {
  uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
               (uint32_t(p[3]) << 24);
  return static_cast<int32_t>(v);
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

TDir ParseEntry(const uint8_t* p) {
  TDir d;
  // A length byte above 32 would run past the name field: only the field counts.
  size_t len = std::min<size_t>(p[0], TDir::kMaxName);
  d.Name.assign(reinterpret_cast<const char*>(p + 1), len);
  std::memcpy(d.Reserved1.data(), p + 33, 3);
  d.Offset = Get32(p + 36);
  d.Size = Get32(p + 40);
  d.Kind = Get16(p + 44);
  std::memcpy(d.Reserved2.data(), p + 46, 2);
  return d;
}

void PutEntry(std::vector<uint8_t>& out, const TDir& d) {
  size_t len = std::min(d.Name.size(), TDir::kMaxName);
  out.push_back(static_cast<uint8_t>(len));
  out.insert(out.end(), d.Name.begin(), d.Name.begin() + static_cast<ptrdiff_t>(len));
  out.insert(out.end(), TDir::kMaxName - len, 0);
  out.insert(out.end(), d.Reserved1.begin(), d.Reserved1.end());
  Put32(out, d.Offset);
  Put32(out, d.Size);
  Put16(out, d.Kind);
  out.insert(out.end(), d.Reserved2.begin(), d.Reserved2.end());
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

int32_t DataStartFor(size_t count) {
  return static_cast<int32_t>(kFileFolderHeaderSize + kFileFolderEntrySize * count);
}

// Reads entry i into its slot; the checks come before any allocation so that a hostile size
// or offset can neither allocate gigabytes nor read outside the data.
void LoadIndex(TFileFolder& f, size_t i) {
  TMemFiles& slot = f.MemFiles[i];
  // An entry added in memory is not in the file yet: reading "it" would read other bytes.
  if (slot.State == kFileAdded) return;
  const TDir& d = f.Dir[i];
  ArchiveFile file(f.FileName);
  slot.Stream.Clear();
  const int64_t start = int64_t(f.DataStart) + d.Offset;
  const uint64_t length = file.Length();
  if (d.Offset < 0 || d.Size < 0 || start < 0 || uint64_t(start) + uint64_t(d.Size) > length)
    throw TKelException("Cannot load file (wrong file size)");
  slot.Stream.SetSize(static_cast<size_t>(d.Size));
  size_t got = file.ReadAt(static_cast<uint64_t>(start), slot.Stream.Data(), slot.Stream.Size());
  if (got < slot.Stream.Size()) {
    slot.Stream.Clear();
    throw TKelException("Cannot load file (wrong file size)");
  }
  slot.Stream.SetPosition(0);
  slot.State = kFileLoaded;
}

}  // namespace

bool LayOutFileFolder(const std::vector<uint64_t>& sizes, std::vector<int32_t>& offsets) {
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  offsets.clear();
  offsets.reserve(sizes.size());
  uint64_t at = 0;
  for (uint64_t size : sizes) {
    if (at > kMax || size > kMax) return false;
    offsets.push_back(static_cast<int32_t>(at));
    at += size;
  }
  return true;
}

TFileFolder TFileFolder::OpenFolder(const std::filesystem::path& fileName) {
  TFileFolder f;
  f.FileName = fileName;
  ArchiveFile file(fileName);
  uint8_t head[kFileFolderHeaderSize];
  if (file.ReadAt(0, head, sizeof head) < sizeof head)
    throw TKelException("Cannot open FileFolder (wrong file size)");
  f.Header.Label = Get16(head);
  f.Header.Version = Get16(head + 2);
  f.Header.Count = Get16(head + 4);
  f.Header.CountCheck = Get16(head + 6);
  if (f.Header.Label != TFileFolderHeader::kLabel)
    throw TKelException("Cannot open FileFolder (broked label)");
  if (f.Header.Version > 0) throw TKelException("Cannot open FileFolder (wrong version)");
  if (f.Header.Count != static_cast<uint16_t>(~f.Header.CountCheck))
    throw TKelException("Cannot open FileFolder (wrong sizing)");

  const size_t n = f.Header.Count;
  std::vector<uint8_t> dir(kFileFolderEntrySize * n);
  if (file.ReadAt(kFileFolderHeaderSize, dir.data(), dir.size()) < dir.size())
    throw TKelException("Cannot open Dir (wrong size)");
  f.Dir.reserve(n);
  for (size_t i = 0; i < n; ++i) f.Dir.push_back(ParseEntry(dir.data() + i * kFileFolderEntrySize));
  f.MemFiles.resize(n);
  f.DataStart = DataStartFor(n);
  return f;
}

TFileFolder TFileFolder::NewFolder(const std::filesystem::path& fileName) {
  TFileFolder f;
  f.FileName = fileName;
  return f;
}

int TFileFolder::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < Dir.size(); ++i)
    if (SameNameIgnoringCase(Dir[i].Name, name)) return static_cast<int>(i);
  return -1;
}

void TFileFolder::LoadFile(std::string_view name) {
  int i = IndexOf(name);
  if (i < 0) throw TKelException("Cannot load file (wrong file name)");
  LoadIndex(*this, static_cast<size_t>(i));
}

void TFileFolder::LoadAll() {
  // By index, not by name: a foreign archive may hold two entries whose names differ only in
  // case, and each must get its own bytes.
  for (size_t i = 0; i < Dir.size(); ++i)
    if (MemFiles[i].State == kFileNotLoaded) LoadIndex(*this, i);
}

void TFileFolder::AddFile(std::string_view name, uint16_t kind, const TMemoryStream& stream) {
  std::string_view cut = name.substr(0, std::min(name.size(), TDir::kMaxName));
  // Compare the name as it will be stored, so two long names with one stored form clash.
  if (IndexOf(cut) >= 0) throw TKelException("Cannot add file (dublicate)");
  if (Dir.size() >= kFileFolderMaxEntries) throw TKelException("Cannot add file (too many files)");
  if (stream.Size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw TKelException("Cannot add file (too large)");
  TDir d;
  d.Name = std::string(cut);
  d.Kind = kind;
  d.Size = static_cast<int32_t>(stream.Size());
  TMemFiles slot;
  slot.Stream = TMemoryStream(stream.Buffer());
  slot.State = kFileAdded;
  Dir.push_back(std::move(d));
  MemFiles.push_back(std::move(slot));
  Header.Count = static_cast<uint16_t>(Dir.size());
  Header.CountCheck = static_cast<uint16_t>(~Header.Count);
}

void TFileFolder::AddFile(std::string_view name, uint16_t kind,
                          const std::filesystem::path& diskFile) {
  std::string_view cut = name.substr(0, std::min(name.size(), TDir::kMaxName));
  if (IndexOf(cut) >= 0) throw TKelException("Cannot add file (dublicate)");
  std::string bytes, error;
  if (!ReadWholeFile(diskFile, bytes, &error)) throw TKelException(error);
  AddFile(name, kind, TMemoryStream(std::string_view(bytes)));
}

void TFileFolder::Save() {
  LoadAll();
  // The stored sizes follow the streams, so the directory always describes the bytes written
  // even when a user changed a slot's stream after adding it.
  std::vector<uint64_t> sizes;
  sizes.reserve(MemFiles.size());
  for (const TMemFiles& m : MemFiles) sizes.push_back(m.Stream.Size());
  std::vector<int32_t> offsets;
  if (!LayOutFileFolder(sizes, offsets))
    throw TKelException("Cannot save FileFolder (" + FileName.string() +
                        " would be larger than 2 GB)");

  std::vector<TDir> dir = Dir;
  for (size_t i = 0; i < dir.size(); ++i) {
    dir[i].Offset = offsets[i];
    dir[i].Size = static_cast<int32_t>(sizes[i]);
  }
  TFileFolderHeader header = Header;
  header.Count = static_cast<uint16_t>(dir.size());
  header.CountCheck = static_cast<uint16_t>(~header.Count);

  std::vector<uint8_t> bytes;
  uint64_t total = kFileFolderHeaderSize + kFileFolderEntrySize * dir.size();
  for (uint64_t s : sizes) total += s;
  bytes.reserve(static_cast<size_t>(total));
  Put16(bytes, header.Label);
  Put16(bytes, header.Version);
  Put16(bytes, header.Count);
  Put16(bytes, header.CountCheck);
  for (const TDir& d : dir) PutEntry(bytes, d);
  for (const TMemFiles& m : MemFiles)
    bytes.insert(bytes.end(), m.Stream.Buffer().begin(), m.Stream.Buffer().end());

  std::string error;
  if (!SaveFileAtomically(FileName, bytes, &error)) throw TKelException(error);
  // Only now does the file match the new layout; before, later reads still need the old one.
  Dir = std::move(dir);
  Header = header;
  DataStart = DataStartFor(Dir.size());
}

bool TFileFolder::ReadEntry(std::string_view name, TMemoryStream& out) {
  int i = IndexOf(name);
  if (i < 0) return false;
  LoadIndex(*this, static_cast<size_t>(i));
  out = TMemoryStream(MemFiles[static_cast<size_t>(i)].Stream.Buffer());
  return true;
}

}  // namespace zv
