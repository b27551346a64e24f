// Atomic file replacement, appending and whole-file reading on POSIX.
#include "core/files/file_save.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

bool Fail(std::string* error, const std::filesystem::path& path, const char* what, int err) {
  if (error) *error = path.string() + ": " + what + ": " + std::strerror(err);
  return false;
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// The temporary's name for a file: hidden, and marked by the six characters mkstemp fills in.
std::string TemporaryPattern(const std::filesystem::path& path) {
  // For "saves/game.zxc" this gives ".game.zxc.XXXXXX"; TemporaryTarget below undoes exactly this
  // shape.
  return "." + path.filename().string() + ".XXXXXX";
}

// The file a temporary was to replace: "." + target + "." + six letters or digits; "" when
// the name is no temporary.
std::string TemporaryTarget(const std::string& name) {
  // Nine is the shortest match: a dot, a one-character target, a dot and six characters. For
  // ".game.zxc.Ab3dE9" (16 long) index 9 is the dot and substr(1, 8) gives "game.zxc".
  if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return {};
  for (size_t i = name.size() - 6; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return {};
  return name.substr(1, name.size() - 8);
}

}  // namespace

// Returns the descriptor or -1 with *error filled; a directory, FIFO or device is opened only long
// enough to be refused.
int OpenRegularFile(const std::filesystem::path& path, std::string* error) {
  // Non-blocking, so that opening a FIFO returns at once; cleared again for a regular file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    Fail(error, path, "cannot open", errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    Fail(error, path, "cannot open", err);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = path.string() + ": cannot open: it is not a regular file";
    // Set so a caller reading errno after -1 sees a failure code here too; the other failures
    // leave errno from open or fstat.
    errno = EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Removes only temporaries whose target is in savedNames: with {"game.zxc"}, ".game.zxc.Ab3dE9"
// goes and ".notes.txt.Ab3dE9" stays. Returns the names removed; every error is swallowed.
std::vector<std::string> RemoveStaleTemporaries(const std::filesystem::path& folder,
                                                const std::vector<std::string>& savedNames) {
  std::vector<std::string> removed;
  std::error_code ec;
  // The error_code forms never throw; the first directory error ends the walk.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string target = TemporaryTarget(name);
    std::error_code typeEc;
    // is_symlink comes first because is_regular_file follows links, so a link to a regular file
    // would otherwise be deleted.
    if (target.empty() || std::find(savedNames.begin(), savedNames.end(), target) == savedNames.end() ||
        it->is_symlink(typeEc) || !it->is_regular_file(typeEc))
      continue;
    std::error_code rmEc;
    if (std::filesystem::remove(it->path(), rmEc)) removed.push_back(name);
  }
  return removed;
}

bool SaveFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error) {
  return SaveFileAtomically(path, bytes, error, nullptr);
}

bool SaveFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error, const TSaveStepObserver& afterStep) {
  // Does nothing when no observer was given, so the four-argument form called with nullptr behaves
  // like the plain save.
  const auto step = [&](TSaveStep done) {
    if (afterStep) afterStep(done);
  };
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::string tmpl = (folder / TemporaryPattern(path)).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return Fail(error, path, "cannot create a temporary file", errno);
  ::fchmod(fd, 0644);
  // Steps are reported in the order TemporaryCreated, Written, Flushed, Renamed, FolderFlushed,
  // each only once its work has succeeded; a failure stops the reports.
  step(TSaveStep::TemporaryCreated);
  const bool written = WriteAll(fd, bytes.data(), bytes.size());
  // Reported before fsync, so an observer can see Written followed by a failure.
  if (written) step(TSaveStep::Written);
  if (!written || ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(tmpl.c_str());
    return Fail(error, path, "cannot write", err);
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    return Fail(error, path, "cannot write", err);
  }
  step(TSaveStep::Flushed);
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    return Fail(error, path, "cannot replace", err);
  }
  step(TSaveStep::Renamed);
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);  // a folder that cannot be flushed still holds the renamed file
    ::close(dir);
  }
  // Reported even when the folder could not be opened or flushed.
  step(TSaveStep::FolderFlushed);
  return true;
}

bool SaveFileAtomically(const std::filesystem::path& path, std::string_view text,
                        std::string* error) {
  return SaveFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      error);
}

bool AppendToFile(const std::filesystem::path& path, std::string_view text, std::string* error) {
  // Non-blocking: a FIFO without a reader fails at once instead of hanging the game.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return Fail(error, path, "cannot open", errno);
  struct stat st {};
  // A failed fstat is reported with the same "not a regular file" message, without the errno text.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = path.string() + ": cannot append: it is not a regular file";
    return false;
  }
  bool ok = WriteAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  int err = errno;
  ::close(fd);
  return ok ? true : Fail(error, path, "cannot append", err);
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string* error) {
  // OpenRegularFile has already filled *error on failure, so only false is returned here.
  int fd = OpenRegularFile(path, error);
  if (fd < 0) return false;
  out.clear();
  char buf[65536];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return Fail(error, path, "cannot read", err);
    }
    if (r == 0) break;
    out.append(buf, static_cast<size_t>(r));
  }
  ::close(fd);
  return true;
}

}  // namespace zv
