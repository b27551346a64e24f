// The first-start install and the check of the working archive.
#include "render/archive_install.h"

#include <system_error>
#include <vector>

#include "core/file_folder.h"
#include "core/kel_exception.h"
#include "core/kel_log.h"

namespace zv {

namespace {

// Ends every message that leaves the player no remedy but a fresh install.
constexpr const char* kReinstall = "reinstall Zorvane";

std::string ShippedProblem(const std::filesystem::path& shipped) {
  try {
    TFileFolder f = TFileFolder::OpenFolder(shipped);
    if (f.Dir.empty()) return "it holds no entries";
    // Only its throwing matters: the names are derived and discarded, so a damaged shipped archive
    // reports its reason here rather than during the install.
    MorfedEntryNames(f);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// The entries an install of the shipped archive makes; none when it cannot be read.
std::vector<std::string> ShippedNames(const std::filesystem::path& shipped) {
  std::error_code ec;
  // The error_code overload makes an unreadable or empty path yield no names instead of throwing.
  if (shipped.empty() || !std::filesystem::is_regular_file(shipped, ec)) return {};
  try {
    return MorfedEntryNames(TFileFolder::OpenFolder(shipped));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

std::string WorkingArchiveProblem(const std::filesystem::path& working,
                                  const std::filesystem::path& shipped) {
  try {
    TFileFolder f = TFileFolder::OpenFolder(working);
    if (f.Dir.empty()) return "it holds no entries";
    std::error_code ec;
    const uint64_t length = std::filesystem::file_size(working, ec);
    if (ec) return ec.message();
    for (const TDir& d : f.Dir) {
      // DataStart 64, Offset 100 and Size 50 in a 200-byte file end at byte 214 and are reported;
      // negative offsets or sizes are reported the same way.
      const int64_t start = int64_t(f.DataStart) + d.Offset;
      if (d.Offset < 0 || d.Size < 0 || uint64_t(start) + uint64_t(d.Size) > length)
        return "entry " + d.Name + " lies beyond the end of the file";
    }
    // An archive of another version of the game lacks what this one ships. A shipped
    // archive that cannot be read says nothing about the working copy.
    for (const std::string& name : ShippedNames(shipped))
      if (f.IndexOf(name) < 0) return "entry " + name + " is missing";
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

TArchiveInstall InstallGameArchive(const std::filesystem::path& dataFolder,
                                   const std::filesystem::path& userFolder,
                                   const TPNGMorfProgress& progress) {
  TArchiveInstall result;
  const std::filesystem::path shipped = dataFolder / kShippedArchiveName;
  result.WorkingArchive = userFolder / kWorkingArchiveFolder / kShippedArchiveName;
  std::error_code ec;
  const bool haveShipped = std::filesystem::is_regular_file(shipped, ec);

  // An error while checking counts as no working copy.
  if (std::filesystem::exists(result.WorkingArchive, ec)) {
    // Without a shipped archive the copy is checked only for opening and bounds, not for missing
    // entries.
    result.Problem = WorkingArchiveProblem(result.WorkingArchive, haveShipped ? shipped : std::filesystem::path());
    // A usable copy comes back with Installed and Rebuilt both false.
    if (result.Problem.empty()) return result;
    if (!haveShipped)
      throw TKelException("The working archive " + result.WorkingArchive.string() + " is damaged (" +
                          result.Problem + ") and " + kShippedArchiveName + " is missing from " +
                          dataFolder.string() + ": " + kReinstall);
    KelLog().Log("Working archive " + result.WorkingArchive.string() + " is rebuilt: " + result.Problem);
    // The damaged copy is removed before the runner writes a new one; Problem keeps the reason for
    // the caller.
    std::filesystem::remove(result.WorkingArchive, ec);
    if (ec)
      throw TKelException("The working archive " + result.WorkingArchive.string() + " is damaged (" +
                          result.Problem + ") and cannot be removed (" + ec.message() +
                          "): delete it and start Zorvane again");
    result.Rebuilt = true;
  }

  if (!haveShipped)
    throw TKelException(std::string(kShippedArchiveName) + " is missing from " + dataFolder.string() +
                        ": " + kReinstall);
  // Checked before the runner starts, so a damaged source gives the player its own reason instead
  // of a runner failure.
  if (std::string why = ShippedProblem(shipped); !why.empty())
    throw TKelException(std::string(kShippedArchiveName) + " in " + dataFolder.string() + " is damaged (" +
                        why + "): " + kReinstall);

  TPNGMorf morf(100, {}, progress);
  try {
    morf.ProcessJob(shipped, result.WorkingArchive, dataFolder);
  } catch (const std::exception& e) {
    throw TKelException("Cannot install " + result.WorkingArchive.string() + " from " + shipped.string() +
                        " (" + e.what() + "): check that the folder is writable and the disk has room, "
                        "or " + kReinstall);
  }
  // The new copy must pass the same check against the shipped names; an unusable one is deleted so
  // that no broken copy is left for the next start.
  if (std::string why = WorkingArchiveProblem(result.WorkingArchive, shipped); !why.empty()) {
    std::filesystem::remove(result.WorkingArchive, ec);
    throw TKelException("The installed " + result.WorkingArchive.string() + " cannot be used (" + why +
                        "): " + kReinstall);
  }
  result.Installed = true;
  return result;
}

}  // namespace zv
