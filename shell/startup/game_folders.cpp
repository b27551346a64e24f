// Finding the data and user folders and the files in them.
#include "shell/startup/game_folders.h"

#include <system_error>

#include "core/text_helpers.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

// The shipped archive marks the data folder.
constexpr const char* kDataFolderMark = "game.zxc";

bool IsFile(const fs::path& p) {
  // The error_code overload makes a missing or unreadable path give false instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

// Examples: "temp\game.zxc" gives "temp/game.zxc", "./a//b" gives "a/b", and "a/../b" gives
// nothing.
std::optional<fs::path> SafeRelativePath(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::string text(name);
  for (char& c : text)
    if (c == '\\') c = '/';
  // The test comes after backslashes are turned into slashes, so "\x" is turned down as well.
  if (text.front() == '/') return std::nullopt;
  if (text.size() >= 2 && text[1] == ':') return std::nullopt;  // "C:..."
  fs::path out;
  size_t pos = 0;
  // The <= lets the last part, after the final slash, be taken; an empty part from a trailing or
  // doubled slash is skipped.
  while (pos <= text.size()) {
    size_t end = text.find('/', pos);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    for (char c : part)
      if (static_cast<unsigned char>(c) < 32) return std::nullopt;
    out /= part;
  }
  // A name made only of "." parts and slashes, such as "./", leaves nothing.
  if (out.empty()) return std::nullopt;
  return out;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

std::optional<fs::path> FindIgnoringCase(const fs::path& folder, const fs::path& relative) {
  fs::path current = folder;
  for (const fs::path& part : relative) {
    const fs::path exact = current / part;
    std::error_code ec;
    // The exact spelling is tried first, so the folder is listed only when it is missing.
    if (fs::exists(exact, ec)) {
      current = exact;
      continue;
    }
    std::optional<fs::path> found;
    const std::string wanted = part.string();
    // An unreadable folder ends the scan with no match; when several entries differ only by case,
    // the first in directory order wins, and that order is not specified.
    for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
      if (SameTextAscii(it->path().filename().string(), wanted)) {
        found = it->path();
        break;
      }
    }
    if (!found) return std::nullopt;
    current = *found;
  }
  return current;
}

std::optional<fs::path> TGameFolders::UserFile(std::string_view name) const {
  const auto rel = SafeRelativePath(name);
  if (!rel) return std::nullopt;
  return User / *rel;
}

std::optional<fs::path> TGameFolders::FindFile(std::string_view name) const {
  const auto rel = SafeRelativePath(name);
  if (!rel) return std::nullopt;
  for (const fs::path& folder : {User, Data}) {
    if (folder.empty()) continue;
    if (auto found = FindIgnoringCase(folder, *rel)) return found;
  }
  return std::nullopt;
}

fs::path ExecutableFolder() {
  std::error_code ec;
  // /proc/self/exe exists on Linux; when it cannot be read, the current directory is used instead.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec);
  return exe.parent_path();
}

fs::path FindDataFolder(const fs::path& programFolder, const fs::path& installedDataFolder) {
  for (const fs::path& candidate :
       {programFolder, programFolder.parent_path() / "share" / "zorvane", installedDataFolder}) {
    // For the second candidate, lexically_normal turns "bin/../share/zorvane" into
    // "share/zorvane".
    if (!candidate.empty() && IsFile(candidate / kDataFolderMark)) return candidate.lexically_normal();
  }
  return programFolder;
}

fs::path FindUserFolder(const fs::path& dataDirOption,
                        const std::function<const char*(const char*)>& getenv) {
  if (!dataDirOption.empty()) return dataDirOption;
  const char* xdg = getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored and the HOME fallback is used.
  if (xdg != nullptr && *xdg == '/') return fs::path(xdg) / "zorvane";
  const char* home = getenv("HOME");
  if (home != nullptr && *home != 0) return fs::path(home) / ".local" / "share" / "zorvane";
  return {};
}

}  // namespace zv
