// The game's two folders: the read-only data folder (the shipped archive "game.zxc", "Sounds",
// "lng") and the user folder that holds everything the game writes (the working archive
// "temp/game.zxc", "options.cfg", players, high scores, logs, levels). A file the game reads
// "from the program folder" is looked for in the user folder first, so that a player can add
// or override one, then in the data folder. Names from data files and from players never
// leave their folder, and are found ignoring case, as on the system the files come from.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct TGameFolders {
  std::filesystem::path Data;  // read only
  std::filesystem::path User;  // written

  // A path in the user folder under the name as given (the spelling the game writes).
  // Nothing when the name is not a safe relative name.
  std::optional<std::filesystem::path> UserFile(std::string_view name) const;
  // The existing file of that relative name, user folder first, then data folder; case is
  // ignored where the exact spelling is missing. Nothing when absent or unsafe.
  std::optional<std::filesystem::path> FindFile(std::string_view name) const;
};

// The folder of the running program.
std::filesystem::path ExecutableFolder();

// The data folder: the program's folder when it holds "game.zxc" (a build tree), else
// "<program folder>/../share/zorvane", else the installed folder given (from the build), else
// the program's folder. The first that holds "game.zxc" wins.
std::filesystem::path FindDataFolder(const std::filesystem::path& programFolder,
                                     const std::filesystem::path& installedDataFolder);

// The user folder: the --data-dir value when given, else $XDG_DATA_HOME/zorvane when that is an
// absolute path, else $HOME/.local/share/zorvane. getenv reads the environment (tests pass
// their own). Empty when no home is known.
std::filesystem::path FindUserFolder(const std::filesystem::path& dataDirOption,
                                     const std::function<const char*(const char*)>& getenv);

// Turns a relative name as data files write it ("temp\game.zxc", "levels1/a.xml") into a
// relative path: backslashes read as "/", "." parts dropped. Nothing for an empty or absolute
// name, a ".." part, or a drive letter.
std::optional<std::filesystem::path> SafeRelativePath(std::string_view name);

// A plain file name: no separators, no "..", not empty, no control characters.
bool IsPlainFileName(std::string_view name);

// The existing entry under folder for the relative path, each part matched exactly or else
// ignoring ASCII case. Nothing when some part is missing.
std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& folder,
                                                      const std::filesystem::path& relative);

}  // namespace zv
