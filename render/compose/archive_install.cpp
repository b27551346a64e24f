// The first-start install and the check of the working archive.
#include "render/compose/archive_install.h"

#include <system_error>
#include <vector>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "render/compose/archive_sums.h"

namespace zv {

namespace {

namespace fs = std::filesystem;

constexpr const char* kReinstall = "reinstall Zorvane";

// What the shipped archive is: missing, there but unreadable, readable but damaged, or usable
// (then with its stamp and the entries an install makes from it).
struct TShipped {
  bool Present = false;
  std::string Unreadable;
  std::string Damaged;
  TArchiveStamp Stamp;
  std::vector<std::string> Names;
  bool Usable() const { return Present && Unreadable.empty() && Damaged.empty(); }
};

TShipped ExamineShipped(const fs::path& shipped) {
  TShipped s;
  std::error_code ec;
  if (shipped.empty() || !fs::exists(shipped, ec)) return s;
  s.Present = true;
  std::string why;
  const auto stamp = StampFile(shipped, &why);
  if (!stamp) {
    s.Unreadable = why;
    return s;
  }
  s.Stamp = *stamp;
  try {
    const TFileFolder f = TFileFolder::OpenFolder(shipped);
    if (f.Dir.empty()) {
      s.Damaged = "it holds no entries";
      return s;
    }
    s.Names = MorfedEntryNames(f);
  } catch (const std::exception& e) {
    s.Damaged = e.what();
  }
  return s;
}

std::string StructureProblem(const fs::path& working, const TShipped& shipped) {
  TFileFolder f = TFileFolder::OpenFolder(working);
  if (f.Dir.empty()) return "it holds no entries";
  std::error_code ec;
  const uint64_t length = fs::file_size(working, ec);
  if (ec) return ec.message();
  for (const TDir& d : f.Dir) {
    const int64_t start = int64_t(f.DataStart) + d.Offset;
    if (d.Offset < 0 || d.Size < 0 || uint64_t(start) + uint64_t(d.Size) > length)
      return "entry " + d.Name + " lies beyond the end of the file";
  }
  // An archive of another version of the game lacks what this one ships.
  for (const std::string& name : shipped.Names)
    if (f.IndexOf(name) < 0) return "entry " + name + " is missing";
  return {};
}

// The recorded sums against the copy's bytes and the shipped archive of this installation.
// Without a usable shipped archive there is nothing to rebuild from: missing sums are then
// no reason to refuse a copy that is otherwise whole.
// Why the copy must be rebuilt; Whole when its bytes are as recorded and it is only out of
// date (built from another shipped archive) or was never checked: it can still be played
// with should the rebuild fail.
struct TProblem {
  std::string Why;
  bool Whole = false;
};

TProblem SumsProblem(const fs::path& working, const TShipped& shipped) {
  std::string text;
  const fs::path sumsFile = ArchiveSumsFile(working);
  std::error_code ec;
  if (!fs::exists(sumsFile, ec)) return {shipped.Usable() ? "its checksums are missing" : "", true};
  if (!ReadWholeFile(sumsFile, text)) return {"its checksums cannot be read", true};
  const auto sums = ParseArchiveSums(text);
  if (!sums) return {"its checksums are damaged", true};
  if (std::string why = CompareArchiveSums(SumArchiveEntries(working), sums->Entries); !why.empty())
    return {why, false};
  if (shipped.Usable() && !(sums->Shipped == shipped.Stamp))
    return {"it was built from another " + std::string(kShippedArchiveName), true};
  return {};
}

TProblem Problem(const fs::path& working, const TShipped& shipped, bool withSums = true) {
  try {
    if (std::string why = StructureProblem(working, shipped); !why.empty() || !withSums) return {why, false};
    return SumsProblem(working, shipped);
  } catch (const std::exception& e) {
    return {e.what(), false};
  }
}

// True when the two name the same folder (or would, once made).
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

void RecordSums(const fs::path& working, const TShipped& shipped) {
  std::string error;
  TArchiveSums sums{shipped.Stamp, SumArchiveEntries(working)};
  if (!SaveFileAtomically(ArchiveSumsFile(working), std::string_view(ArchiveSumsText(sums)), &error))
    KelLog().Log("The checksums of the working archive are not saved (" + error +
                 "): it is rebuilt at the next start");
}

}  // namespace

std::string WorkingArchiveProblem(const fs::path& working, const fs::path& shipped) {
  return Problem(working, ExamineShipped(shipped)).Why;
}

TArchiveInstall InstallGameArchive(const fs::path& dataFolder, const fs::path& userFolder,
                                   const TPNGMorfProgress& progress) {
  TArchiveInstall result;
  const fs::path shippedFile = dataFolder / kShippedArchiveName;
  const fs::path workingFolder = userFolder / kWorkingArchiveFolder;
  result.WorkingArchive = workingFolder / kShippedArchiveName;
  // The working copy is replaced whenever it is broken: were it the shipped archive itself,
  // the game would destroy its only source.
  if (SameFolder(dataFolder, workingFolder))
    throw TKelException("The game's data folder " + dataFolder.string() + " is the folder " +
                        kWorkingArchiveFolder + " of the user folder " + userFolder.string() +
                        ", where Zorvane rebuilds its working copy of " + kShippedArchiveName +
                        ": move the game to another folder, or start it with another --data-dir");
  const TShipped shipped = ExamineShipped(shippedFile);
  std::error_code ec;

  bool oldCopyWhole = false;
  if (fs::exists(result.WorkingArchive, ec) || fs::is_symlink(result.WorkingArchive, ec)) {
    const TProblem problem = Problem(result.WorkingArchive, shipped);
    result.Problem = problem.Why;
    if (result.Problem.empty()) return result;
    if (!shipped.Usable()) {
      const std::string why = !shipped.Present     ? "is missing from " + dataFolder.string()
                              : !shipped.Unreadable.empty() ? "cannot be read (" + shipped.Unreadable + ")"
                                                           : "in " + dataFolder.string() + " is damaged (" +
                                                                 shipped.Damaged + ")";
      throw TKelException("The working archive " + result.WorkingArchive.string() + " is damaged (" +
                          result.Problem + ") and " + kShippedArchiveName + " " + why + ": " + kReinstall);
    }
    KelLog().Log("Working archive " + result.WorkingArchive.string() + " is rebuilt: " + result.Problem);
    // A whole copy stays until the new one replaces it in one step; anything else (damaged
    // bytes, a folder or a FIFO under its name) goes first.
    oldCopyWhole = problem.Whole && fs::is_regular_file(fs::symlink_status(result.WorkingArchive, ec));
    if (!oldCopyWhole) {
      fs::remove(result.WorkingArchive, ec);
      if (ec)
        throw TKelException("The working archive " + result.WorkingArchive.string() + " is damaged (" +
                            result.Problem + ") and cannot be removed (" + ec.message() +
                            "): delete it and start Zorvane again");
    }
    result.Rebuilt = true;
  }

  if (!shipped.Present)
    throw TKelException(std::string(kShippedArchiveName) + " is missing from " + dataFolder.string() +
                        ": " + kReinstall);
  if (!shipped.Unreadable.empty())
    throw TKelException(std::string(kShippedArchiveName) + " in " + dataFolder.string() + " cannot be read (" +
                        shipped.Unreadable + "): check its permissions, or " + kReinstall);
  if (!shipped.Damaged.empty())
    throw TKelException(std::string(kShippedArchiveName) + " in " + dataFolder.string() + " is damaged (" +
                        shipped.Damaged + "): " + kReinstall);

  TPNGMorf morf(100, {}, progress);
  try {
    morf.ProcessJob(shippedFile, result.WorkingArchive, dataFolder);
  } catch (const std::exception& e) {
    if (morf.WriteFailed && oldCopyWhole) {
      // Out of date but whole: the game runs on it this time and tries again at the next start.
      result.Rebuilt = false;
      result.Warning = "The working archive " + result.WorkingArchive.string() + " could not be rebuilt (" +
                       e.what() + "); the game runs on the old one: check that the folder is writable "
                       "and the disk has room";
      KelLog().Log(result.Warning);
      return result;
    }
    if (morf.WriteFailed)
      throw TKelException("Cannot install " + result.WorkingArchive.string() + " from " + shippedFile.string() +
                          " (" + e.what() + "): check that the folder is writable and the disk has room");
    throw TKelException(std::string(kShippedArchiveName) + " in " + dataFolder.string() + " is damaged (" +
                        e.what() + "): " + kReinstall);
  }
  if (std::string why = Problem(result.WorkingArchive, shipped, false).Why; !why.empty()) {
    fs::remove(result.WorkingArchive, ec);
    throw TKelException("The installed " + result.WorkingArchive.string() + " cannot be used (" + why +
                        "): " + kReinstall);
  }
  RecordSums(result.WorkingArchive, shipped);
  result.Installed = true;
  return result;
}

}  // namespace zv
