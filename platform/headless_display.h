// HeadlessDisplay: the display with no window, for tests, benchmarks and scripted runs. It keeps
// the presented screen (32 or 16 bits) and takes its events from a queue that the input script
// fills; it can save what was presented as a PNG.
#pragma once

#include <deque>

#include "platform/display.h"

namespace zv::platform {

class HeadlessDisplay : public Display {
public:
  explicit HeadlessDisplay(const TDisplayOptions& options = {});

  void Show(const TRects& changed) override;
  bool SetFullScreen(bool on) override;
  bool IsFullScreen() const override { return fullScreen_; }
  bool PollEvent(TInputEvent& event) override;
  bool WaitEvent(TInputEvent& event, int timeoutMs) override;

  // Queues an event for PollEvent (the input script does this).
  void PushEvent(const TInputEvent& event) { events_.push_back(event); }

  // How many times Show ran and the rectangles of the last one.
  int ShowCount() const { return shows_; }
  const TRects& LastChanged() const { return lastChanged_; }

private:
  std::deque<TInputEvent> events_;
  bool fullScreen_ = false;
  int shows_ = 0;
  TRects lastChanged_;
};

}  // namespace zv::platform
