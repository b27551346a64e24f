// TSoundMixer: mixes the game's samples and music modules into one stereo stream at 44.1 kHz.
// It is what the game asks of a sound library and nothing more: samples with a limited number
// of playbacks each (a new play replaces the one that has played longest), looping modules
// whose volume can be set at once or slid over a time, global music and sample volumes, pause
// and resume, and an output limiter so that many sounds at once never clip harshly. It knows
// no device: the sound device renders it from its audio callback, tests and tools call Render
// directly. Every public call takes the mixer's lock, which is held only for short updates and
// for the render of one block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zv::platform {

inline constexpr int kMixRate = 44100;

// Decoded sound: interleaved stereo floats at kMixRate.
struct TPcm {
  std::vector<float> Frames;  // L, R, L, R, ...
  size_t FrameCount() const { return Frames.size() / 2; }
};

// A music module as the mixer sees it: it renders stereo frames at kMixRate, forever (it
// loops), and can be restarted at an order position.
class IMusicSource {
public:
  virtual ~IMusicSource() = default;
  virtual void Restart(int32_t order) = 0;
  // Writes `frames` stereo frames; a module that ends before (a broken loop) fills silence.
  virtual void Render(float* out, size_t frames) = 0;
  // The length of one pass in seconds (0 when unknown).
  virtual double Seconds() const { return 0; }
};

class TSoundMixer {
public:
  static constexpr int kVolumeMax = 100;

  // ---- Samples: handle 0 is never a sample ------------------------------------------------
  uint32_t AddSample(TPcm pcm, int maxPlaybacks);
  // A sample whose sound is decoded elsewhere: it plays nothing until SetSamplePcm gives it
  // its sound (which does nothing once the sample is freed).
  uint32_t ReserveSample(int maxPlaybacks);
  void SetSamplePcm(uint32_t sample, TPcm pcm);
  // Plays the sample once from its start at `volume` (0..100); with all its playbacks busy,
  // the one that has played longest starts over instead.
  void PlaySample(uint32_t sample, int volume);
  void StopSample(uint32_t sample);
  void FreeSample(uint32_t sample);

  // ---- Music modules ---------------------------------------------------------------------
  uint32_t AddMusic(std::unique_ptr<IMusicSource> source);
  // Starts the module at the order position, looping, with its volume as it was set.
  void PlayMusic(uint32_t music, int32_t order);
  void StopMusic(uint32_t music);
  void FreeMusic(uint32_t music);
  void SetMusicVolume(uint32_t music, int volume);
  // Moves the module's volume to `volume` over `ms` milliseconds of output (0: at once).
  void SlideMusicVolume(uint32_t music, int volume, int ms);

  // ---- Everything ------------------------------------------------------------------------
  void SetGlobalVolumes(int music, int samples);
  // Stops every module and every playback of every sample.
  void StopEverything();
  void Pause();
  void Resume();
  bool Paused() const;

  // Mixes `frames` stereo frames. While paused, writes silence and advances nothing.
  void Render(float* out, size_t frames);
  void Render(int16_t* out, size_t frames);

  // For tests and the tool: what is playing.
  int PlaybacksOf(uint32_t sample) const;
  bool MusicPlaying(uint32_t music) const;
  int MusicVolume(uint32_t music) const;
  double MusicSeconds(uint32_t music) const;
  // The global volumes last set (0..100).
  int GlobalMusicVolume() const;
  int GlobalSampleVolume() const;

private:
  struct Sample {
    uint32_t Handle = 0;
    std::shared_ptr<const TPcm> Pcm;
    int MaxPlaybacks = 1;
  };
  struct Voice {
    uint32_t Sample = 0;
    std::shared_ptr<const TPcm> Pcm;  // kept while it plays, even when the sample is freed
    size_t Position = 0;
    float Gain = 0;
  };
  struct Music {
    uint32_t Handle = 0;
    std::unique_ptr<IMusicSource> Source;
    bool Playing = false;
    double Volume = 100;   // 0..100, moves during a slide
    double Target = 100;
    double Step = 0;       // volume change per frame while sliding
  };

  Sample* FindSample(uint32_t handle);
  Music* FindMusic(uint32_t handle);
  const Music* FindMusic(uint32_t handle) const;
  void MixBlock(float* out, size_t frames);
  void Limit(float* out, size_t frames);

  mutable std::mutex lock_;
  std::vector<Sample> samples_;
  std::vector<Voice> voices_;
  std::vector<Music> musics_;
  std::vector<float> scratch_;
  uint32_t nextHandle_ = 1;
  int musicVolume_ = kVolumeMax;
  int sampleVolume_ = kVolumeMax;
  bool paused_ = false;
  float limiterGain_ = 1.0f;
};

}  // namespace zv::platform
