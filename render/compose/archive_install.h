// The first-start install of the game's archive: the shipped compact "game.zxc" of the data
// folder becomes the working copy "temp/game.zxc" in the user folder, through the image
// composition runner, with progress. The copy's checksums ("temp/game.zxc.sums") record the
// shipped archive it was built from and every entry's bytes. A working copy that is missing,
// cannot be opened, is cut short, lacks entries of the shipped archive, has an entry whose
// bytes changed or was built from another shipped archive (an upgrade) is (re)built; a
// missing, unreadable or damaged shipped archive is a clear error naming the file and what to
// do. The shipped archive itself is never written.
#pragma once

#include <filesystem>
#include <string>

#include "render/compose/png_morf.h"

namespace zv {

inline constexpr const char* kShippedArchiveName = "game.zxc";
inline constexpr const char* kWorkingArchiveFolder = "temp";

struct TArchiveInstall {
  std::filesystem::path WorkingArchive;  // <user folder>/temp/game.zxc, ready to open
  bool Installed = false;                // the runner made it during this call
  bool Rebuilt = false;                  // a broken working copy was there and was replaced
  std::string Problem;                   // why the old working copy was replaced
  // Set when a whole but out-of-date copy could not be replaced (a full disk, a read-only
  // folder): the old copy is used for this run, and the player is told.
  std::string Warning;
};

// Makes sure "temp/game.zxc" in userFolder is a complete working copy of "game.zxc" in
// dataFolder and returns where it is. Progress is reported only while installing; the
// runner's override folder is the data folder (loose "*.png"/"*.jpg" files there replace
// entries). Raises TKelException with a message for the player, also when the data folder is
// the user folder's "temp/" (the install would replace the shipped archive).
TArchiveInstall InstallGameArchive(const std::filesystem::path& dataFolder,
                                   const std::filesystem::path& userFolder,
                                   const TPNGMorfProgress& progress = {});

// Why an installed archive cannot be used ("" when it can): it must open, every entry's
// bytes must lie inside the file and match its recorded checksum, and, when the shipped
// archive is given and usable, hold every entry the install makes from it and have been built
// from that very archive.
std::string WorkingArchiveProblem(const std::filesystem::path& working,
                                  const std::filesystem::path& shipped = {});

}  // namespace zv
