// The game's text logs: "Zorvane.log" and the named ones ("Stat.log", "CurrentSurfaces.log")
// in the user folder. Each message is one line "{minutes:seconds:milliseconds} message",
// counted from the start tick, appended at the end of the file (the file is never read back
// and rewritten, so a long run or a crash costs no log lines).
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

namespace zv {

inline constexpr const char* kGameLogName = "Zorvane.log";

class TGameLog {
public:
  TGameLog() = default;
  // folder empty: lines are only kept in memory.
  TGameLog(std::filesystem::path folder, uint32_t startTick, std::function<uint32_t()> tick)
      : folder_(std::move(folder)), startTick_(startTick), tick_(std::move(tick)) {}

  // Appends one stamped line to fileName (a plain name in the log folder), or to
  // "Zorvane.log" when it is empty. A log that cannot be written never stops the game.
  void WriteLog(const std::string& message, const std::string& fileName = {});

  // The line as it is written, for a moment elapsedMs after the start tick.
  static std::string Line(uint32_t elapsedMs, const std::string& message);

  // The latest lines of "Zorvane.log" (tests and the scripted runs read them).
  const std::deque<std::string>& RecentLines() const { return recent_; }

  const std::filesystem::path& Folder() const { return folder_; }
  uint32_t StartTick() const { return startTick_; }

private:
  std::filesystem::path folder_;
  uint32_t startTick_ = 0;
  std::function<uint32_t()> tick_;
  std::deque<std::string> recent_;
};

}  // namespace zv
