// Appending stamped lines to the game's logs.
#include "shell/startup/game_log.h"

#include "core/files/file_save.h"
#include "core/kel_log.h"
#include "shell/startup/game_folders.h"

namespace zv {

namespace {
constexpr size_t kRecentLines = 500;
}

std::string TGameLog::Line(uint32_t elapsedMs, const std::string& message) {
  return TKelLog::Stamp(elapsedMs) + message;
}

void TGameLog::WriteLog(const std::string& message, const std::string& fileName) {
  // With no tick function the time is the start tick, so every line is stamped as elapsed 0.
  const uint32_t now = tick_ ? tick_() : startTick_;
  const std::string line = Line(now - startTick_, message);
  const std::string name = fileName.empty() ? std::string(kGameLogName) : fileName;
  // Only lines of the main log are kept in memory, the newest 500, with the oldest dropped first.
  if (name == kGameLogName) {
    recent_.push_back(line);
    if (recent_.size() > kRecentLines) recent_.pop_front();
  }
  // The in-memory copy is kept even when there is no folder or the name is not a plain file name.
  if (folder_.empty() || !IsPlainFileName(name)) return;
  AppendToFile(folder_ / name, line + "\r\n");
}

}  // namespace zv
