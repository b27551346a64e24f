// Atomic file replacement, appending and whole-file reading on POSIX.
#include "core/file_save.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

// Always returns false, so callers can return its result directly; with error given it reads like
// "saves/game.xml: cannot write: " followed by the strerror text.
bool Fail(std::string* error, const std::filesystem::path& path, const char* what, int err) {
  if (error) *error = path.string() + ": " + what + ": " + std::strerror(err);
  return false;
}

// write may accept fewer bytes than asked, so the loop advances by what was written; an
// interrupted call is retried, and n = 0 returns true without writing.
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

}  // namespace

bool SaveFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  // For "saves/game.xml" the pattern is "saves/.game.xml.XXXXXX"; keeping it in the same folder
  // lets rename replace the file in one step.
  std::string tmpl = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  // mkstemp rewrites the six X characters in tmpl itself, so tmpl then names the real temporary
  // for rename and unlink.
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return Fail(error, path, "cannot create a temporary file", errno);
  ::fchmod(fd, 0644);
  // The data is flushed before the rename, so the name never points at bytes still waiting to be
  // written.
  if (!WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
    // errno is saved first because close and unlink may overwrite it.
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
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    return Fail(error, path, "cannot replace", err);
  }
  // Flushing the folder makes the rename itself last.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);  // a folder that cannot be flushed still holds the renamed file
    ::close(dir);
  }
  return true;
}

bool SaveFileAtomically(const std::filesystem::path& path, std::string_view text,
                        std::string* error) {
  return SaveFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      error);
}

bool AppendToFile(const std::filesystem::path& path, std::string_view text, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, path, "cannot open", errno);
  bool ok = WriteAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  int err = errno;
  ::close(fd);
  return ok ? true : Fail(error, path, "cannot append", err);
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(error, path, "cannot open", errno);
  // Cleared only after a successful open, so a file that cannot be opened leaves out unchanged.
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
