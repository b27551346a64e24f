// SoundDevice: the game's sound library. It offers what the game asks of one — music modules
// and samples loaded from memory, playing them, their volumes and slides, global volumes,
// pause, resume and stop — over SDL2's audio output and our own mixer. Without an audio
// device (CI, headless runs, a machine without sound) it is a silent device: every call works
// and keeps its bookkeeping, nothing is heard and no audio thread runs, so headless runs stay
// deterministic. A handle of 0 is "no sound": calls with it do nothing.
//
// Outside headless runs samples are decoded by the loader thread (sound_loader.h): SampleLoad
// checks the kind of data and hands back the handle at once, and a play waits for the sample's
// decoding to end (or does it there when the loader has not begun it), so a sound plays when
// asked, never earlier and never not at all. A sample that then fails to decode stays silent;
// TakeLoadFailures names it. A headless run decodes each sample inside SampleLoad, as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/sound_loader.h"
#include "platform/sound/sound_mixer.h"

namespace zv::platform {

class SoundDevice {
public:
  // The default output at 44.1 kHz stereo. When `silent` is set, or no device opens, the
  // silent device; `why` then says why there is no output.
  static std::unique_ptr<SoundDevice> Open(bool silent, std::string* why = nullptr);
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  bool HasOutput() const { return device_ != 0; }

  // Output as a whole: resume, pause (the game lost the focus) and stop (shutdown).
  void Start();
  void Pause();
  void Stop();
  // 0..100 each; applies to what plays now and later.
  void SetGlobalVolumes(int music, int samples);

  // 0 when the data is no OGG Vorbis or WAV sound (the reason in `error`); with the loader
  // thread a sample whose body is broken gets a handle and shows in TakeLoadFailures later.
  uint32_t SampleLoad(const void* data, size_t size, int maxPlaybacks, std::string* error = nullptr);
  void SamplePlay(uint32_t sample, int volume);
  void SampleStop(uint32_t sample);
  void SampleFree(uint32_t sample);
  // The samples that failed to decode on the loader thread since the last call.
  std::vector<TSoundLoadFailure> TakeLoadFailures();
  // Returns once every sample loaded so far is decoded (tests, tools).
  void FinishLoads();

  // 0 when the data is no module (the reason in `error`). Modules loop, with volume ramping.
  uint32_t MusicLoad(const void* data, size_t size, std::string* error = nullptr);
  // Starts the module from the order position, looping.
  void MusicPlay(uint32_t music, int32_t order);
  void MusicFree(uint32_t music);
  // A music channel's volume at once, slid over a time, and stopping it.
  void ChannelSetVolume(uint32_t music, int volume);
  void ChannelSlideVolume(uint32_t music, int volume, int ms);
  void ChannelStop(uint32_t music);
  // One pass of the module in seconds (0 for no module).
  double MusicSeconds(uint32_t music) const { return mixer_.MusicSeconds(music); }

  TSoundMixer& Mixer() { return mixer_; }
  const TSoundMixer& Mixer() const { return mixer_; }

private:
  SoundDevice() = default;
  static void Callback(void* self, uint8_t* stream, int bytes);

  TSoundMixer mixer_;
  // Decodes samples off the caller's thread; none in a headless run. Declared after the
  // mixer it fills, so that it stops first.
  std::unique_ptr<TSoundLoader> loader_;
  uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 for the silent device
};

}  // namespace zv::platform
