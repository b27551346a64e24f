// The first-start install of the game's archive: the shipped compact "game.zxc" of the data
// folder becomes the working copy "temp/game.zxc" in the user folder, through the image
// composition runner, with progress. A working copy that is missing, cannot be opened, is
// cut short or lacks entries of the shipped archive is (re)built; a missing or damaged
// shipped archive is a clear error naming the file and what to do.
#pragma once

#include <filesystem>
#include <string>

#include "render/png_morf.h"

namespace zv {

inline constexpr const char* kShippedArchiveName = "game.zxc";
inline constexpr const char* kWorkingArchiveFolder = "temp";

struct TArchiveInstall {
  std::filesystem::path WorkingArchive;  // <user folder>/temp/game.zxc, ready to open
  bool Installed = false;                // the runner made it during this call
  bool Rebuilt = false;                  // a broken working copy was there and was replaced
  std::string Problem;                   // why the old working copy was replaced
};

// Makes sure "temp/game.zxc" in userFolder is a complete working copy of "game.zxc" in
// dataFolder and returns where it is. Progress is reported only while installing; the
// runner's override folder is the data folder (loose "*.png"/"*.jpg" files there replace
// entries). Raises TKelException with a message for the player.
TArchiveInstall InstallGameArchive(const std::filesystem::path& dataFolder,
                                   const std::filesystem::path& userFolder,
                                   const TPNGMorfProgress& progress = {});

// Why an installed archive cannot be used ("" when it can): it must open, every entry's
// bytes must lie inside the file, and, when the shipped archive is given and readable, hold
// every entry the install makes from it.
std::string WorkingArchiveProblem(const std::filesystem::path& working,
                                  const std::filesystem::path& shipped = {});

}  // namespace zv
