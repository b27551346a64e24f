// The mixer: samples and modules summed in floats, scaled by their volumes and the global
// ones, then limited to the 16-bit range without a hard edge.
#include "platform/sound/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace zv::platform {

namespace {

// The limiter keeps the output below this level: it lowers its gain at once when a frame
// would pass it and lets it come back over about a tenth of a second.
constexpr float kLimitLevel = 0.89f;  // about -1 dB
// Gain recovers linearly by 1/4410 per frame, so a gain of 0.5 takes 2205 frames (about 50 ms) to
// get back to 1.
constexpr float kReleasePerFrame = 1.0f / (0.1f * kMixRate);
// Render mixes and limits at most this many frames at a time, which bounds scratch_ and the stack
// buffer of the 16-bit Render.
constexpr size_t kBlockFrames = 512;

// Volumes are clamped to 0..100 before scaling, so 150 gives 1.0 and -5 gives 0.
float Gain(int volume) { return std::clamp(volume, 0, TSoundMixer::kVolumeMax) / 100.0f; }

}  // namespace

TSoundMixer::Sample* TSoundMixer::FindSample(uint32_t handle) {
  for (Sample& s : samples_)
    if (s.Handle == handle) return &s;
  return nullptr;
}

TSoundMixer::Music* TSoundMixer::FindMusic(uint32_t handle) {
  for (Music& m : musics_)
    if (m.Handle == handle) return &m;
  return nullptr;
}

const TSoundMixer::Music* TSoundMixer::FindMusic(uint32_t handle) const {
  for (const Music& m : musics_)
    if (m.Handle == handle) return &m;
  return nullptr;
}

// Samples and modules take handles from the one counter, which starts at 1, so no sample gets
// handle 0.
uint32_t TSoundMixer::AddSample(TPcm pcm, int maxPlaybacks) {
  std::lock_guard guard(lock_);
  Sample s;
  s.Handle = nextHandle_++;
  s.Pcm = std::make_shared<const TPcm>(std::move(pcm));
  // A count below 1 still allows one playback, so PlaySample always has a voice to replace once
  // the sample is busy.
  s.MaxPlaybacks = std::max(1, maxPlaybacks);
  samples_.push_back(std::move(s));
  return samples_.back().Handle;
}

// The reserved sample holds an empty TPcm rather than a null pointer, so PlaySample can read its
// frame count and skips it.
uint32_t TSoundMixer::ReserveSample(int maxPlaybacks) { return AddSample(TPcm{}, maxPlaybacks); }

void TSoundMixer::SetSamplePcm(uint32_t sample, TPcm pcm) {
  auto sound = std::make_shared<const TPcm>(std::move(pcm));  // made outside the lock
  std::lock_guard guard(lock_);
  // Voices already playing keep the sound they started with; only later plays use the new one.
  if (Sample* s = FindSample(sample)) s->Pcm = std::move(sound);
}

void TSoundMixer::PlaySample(uint32_t sample, int volume) {
  std::lock_guard guard(lock_);
  const Sample* s = FindSample(sample);
  // Unknown handles and samples without frames, such as a reservation not yet filled, play
  // nothing.
  if (s == nullptr || s->Pcm->FrameCount() == 0) return;
  Voice* oldest = nullptr;
  int busy = 0;
  for (Voice& v : voices_) {
    if (v.Sample != sample) continue;
    ++busy;
    // The voice with the largest Position has played longest and is the one replaced.
    if (oldest == nullptr || v.Position > oldest->Position) oldest = &v;
  }
  Voice fresh{sample, s->Pcm, 0, Gain(volume)};
  // With MaxPlaybacks 2 and two voices at frames 300 and 900, the one at 900 restarts at 0 with
  // the new gain, and no third voice is added.
  if (busy >= s->MaxPlaybacks && oldest != nullptr)
    *oldest = std::move(fresh);
  else
    voices_.push_back(std::move(fresh));
}

void TSoundMixer::StopSample(uint32_t sample) {
  std::lock_guard guard(lock_);
  std::erase_if(voices_, [&](const Voice& v) { return v.Sample == sample; });
}

