// The sound device's loader thread: a queue of samples decoded one after another, and the
// callers that need one of them at once.
#include "platform/sound/sound_loader.h"

#include <algorithm>

#include "platform/sound/sound_decode.h"

namespace zv::platform {

// Queued jobs are cleared and Run returns at its next wake; join waits for a decode already
// running.
TSoundLoader::~TSoundLoader() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TSoundLoader::Queue(uint32_t handle, std::vector<uint8_t> bytes) {
  {
    std::lock_guard guard(lock_);
    queue_.push_back({handle, std::move(bytes)});
    // The thread starts with the first job, under the lock, so only one is ever made.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

void TSoundLoader::Run() {
  std::unique_lock guard(lock_);
  for (;;) {
    // Stopping wins over jobs still queued.
    changed_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // `running_` lets Finish and FinishAll see a job that has left the queue but not yet ended.
    running_.push_back(job.Handle);
    // Unlocked while decoding, so Queue, Finish and TakeFailures are not held up.
    guard.unlock();
    Decode(job);
    guard.lock();
    std::erase(running_, job.Handle);
    changed_.notify_all();
  }
}

void TSoundLoader::Decode(const Job& job) {
  TPcm pcm;
  std::string why;
  if (DecodeSample(job.Bytes.data(), job.Bytes.size(), pcm, &why)) {
    mixer_.SetSamplePcm(job.Handle, std::move(pcm));
    return;
  }
  // The lock is needed only for `failures_`; SetSamplePcm above is called without it.
  std::lock_guard guard(lock_);
  failures_.push_back({job.Handle, why.empty() ? std::string("cannot decode") : why});
}

void TSoundLoader::Finish(uint32_t handle) {
  std::unique_lock guard(lock_);
  const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.Handle == handle; });
  if (queued != queue_.end()) {
    // Not begun: decoded here and now rather than after the jobs before it.
    Job job = std::move(*queued);
    queue_.erase(queued);
    running_.push_back(handle);
    guard.unlock();
    Decode(job);
    guard.lock();
    std::erase(running_, handle);
    changed_.notify_all();
    return;
  }
  // Waits until no thread is decoding the handle; a handle never queued, or already done, returns
  // at once.
  changed_.wait(guard, [&] { return std::find(running_.begin(), running_.end(), handle) == running_.end(); });
}

void TSoundLoader::Drop(uint32_t handle) {
  std::lock_guard guard(lock_);
  std::erase_if(queue_, [&](const Job& j) { return j.Handle == handle; });
}

void TSoundLoader::FinishAll() {
  std::unique_lock guard(lock_);
  changed_.wait(guard, [this] { return queue_.empty() && running_.empty(); });
}

std::vector<TSoundLoadFailure> TSoundLoader::TakeFailures() {
  std::lock_guard guard(lock_);
  // Hands over the collected failures and leaves the list empty.
  return std::exchange(failures_, {});
}

}  // namespace zv::platform
