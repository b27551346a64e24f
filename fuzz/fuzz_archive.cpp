// Fuzzes the asset archive reader: the input becomes an archive file, which is opened and
// whose every entry is loaded; an archive that loads whole is saved and must read back with
// the same entries and bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <unistd.h>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/kel_log.h"

namespace {

std::filesystem::path ScratchFolder() {
  std::error_code ec;
  // A memory file system keeps the per-input write cheap.
  if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// Removes the scratch files when the fuzzer exits.
struct Scratch {
  std::filesystem::path input, copy;
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove(input, ec);
    std::filesystem::remove(copy, ec);
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Scratch scratch = [] {
    const std::filesystem::path folder = ScratchFolder();
    const std::string pid = std::to_string(::getpid());
    return Scratch{folder / ("zv_fuzz_archive_" + pid + ".zxc"),
                   folder / ("zv_fuzz_archive_" + pid + "_copy.zxc")};
  }();
  const std::filesystem::path& input = scratch.input;
  const std::filesystem::path& copy = scratch.copy;
  zv::KelLog().Enabled = false;  // failures are expected here; keep the log quiet

  if (!zv::SaveFileAtomically(input, std::span<const uint8_t>(data, size))) return 0;
  try {
    zv::TFileFolder f = zv::TFileFolder::OpenFolder(input);
    bool whole = true;
    for (size_t i = 0; i < f.Dir.size(); ++i) {
      try {
        f.LoadFile(f.Dir[i].Name);
      } catch (const zv::TKelException&) {
        whole = false;
        Check(f.MemFiles[i].Stream.Size() == 0);
      }
    }
    if (!whole) return 0;
    // Entries whose names differ only in case load by position here.
    f.LoadAll();
    f.FileName = copy;
    f.Save();
    zv::TFileFolder g = zv::TFileFolder::OpenFolder(copy);
    g.LoadAll();
    Check(g.Dir.size() == f.Dir.size());
    for (size_t i = 0; i < g.Dir.size(); ++i) {
      Check(g.Dir[i].Name == f.Dir[i].Name.substr(0, 32));
      Check(g.Dir[i].Kind == f.Dir[i].Kind);
      Check(g.MemFiles[i].Stream.Buffer() == f.MemFiles[i].Stream.Buffer());
    }
  } catch (const zv::TKelException&) {
  }
  return 0;
}
