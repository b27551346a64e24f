// The sound queue: sounds waiting for their time. A one-shot sound plays once in the first
// frame after its tick and leaves the queue; a repeating one plays every Interval ms, either
// always (OnTime below 1) or only within windows of OnTime ms separated by OffTime ms.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv {

struct TSoundEffect {
  std::string Name;        // file name in the music list
  int32_t PlayTime = 0;    // tick at which it plays next
  bool Repeat = false;     // the entry stays after playing
  int32_t Interval = 0;    // with Repeat: ms from one play to the next
  int32_t OnTime = 0;      // with Repeat: length of the window it plays in; below 1 = always
  int32_t OffTime = 0;     // with Repeat: pause between windows
  int32_t WindowStart = 0; // start tick of the current window
  int32_t Volume = 100;    // percent of the option volumes
};

using TSoundEffects = std::vector<TSoundEffect>;

// Appends a sound; `playTick` -1 means the frame tick (it plays in the next frame).
void AddSoundEffect(TSoundEffects& queue, const std::string& name, int32_t volume, int32_t offTime,
                    int32_t onTime, int32_t interval, bool repeat, int32_t playTick,
                    int32_t frameTick);

// Plays what is due at the frame tick through `play` and moves the repeating ones on.
void TickSoundQueue(TSoundEffects& queue, int32_t frameTick,
                    const std::function<void(const TSoundEffect&)>& play);

}  // namespace zv
