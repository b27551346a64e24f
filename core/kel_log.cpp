// The library log: appends stamped lines to its file and keeps the recent ones in memory.
#include "core/kel_log.h"

#include <memory>
#include <system_error>

#include "core/files/file_save.h"
#include "core/tick.h"

namespace zv {

namespace {
constexpr size_t kRecentLines = 2000;
std::unique_ptr<TKelLog>& GlobalLog() {
  static std::unique_ptr<TKelLog> log;
  return log;
}
}  // namespace

TKelLog::TKelLog(std::filesystem::path fileName, uint32_t startTick)
    : FileName(std::move(fileName)), StartTick(startTick), Tick(SystemTick) {
  if (!FileName.empty()) {
    std::error_code ec;
    std::filesystem::remove(FileName, ec);
  }
}

std::string TKelLog::Stamp(uint32_t e) {
  uint32_t s = e / 1000;
  uint32_t m = s / 60;
  return "{" + std::to_string(m) + ":" + std::to_string(s - 60 * m) + ":" +
         std::to_string(e - 1000 * s) + "} ";
}

void TKelLog::Log(const std::string& text) {
  if (!Enabled) return;
  std::string line = Stamp(Tick() - StartTick) + text;
  recent_.push_back(line);
  if (recent_.size() > kRecentLines) recent_.pop_front();
  // A log that cannot be written must not take the game down with it.
  if (!FileName.empty()) AppendToFile(FileName, line + "\r\n");
}

void TKelLog::LogAndShow(const std::string& text) {
  Log(text);
  if (ShowMessage) ShowMessage(text);
}

TKelLog& KelLog() {
  auto& log = GlobalLog();
  if (!log) log = std::make_unique<TKelLog>(std::filesystem::path(), SystemTick());
  return *log;
}

void SetKelLogFolder(const std::filesystem::path& folder) {
  TKelLog& old = KelLog();
  auto fresh = std::make_unique<TKelLog>(folder / "KelInterface.log", old.StartTick);
  fresh->ShowMessage = old.ShowMessage;
  fresh->Enabled = old.Enabled;
  GlobalLog() = std::move(fresh);
}

}  // namespace zv
