// Writing the input of a run as a headless script, line by line.
#include "shell/headless/input_recorder.h"

#include <ctime>

#include "core/files/file_save.h"
#include "shell/headless/headless_script.h"
#include "shell/headless/script_keys.h"

namespace zv {

namespace {

using platform::TInputEvent;
using platform::TInputKind;

// Any button code other than right or middle is written as left.
const char* ButtonName(int button) {
  return button == platform::kButtonRight ? "right" : button == platform::kButtonMiddle ? "middle" : "left";
}

}  // namespace

// Backslash-escapes each quote and backslash and adds the outer quotes: the text say "hi" becomes
// "say \"hi\"".
std::string ScriptQuoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // A line end would end the command: typed text never holds one.
    out += (c == '\n' || c == '\r') ? ' ' : c;
  }
  return out + "\"";
}

// The header and seed are written before file_ is set, so a failed write leaves the recorder
// closed and every later call does nothing. last_ starts at now, so the first wait counts from the
// opening.
bool TInputRecorder::Open(const std::filesystem::path& file, uint32_t seed, uint32_t now, std::string& error) {
  std::string head =
      "# The input of one run of Zorvane, recorded with --record. To play it again:\n"
      "#   zorvane --headless --script " + file.filename().string() + " --shots DIR\n"
      "# (with --data-dir of a copy of the user folder the run started from, for the same start).\n"
      "seed " + std::to_string(seed) + "\n";
  if (!SaveFileAtomically(file, std::string_view(head), &error)) return false;
  file_ = file;
  last_ = now;
  return true;
}

void TInputRecorder::Line(const std::string& text) {
  // Each line is appended as soon as it is produced; nothing is written once the recorder is
  // closed.
  if (!file_.empty()) AppendToFile(file_, text + "\n");
}

void TInputRecorder::FlushTime(uint32_t now) {
  // Whole frames first, as one wait (it replays as the same frames), then what is left since.
  uint32_t rest = now - last_;
  if (frames16_ > 0) {
    Line("wait " + std::to_string(frames16_ * kScriptFrameMs));
    rest -= frames16_ * kScriptFrameMs;
    frames16_ = 0;
  }
  if (rest > 0) Line("wait " + std::to_string(rest));
  last_ = now;
}

// A frame exactly one frame length after the unwritten time is only counted; any other gap flushes
// everything. Frames at 16, 32 and 48 pile up as 3, and a frame at 70 then writes wait 48 and wait
// 22.
void TInputRecorder::Frame(uint32_t now) {
  if (file_.empty()) return;
  const uint32_t sinceWritten = now - last_ - frames16_ * kScriptFrameMs;
  if (sinceWritten == static_cast<uint32_t>(kScriptFrameMs)) {
    ++frames16_;
    return;
  }
  FlushTime(now);
}

void TInputRecorder::MoveTo(int x, int y) {
  // A move to the same spot writes nothing; since the position starts at -1, -1, the first real
  // position is written.
  if (x == mouseX_ && y == mouseY_) return;
  mouseX_ = x;
  mouseY_ = y;
  Line("move " + std::to_string(x) + " " + std::to_string(y));
}

// Each event that writes a line first flushes the elapsed time, so the replay waits before it.
// Button and wheel events move the pointer first, because their commands carry no position.
void TInputRecorder::Event(const TInputEvent& e, uint32_t now) {
  if (file_.empty()) return;
  switch (e.Kind) {
    case TInputKind::MouseMove:
      FlushTime(now);
      MoveTo(e.X, e.Y);
      return;
    case TInputKind::MouseDown:
    case TInputKind::MouseUp:
      FlushTime(now);
      MoveTo(e.X, e.Y);
      Line(std::string(e.Kind == TInputKind::MouseDown ? "down " : "up ") + ButtonName(e.Button));
      return;
    case TInputKind::MouseWheel:
      FlushTime(now);
      MoveTo(e.X, e.Y);
      // The wheel delta becomes notches by integer division.
      Line("wheel " + std::to_string(e.WheelDelta / platform::kWheelDeltaPerNotch));
      return;
    case TInputKind::KeyDown:
    case TInputKind::KeyUp: {
      FlushTime(now);
      const std::string name = ScriptKeyName(e.Key);
      const char* how = e.Kind == TInputKind::KeyDown ? "down" : "up";
      // A key with no script name is kept only as a comment line.
      Line(name.empty() ? "# key " + std::to_string(e.Key) + " " + how + " (no script name)"
                        : "key " + name + " " + how);
      return;
    }
    case TInputKind::Text:
      FlushTime(now);
      Line("text " + ScriptQuoted(e.Text));
      return;
    case TInputKind::FocusGained:
    case TInputKind::FocusLost:
      FlushTime(now);
      Line(e.Kind == TInputKind::FocusLost ? "focus lost" : "focus gained");
      return;
    case TInputKind::Quit:
      FlushTime(now);
      Line("quit");
      return;
    // These events write nothing and leave the time unflushed.
    case TInputKind::Exposed:
    case TInputKind::None:
      return;
  }
}

// Flushes the remaining time and clears file_, after which every call does nothing until Open is
// called again.
void TInputRecorder::Close(uint32_t now) {
  if (file_.empty()) return;
  FlushTime(now);
  Line("# end of the recording");
  file_.clear();
}

}  // namespace zv
