// The millisecond tick the frames read: the system tick on a real run, a virtual clock that the
// input script advances on a headless run, so that scripted runs are repeatable.
#pragma once

#include <cstdint>

namespace zv::platform {

class TClock {
public:
  virtual ~TClock() = default;
  virtual uint32_t Tick() const = 0;
};

// Milliseconds of the monotonic clock since start plus a fixed positive offset.
class TSystemClock : public TClock {
public:
  uint32_t Tick() const override;
};

// Starts where the system tick starts (never 0 or -1) and moves only when told.
class TVirtualClock : public TClock {
public:
  static constexpr uint32_t kStart = 1000;
  uint32_t Tick() const override { return now_; }
  void Advance(uint32_t ms) { now_ += ms; }

private:
  uint32_t now_ = kStart;
};

}  // namespace zv::platform
