// The input recorder of `zorvane --record FILE`: every input event the game handles and the
// time between them, written as a headless script (docs/headless-scripts.md) with the run's
// seed, so that `zorvane --headless --script FILE` plays the same game again. Each line is
// appended as it happens: a run that crashes leaves the file whole up to that moment.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/input_event.h"

namespace zv {

class TInputRecorder {
public:
  // Starts the file (replacing an old one) with its header and the seed; false with the
  // reason when it cannot be written.
  bool Open(const std::filesystem::path& file, uint32_t seed, uint32_t now, std::string& error);
  bool IsOpen() const { return !file_.empty(); }
  const std::filesystem::path& File() const { return file_; }

  // An event as the game is about to handle it, at the frame clock's time.
  void Event(const platform::TInputEvent& event, uint32_t now);
  // A frame ran at this time.
  void Frame(uint32_t now);
  // The run ends: the time since the last event or frame is written.
  void Close(uint32_t now);

private:
  void Line(const std::string& text);
  // Writes the time passed until now as waits that give the same frames on replay.
  void FlushTime(uint32_t now);
  void MoveTo(int x, int y);

  std::filesystem::path file_;
  uint32_t last_ = 0;       // the time written up to
  uint32_t frames16_ = 0;   // whole 16 ms frames since last_, not written yet
  int mouseX_ = -1;
  int mouseY_ = -1;
};

// A text as one word of a script: in double quotes, with \" and \\.
std::string ScriptQuoted(const std::string& text);

}  // namespace zv
