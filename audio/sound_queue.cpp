// The sound queue's walk, once per frame.
#include "audio/sound_queue.h"

namespace zv {

void AddSoundEffect(TSoundEffects& queue, const std::string& name, int32_t volume, int32_t offTime,
                    int32_t onTime, int32_t interval, bool repeat, int32_t playTick,
                    int32_t frameTick) {
  TSoundEffect e;
  e.Name = name;
  e.Volume = volume;
  e.OffTime = offTime;
  e.OnTime = onTime;
  e.Interval = interval;
  e.Repeat = repeat;
  // A play tick of -1 means the frame tick, so the sound plays on the first later frame.
  e.PlayTime = playTick == -1 ? frameTick : playTick;
  // The first on-window opens at the first play.
  e.WindowStart = e.PlayTime;
  queue.push_back(std::move(e));
}

void TickSoundQueue(TSoundEffects& queue, int32_t frameTick,
                    const std::function<void(const TSoundEffect&)>& play) {
  // The index is advanced by hand, because erasing an entry brings the next one into slot i.
  for (size_t i = 0; i < queue.size();) {
    TSoundEffect& e = queue[i];
    // The check is strict: a sound due at 1000 plays on a frame with tick 1001 or later.
    if (e.PlayTime >= frameTick) {
      ++i;
      continue;
    }
    if (!e.Repeat) {
      // The entry is moved out before erasing, and play runs after the erase, so sounds that play
      // adds are appended to the queue and not lost.
      const TSoundEffect due = std::move(e);
      queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
      play(due);
      continue;
    }
    bool due = false;
    if (e.OnTime < 1) {
      due = true;
    } else if (e.WindowStart < frameTick) {
      if (frameTick < e.WindowStart + e.OnTime)
        due = true;
      else
        e.WindowStart += e.OnTime + e.OffTime;
    }
    ++i;
    if (due) {
      e.PlayTime = frameTick + e.Interval;
      // e may point into storage that play's push_back reallocates, so play gets a copy, and i is
      // advanced beforehand.
      const TSoundEffect copy = e;  // play may add to the queue
      play(copy);
    }
  }
}

}  // namespace zv
