// The library log "KelInterface.log": one line per message, "{m:s:ms} text", where the
// chain of failures lands innermost first. Lines are appended, never rewritten.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

namespace zv {

class TKelLog {
public:
  // Creating a log deletes an existing file of that name: every run starts a new log.
  explicit TKelLog(std::filesystem::path fileName, uint32_t startTick);

  std::filesystem::path FileName;
  uint32_t StartTick;
  bool Enabled = true;

  void Log(const std::string& text);
  // Logs, then shows the text to the player through the installed message box (if any).
  void LogAndShow(const std::string& text);

  // The "{m:s:ms} " prefix for a moment e milliseconds after start.
  static std::string Stamp(uint32_t elapsedMs);

  // The latest lines in memory (tests and the on-screen error report read them).
  const std::deque<std::string>& RecentLines() const { return recent_; }
  void ClearRecent() { recent_.clear(); }

  // Where LogAndShow shows its text; the shell installs a message box, tests leave it empty.
  std::function<void(const std::string&)> ShowMessage;
  // Tick source; the system tick unless a test replaces it.
  std::function<uint32_t()> Tick;

private:
  std::deque<std::string> recent_;
};

// The library's one log. Until SetKelLogFolder is called it keeps lines in memory only.
TKelLog& KelLog();
// Starts "KelInterface.log" in the folder (deleting the previous one).
void SetKelLogFolder(const std::filesystem::path& folder);

}  // namespace zv
