// TSoundLoader: decodes samples for the sound device on a thread of its own, so that loading
// the game's sounds at start-up costs the caller only the copy of their bytes. Each sample
// has its handle in the mixer from the start (silent until its sound arrives); jobs run in
// the order they were queued. Whoever needs a sample's sound now (a play) calls Finish: a job
// the loader has not begun runs at once on the calling thread, one it is running is waited
// for, so a sample is never played before it is ready and never skipped. A sample whose data
// turns out broken stays silent; its handle and the reason wait in TakeFailures.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sound/sound_mixer.h"

namespace zv::platform {

// A sample that did not decode: its handle and why.
struct TSoundLoadFailure {
  uint32_t Handle = 0;
  std::string Why;
};

class TSoundLoader {
public:
  explicit TSoundLoader(TSoundMixer& mixer) : mixer_(mixer) {}
  // Drops the jobs not begun and waits for the one running.
  ~TSoundLoader();
  TSoundLoader(const TSoundLoader&) = delete;
  TSoundLoader& operator=(const TSoundLoader&) = delete;

  // Queues the decoding of a sample reserved in the mixer under `handle`; the thread starts
  // with the first job.
  void Queue(uint32_t handle, std::vector<uint8_t> bytes);
  // Returns once the sample's job has ended (or when it has none).
  void Finish(uint32_t handle);
  // Forgets a job not begun (the sample was freed).
  void Drop(uint32_t handle);
  // Returns once every queued job has ended.
  void FinishAll();
  // The samples that failed since the last call, in the order they failed.
  std::vector<TSoundLoadFailure> TakeFailures();

private:
  struct Job {
    uint32_t Handle = 0;
    std::vector<uint8_t> Bytes;
  };
  void Run();
  // Decodes the job and hands the sound to the mixer, or records the failure.
  void Decode(const Job& job);

  TSoundMixer& mixer_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  std::vector<uint32_t> running_;  // handles being decoded now (the loader's and callers')
  std::vector<TSoundLoadFailure> failures_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace zv::platform
