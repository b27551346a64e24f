// Loading a list of archive pictures on several threads. Decoding PNG and JPEG data is most
// of a picture's cost and needs nothing but its bytes and the pixel format, so it runs on
// worker threads; reading the archive, the store and the log stay on the calling thread, which
// appends the surfaces in list order. The store, its order and the log therefore come out as
// if the pictures had been loaded one after another.
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>

#include "core/files/file_folder.h"
#include "render/kel_game_exception.h"
#include "render/surf_engine.h"

namespace zv {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

// TSurfEngine::DecodePictureSurface, handed in because it is private to the engine.
using TDecodeSurface = bool (*)(const TPixelFormat&, std::span<const uint8_t>, bool, bool, const std::string&,
                                const std::string&, TSurface&, std::string&);

// What became of one request's entry before its turn.
struct TBatchSlot {
  size_t SameAs = kNone;  // an earlier request of the same picture: its outcome is this one's
  bool Job = false;       // read and decoded here (not in the store, not a repetition)
  bool Missing = false;   // the archive has no such entry
  bool Queued = false;    // handed to the decoder: read the outcome only after WaitFor
  TMemoryStream Bytes;    // the entry until it is decoded
  // The outcome, written by the thread that decoded it.
  bool Loaded = false;
  bool Taken = false;     // its surface went to the store
  bool OutOfMemory = false;
  std::exception_ptr Error;
  std::string FailedWhat;  // the name a failure is logged under
  std::string Why;         // empty unless it failed
  TSurface Surface;
};

// The decoding shared by the workers and the calling thread: jobs are handed out in list
// order, and each slot is marked decoded under the lock once its outcome is written.
class TBatchDecoder {
public:
  TBatchDecoder(const TPixelFormat& format, std::span<const TPictureRequest> requests,
                std::vector<TBatchSlot>& slots, std::vector<size_t> jobs,
                TDecodeSurface decode)
      : format_(format), requests_(requests), slots_(slots), jobs_(std::move(jobs)),
        decoded_(slots.size(), 0), decode_(decode) {}

  // A worker's life: decode until no job is left.
  void Work() {
    while (DecodeNext()) {
    }
  }

  // Returns once slot i is decoded; the calling thread decodes other jobs while it waits.
  void WaitFor(size_t i) {
    for (;;) {
      std::unique_lock guard(lock_);
      if (decoded_[i]) return;
      if (next_ < jobs_.size()) {
        guard.unlock();
        DecodeNext();
        continue;
      }
      changed_.wait(guard, [&] { return decoded_[i] != 0; });
      return;
    }
  }

  // No further job is handed out (the calling thread gave up on the batch).
  void Cancel() {
    std::lock_guard guard(lock_);
    next_ = jobs_.size();
  }

private:
  bool DecodeNext() {
    size_t slot;
    {
      std::lock_guard guard(lock_);
      if (next_ >= jobs_.size()) return false;
      slot = jobs_[next_++];
    }
    Decode(requests_[slot], slots_[slot]);
    {
      std::lock_guard guard(lock_);
      decoded_[slot] = 1;
    }
    changed_.notify_all();
    return true;
  }

  void Decode(const TPictureRequest& request, TBatchSlot& slot) const {
    try {
      slot.FailedWhat = request.EntryName.empty() ? request.Name : request.EntryName;
      // An archive picture: a PNG always gets an alpha plane, as LoadPNGFromFolder gives it.
      slot.Loaded = decode_(format_, slot.Bytes.Bytes(), request.Png, true, request.Name,
                            request.EntryName, slot.Surface, slot.Why);
      slot.Bytes = TMemoryStream();
    } catch (const std::bad_alloc&) {
      slot.OutOfMemory = true;
    } catch (...) {
      slot.Error = std::current_exception();
    }
  }

  const TPixelFormat format_;
  std::span<const TPictureRequest> requests_;
  std::vector<TBatchSlot>& slots_;
  const std::vector<size_t> jobs_;
  std::mutex lock_;
  std::condition_variable changed_;
  size_t next_ = 0;
  std::vector<char> decoded_;
  TDecodeSurface decode_;
};

// The workers of one batch; leaving the scope (also by an exception) stops handing out jobs
// and joins them.
class TBatchWorkers {
public:
  TBatchWorkers(TBatchDecoder& decoder, int count) : decoder_(decoder) {
    for (int i = 0; i < count; ++i) threads_.emplace_back([&decoder] { decoder.Work(); });
  }
  ~TBatchWorkers() {
    decoder_.Cancel();
    for (std::thread& t : threads_) t.join();
  }
  TBatchWorkers(const TBatchWorkers&) = delete;
  TBatchWorkers& operator=(const TBatchWorkers&) = delete;

private:
  TBatchDecoder& decoder_;
  std::vector<std::thread> threads_;
};

int BatchThreads(int asked) {
  if (asked > 0) return std::min(asked, TSurfEngine::kMaxBatchThreads);
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(cores), 1, TSurfEngine::kMaxBatchThreads);
}

}  // namespace

void TSurfEngine::LoadPictureBatch(TFileFolder& archive, std::span<const TPictureRequest> requests,
                                   const std::function<void(size_t)>& afterEach, int threads) {
  // Read what is to be decoded: each picture once, none already in the store.
  std::vector<TBatchSlot> slots(requests.size());
  std::vector<size_t> jobs;
  std::unordered_map<std::string, size_t> first;
  for (size_t i = 0; i < requests.size(); ++i) {
    const TPictureRequest& r = requests[i];
    TBatchSlot& slot = slots[i];
    if (IndexOfSurface(r.Name) >= 0) continue;
    const auto [at, isNew] = first.try_emplace(r.Name, i);
    if (!isNew) {
      const TPictureRequest& earlier = requests[at->second];
      if (earlier.EntryName == r.EntryName && earlier.Png == r.Png) slot.SameAs = at->second;
      continue;  // another picture under a name taken earlier in the list: loaded at its turn
    }
    slot.Job = true;
    try {
      if (!archive.ReadEntry(r.EntryName, slot.Bytes)) {
        slot.Missing = true;
        continue;
      }
    } catch (const std::exception& e) {
      slot.FailedWhat = r.EntryName;
      slot.Why = e.what();
      continue;
    }
    slot.Queued = true;
    jobs.push_back(i);
  }

  TBatchDecoder decoder(Format, requests, slots, jobs, &TSurfEngine::DecodePictureSurface);
  TBatchWorkers workers(decoder, jobs.empty() ? 0 : BatchThreads(threads) - 1);
  for (size_t i = 0; i < requests.size(); ++i) {
    const TPictureRequest& r = requests[i];
    if (IndexOfSurface(r.Name) < 0) {
      const size_t from = slots[i].SameAs != kNone ? slots[i].SameAs : i;
      TBatchSlot& slot = slots[from];
      if (!slot.Job || slot.Taken) {
        // Nothing prepared for this turn (another picture under a name taken earlier, or the
        // store changed under the list): loaded as one by one.
        LoadPictureEntry(archive, r.Png, r.Name, r.EntryName);
      } else if (!slot.Missing) {
        if (slot.Queued) decoder.WaitFor(from);
        if (slot.OutOfMemory) throw KelException(SurfErrorMessage("CreateSurface."));
        if (slot.Error) std::rethrow_exception(slot.Error);
        if (slot.Loaded) {
          Surfaces.push_back(std::move(slot.Surface));
          slot.Taken = true;
        } else {
          LogLoadFailure(slot.FailedWhat, slot.Why);
        }
      }
    }
    if (afterEach) afterEach(i);
  }
}

}  // namespace zv