// Handles are not handed out again, so a later PlaySample with this handle finds nothing.
void TSoundMixer::FreeSample(uint32_t sample) {
  std::lock_guard guard(lock_);
  std::erase_if(voices_, [&](const Voice& v) { return v.Sample == sample; });
  std::erase_if(samples_, [&](const Sample& s) { return s.Handle == sample; });
}

uint32_t TSoundMixer::AddMusic(std::unique_ptr<IMusicSource> source) {
  // A null source gets no handle; the 0 tells the caller nothing was added.
  if (source == nullptr) return 0;
  std::lock_guard guard(lock_);
  Music m;
  m.Handle = nextHandle_++;
  m.Source = std::move(source);
  musics_.push_back(std::move(m));
  return musics_.back().Handle;
}

void TSoundMixer::PlayMusic(uint32_t music, int32_t order) {
  std::lock_guard guard(lock_);
  Music* m = FindMusic(music);
  if (m == nullptr) return;
  // A negative order starts from the first one; the volume and any slide in progress are kept.
  m->Source->Restart(std::max(order, 0));
  m->Playing = true;
}

void TSoundMixer::StopMusic(uint32_t music) {
  std::lock_guard guard(lock_);
  if (Music* m = FindMusic(music)) m->Playing = false;
}

void TSoundMixer::FreeMusic(uint32_t music) {
  std::unique_ptr<IMusicSource> dying;  // destroyed outside the lock
  {
    std::lock_guard guard(lock_);
    for (auto it = musics_.begin(); it != musics_.end(); ++it)
      if (it->Handle == music) {
        // Moving the source out lets its destructor run after the guard is released, so a Render
        // waiting on the lock is not held up by it.
        dying = std::move(it->Source);
        musics_.erase(it);
        break;
      }
  }
}

void TSoundMixer::SetMusicVolume(uint32_t music, int volume) {
  std::lock_guard guard(lock_);
  if (Music* m = FindMusic(music)) {
    // Setting Target too and clearing Step ends any slide, so it cannot move the volume away
    // again.
    m->Volume = m->Target = std::clamp(volume, 0, kVolumeMax);
    m->Step = 0;
  }
}

void TSoundMixer::SlideMusicVolume(uint32_t music, int volume, int ms) {
  std::lock_guard guard(lock_);
  Music* m = FindMusic(music);
  if (m == nullptr) return;
  m->Target = std::clamp(volume, 0, kVolumeMax);
  if (ms <= 0) {
    m->Volume = m->Target;
    m->Step = 0;
    return;
  }
  const double frames = static_cast<double>(ms) * kMixRate / 1000.0;
  // Step is the change per output frame: 100 to 0 over 500 ms is 22050 frames, a Step of about
  // -0.0045.
  m->Step = (m->Target - m->Volume) / frames;
}

void TSoundMixer::SetGlobalVolumes(int music, int samples) {
  std::lock_guard guard(lock_);
  musicVolume_ = std::clamp(music, 0, kVolumeMax);
  sampleVolume_ = std::clamp(samples, 0, kVolumeMax);
}

void TSoundMixer::StopEverything() {
  std::lock_guard guard(lock_);
  voices_.clear();
  // Modules only stop; their sources and volumes stay, ready for PlayMusic.
  for (Music& m : musics_) m.Playing = false;
}

void TSoundMixer::Pause() {
  std::lock_guard guard(lock_);
  paused_ = true;
}

void TSoundMixer::Resume() {
  std::lock_guard guard(lock_);
  paused_ = false;
}

bool TSoundMixer::Paused() const {
  std::lock_guard guard(lock_);
  return paused_;
}

int TSoundMixer::GlobalMusicVolume() const {
  std::lock_guard guard(lock_);
  return musicVolume_;
}

int TSoundMixer::GlobalSampleVolume() const {
  std::lock_guard guard(lock_);
  return sampleVolume_;
}

int TSoundMixer::PlaybacksOf(uint32_t sample) const {
  std::lock_guard guard(lock_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [&](const Voice& v) { return v.Sample == sample; }));
}

bool TSoundMixer::MusicPlaying(uint32_t music) const {
  std::lock_guard guard(lock_);
  const Music* m = FindMusic(music);
  return m != nullptr && m->Playing;
}

