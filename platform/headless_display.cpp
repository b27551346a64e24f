// The headless display: a back buffer, an event queue, a full-screen flag.
#include "platform/headless_display.h"

namespace zv::platform {

namespace {
// 16 selects the 5-6-5 format; every other bit count falls back to 32 bits.
TPixelFormat FormatFor(int bitCount) { return bitCount == 16 ? PixelFormat565() : PixelFormat32(); }
}  // namespace

HeadlessDisplay::HeadlessDisplay(const TDisplayOptions& options)
    : Display(FormatFor(options.BitCount), options.Width, options.Height), fullScreen_(options.FullScreen) {}

void HeadlessDisplay::Show(const TRects& changed) {
  // Nothing is drawn; the count and rectangles are kept for tests to check.
  ++shows_;
  lastChanged_ = changed;
}

bool HeadlessDisplay::SetFullScreen(bool on) {
  fullScreen_ = on;
  return true;
}

bool HeadlessDisplay::PollEvent(TInputEvent& event) {
  if (events_.empty()) return false;
  // Events come out in the order PushEvent queued them.
  event = std::move(events_.front());
  events_.pop_front();
  return true;
}

// Never waits: the timeout is ignored and it returns at once like PollEvent, so a headless run
// never blocks.
bool HeadlessDisplay::WaitEvent(TInputEvent& event, int /*timeoutMs*/) { return PollEvent(event); }

}  // namespace zv::platform
