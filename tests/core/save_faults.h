// Fault injection for saves: the save runs in a child process under a full disk (a file size
// limit makes every write past a few bytes fail, as ENOSPC would), a read-only folder (the
// child drops root, or the folder loses its write permission) or a kill at a chosen step.
// The parent then checks what is on disk: the old file must be whole.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zv::test {

enum class TSaveFault { FullDisk, ReadOnlyFolder };

inline const char* FaultName(TSaveFault f) { return f == TSaveFault::FullDisk ? "full disk" : "read-only folder"; }

inline constexpr TSaveFault kSaveFaults[] = {TSaveFault::FullDisk, TSaveFault::ReadOnlyFolder};

// Runs save in a child under the fault. The child exits 0 when save returned true, 1 when it
// returned false (the save failed and said so), 2 when it threw; any other end (a crash, a
// signal) comes back as -1.
inline int SaveUnderFault(TSaveFault fault, const std::filesystem::path& folder, const std::function<bool()>& save) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (fault == TSaveFault::FullDisk) {
      ::signal(SIGXFSZ, SIG_IGN);  // a real full disk sends no signal, only the error
      const rlimit limit{16, 16};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    } else if (::geteuid() == 0) {
      // Root writes anywhere: the child becomes "nobody", for whom the folder is read-only.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    } else {
      ::chmod(folder.c_str(), 0555);
    }
    int code = 2;
    try {
      code = save() ? 0 : 1;
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder.c_str(), 0755);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs save in a child that is killed right after the given step of the atomic save; true
// when it died by that kill.
inline bool KilledDuringSave(const std::function<void(const std::function<void()>& kill)>& save) {
  const pid_t child = ::fork();
  if (child == 0) {
    save([] { ::raise(SIGKILL); });
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace zv::test