int TSoundMixer::MusicVolume(uint32_t music) const {
  std::lock_guard guard(lock_);
  const Music* m = FindMusic(music);
  // The sliding volume is a double and is rounded, so 49.6 reads as 50.
  return m == nullptr ? 0 : static_cast<int>(std::lround(m->Volume));
}

double TSoundMixer::MusicSeconds(uint32_t music) const {
  std::lock_guard guard(lock_);
  const Music* m = FindMusic(music);
  return m == nullptr ? 0 : m->Source->Seconds();
}

// Called only from Render with the lock held; out receives `frames` interleaved stereo pairs and
// is overwritten, not added to.
void TSoundMixer::MixBlock(float* out, size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  const float sampleGain = Gain(sampleVolume_);
  for (Voice& v : voices_) {
    // left is at least 1 here: voices start at 0 with frames, and this call erases them once they
    // reach the end.
    const size_t left = v.Pcm->FrameCount() - v.Position;
    const size_t n = std::min(frames, left);
    const float g = v.Gain * sampleGain;
    const float* src = v.Pcm->Frames.data() + v.Position * 2;
    for (size_t i = 0; i < n * 2; ++i) out[i] += src[i] * g;
    v.Position += n;
  }
  // A voice that ran out during this block goes, including one whose end fell exactly on the block
  // edge.
  std::erase_if(voices_, [](const Voice& v) { return v.Position >= v.Pcm->FrameCount(); });

  const float musicGain = Gain(musicVolume_);
  scratch_.resize(frames * 2);
  for (Music& m : musics_) {
    if (!m.Playing) continue;
    // Stopped or paused modules are neither rendered nor slid, so their position and volume stand
    // still.
    m.Source->Render(scratch_.data(), frames);
    for (size_t i = 0; i < frames; ++i) {
      // The slide moves one step per frame and snaps to Target once it reaches or passes it, so it
      // never overshoots.
      if (m.Step != 0) {
        m.Volume += m.Step;
        if ((m.Step > 0 && m.Volume >= m.Target) || (m.Step < 0 && m.Volume <= m.Target)) {
          m.Volume = m.Target;
          m.Step = 0;
        }
      }
      // Module volume and global music volume multiply: 50 and 80 give a gain of 0.4.
      const float g = static_cast<float>(m.Volume / 100.0) * musicGain;
      out[i * 2] += scratch_[i * 2] * g;
      out[i * 2 + 1] += scratch_[i * 2 + 1] * g;
    }
  }
}

// limiterGain_ carries over between blocks and calls, so a release continues across buffers.
void TSoundMixer::Limit(float* out, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    float& l = out[i * 2];
    float& r = out[i * 2 + 1];
    // Non-finite values are zeroed before the peak is taken, so one NaN cannot make the gain NaN
    // for every later frame.
    if (!std::isfinite(l)) l = 0;
    if (!std::isfinite(r)) r = 0;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    limiterGain_ = std::min(1.0f, limiterGain_ + kReleasePerFrame);
    // The gain drops at once to exactly what puts the peak on the limit: a peak of 1.78 gives 0.5.
    if (peak * limiterGain_ > kLimitLevel) limiterGain_ = kLimitLevel / peak;
    l *= limiterGain_;
    r *= limiterGain_;
  }
}

void TSoundMixer::Render(float* out, size_t frames) {
  std::lock_guard guard(lock_);
  // While paused no voice, module, slide or limiter release advances.
  if (paused_) {
    std::fill(out, out + frames * 2, 0.0f);
    return;
  }
  for (size_t done = 0; done < frames;) {
    const size_t n = std::min(kBlockFrames, frames - done);
    MixBlock(out + done * 2, n);
    Limit(out + done * 2, n);
    done += n;
  }
}

void TSoundMixer::Render(int16_t* out, size_t frames) {
  // Each block takes and releases the lock on its own in the float Render.
  float mixed[kBlockFrames * 2];
  for (size_t done = 0; done < frames;) {
    const size_t n = std::min(kBlockFrames, frames - done);
    Render(mixed, n);
    for (size_t i = 0; i < n * 2; ++i)
      out[done * 2 + i] = static_cast<int16_t>(std::lround(std::clamp(mixed[i], -1.0f, 1.0f) * 32767.0f));
    done += n;
  }
}

}  // namespace zv::platform
