// The mixer on known signals: levels under sample, channel and global volumes, the limit of
// five playbacks with the longest-playing one replaced, volume slides of modules, pause, the
// output limiter; the decoders on WAV data and on broken input; the silent device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/sound/sound_decode.h"
#include "platform/sound/sound_device.h"
#include "platform/sound/sound_mixer.h"
#include "tests/fixtures/sound/sound_files.h"

namespace zv::platform {
namespace {

TPcm Constant(float level, size_t frames) {
  TPcm pcm;
  pcm.Frames.assign(frames * 2, level);
  return pcm;
}

// A fake module for the mixer tests: it always renders the same level.
class ConstantSource : public IMusicSource {
public:
  explicit ConstantSource(float level) : level_(level) {}
  void Restart(int32_t order) override { RestartedAt = order; }
  void Render(float* out, size_t frames) override { std::fill(out, out + frames * 2, level_); }
  int32_t RestartedAt = -1;

private:
  float level_;
};

std::vector<float> Render(TSoundMixer& mixer, size_t frames) {
  std::vector<float> out(frames * 2);
  mixer.Render(out.data(), frames);
  return out;
}

float Peak(const std::vector<float>& v) {
  float p = 0;
  for (float x : v) p = std::max(p, std::fabs(x));
  return p;
}

using testing::MakeWav;

TEST(SoundMixer, SampleLevelFollowsPlayAndGlobalVolume) {
  struct Case { int play; int global; float expected; };
  for (const Case c : {Case{100, 100, 0.25f}, Case{50, 100, 0.125f}, Case{100, 50, 0.125f},
                       Case{50, 50, 0.0625f}, Case{0, 100, 0.0f}, Case{100, 0, 0.0f}}) {
    TSoundMixer mixer;
    mixer.SetGlobalVolumes(100, c.global);
    const uint32_t s = mixer.AddSample(Constant(0.25f, 1000), 5);
    mixer.PlaySample(s, c.play);
    const auto out = Render(mixer, 500);
    EXPECT_NEAR(out[0], c.expected, 1e-5) << c.play << " " << c.global;
    EXPECT_NEAR(out[999], c.expected, 1e-5);
  }
}

TEST(SoundMixer, SampleEndsAndFrees) {
  TSoundMixer mixer;
  const uint32_t s = mixer.AddSample(Constant(0.25f, 100), 5);
  mixer.PlaySample(s, 100);
  const auto out = Render(mixer, 200);
  EXPECT_NEAR(out[2 * 99], 0.25f, 1e-5);
  EXPECT_EQ(out[2 * 100], 0.0f);
  EXPECT_EQ(mixer.PlaybacksOf(s), 0);
  mixer.FreeSample(s);
  mixer.PlaySample(s, 100);  // a freed handle plays nothing
  EXPECT_EQ(mixer.PlaybacksOf(s), 0);
  mixer.PlaySample(0, 100);
}

TEST(SoundMixer, AtMostFivePlaybacksTheLongestPlayingReplaced) {
  TSoundMixer mixer;
  const uint32_t s = mixer.AddSample(Constant(0.1f, 1000), 5);
  // Five playbacks started 100 frames apart: the first has played 400 frames.
  for (int i = 0; i < 5; ++i) {
    mixer.PlaySample(s, 100);
    Render(mixer, 100);
  }
  EXPECT_EQ(mixer.PlaybacksOf(s), 5);
  auto out = Render(mixer, 1);
  EXPECT_NEAR(out[0], 0.5f, 1e-5);
  // A sixth play restarts the oldest one instead of adding a voice.
  mixer.PlaySample(s, 100);
  EXPECT_EQ(mixer.PlaybacksOf(s), 5);
  out = Render(mixer, 1);
  EXPECT_NEAR(out[0], 0.5f, 1e-5);
  // The first playback would have ended 499 frames later; it started over, so all five still
  // play then, and the second one (the oldest now) has ended 100 frames after that.
  Render(mixer, 550);
  EXPECT_EQ(mixer.PlaybacksOf(s), 5);
  Render(mixer, 100);
  EXPECT_EQ(mixer.PlaybacksOf(s), 4);
}

TEST(SoundMixer, LimiterKeepsLoudMixesBelowFullScale) {
  TSoundMixer mixer;
  const uint32_t a = mixer.AddSample(Constant(0.9f, 4000), 5);
  const uint32_t b = mixer.AddSample(Constant(-0.9f, 4000), 5);
  for (int i = 0; i < 5; ++i) mixer.PlaySample(a, 100);
  auto out = Render(mixer, 4000);
  EXPECT_LE(Peak(out), 0.9f);
  EXPECT_GT(out.back(), 0.85f);  // limited, not silenced
  // Opposite signs in one mix, then a quiet sample: the gain comes back.
  mixer.PlaySample(b, 100);
  const uint32_t quiet = mixer.AddSample(Constant(0.2f, 20000), 1);
  mixer.PlaySample(quiet, 100);
  Render(mixer, 10000);
  out = Render(mixer, 1);
  EXPECT_NEAR(out[0], 0.2f, 1e-3);

  std::vector<int16_t> pcm16(2000);
  for (int i = 0; i < 5; ++i) mixer.PlaySample(a, 100);
  mixer.Render(pcm16.data(), 1000);
  for (int16_t v : pcm16) EXPECT_LE(std::abs(int(v)), 32767 * 0.9 + 1);
}

TEST(SoundMixer, MusicSlidesItsVolumeOverTheTime) {
  TSoundMixer mixer;
  auto source = std::make_unique<ConstantSource>(0.5f);
  ConstantSource* raw = source.get();
  const uint32_t m = mixer.AddMusic(std::move(source));
  mixer.SetMusicVolume(m, 0);
  mixer.SlideMusicVolume(m, 100, 100);  // 4410 frames
  mixer.PlayMusic(m, 3);
  EXPECT_EQ(raw->RestartedAt, 3);
  auto out = Render(mixer, 2205);
  EXPECT_NEAR(out[0], 0.0f, 1e-3);
  EXPECT_NEAR(out[2 * 2204], 0.25f, 1e-3);
  EXPECT_EQ(mixer.MusicVolume(m), 50);
  out = Render(mixer, 4410);
  EXPECT_NEAR(out.back(), 0.5f, 1e-5);
  EXPECT_EQ(mixer.MusicVolume(m), 100);
  // The global music volume scales it, at once.
  mixer.SetGlobalVolumes(40, 100);
  out = Render(mixer, 10);
  EXPECT_NEAR(out[0], 0.2f, 1e-5);
  // A slide down to 0 ends silent and stays there; stopping silences it.
  mixer.SlideMusicVolume(m, 0, 10);
  Render(mixer, 441);
  out = Render(mixer, 10);
  EXPECT_EQ(Peak(out), 0.0f);
  mixer.SetMusicVolume(m, 100);
  mixer.StopMusic(m);
  EXPECT_FALSE(mixer.MusicPlaying(m));
  EXPECT_EQ(Peak(Render(mixer, 10)), 0.0f);
}

TEST(SoundMixer, PauseHoldsEverythingWhereItIs) {
  TSoundMixer mixer;
  const uint32_t s = mixer.AddSample(Constant(0.25f, 100), 5);
  mixer.PlaySample(s, 100);
  Render(mixer, 50);
  mixer.Pause();
  EXPECT_EQ(Peak(Render(mixer, 500)), 0.0f);
  EXPECT_EQ(mixer.PlaybacksOf(s), 1);
  mixer.Resume();
  auto out = Render(mixer, 100);
  EXPECT_NEAR(out[2 * 49], 0.25f, 1e-5);
  EXPECT_EQ(out[2 * 50], 0.0f);
  mixer.PlaySample(s, 100);
  mixer.StopEverything();
  EXPECT_EQ(mixer.PlaybacksOf(s), 0);
}

TEST(SoundDecode, WavBecomesStereoAtTheMixRate) {
  // Mono at half the rate: twice the frames, the same level on both sides.
  const std::vector<uint8_t> wav = MakeWav(std::vector<int16_t>(2205, 16384), 1, 22050);
  TPcm pcm;
  std::string error;
  ASSERT_TRUE(DecodeSample(wav.data(), wav.size(), pcm, &error)) << error;
  EXPECT_NEAR(static_cast<double>(pcm.FrameCount()), 4410.0, 8.0);
  const size_t mid = pcm.FrameCount() / 2;
  EXPECT_NEAR(pcm.Frames[mid * 2], 0.5f, 5e-3);
  EXPECT_NEAR(pcm.Frames[mid * 2 + 1], 0.5f, 5e-3);
}

TEST(SoundDecode, BrokenDataIsRefusedWithAReason) {
  const std::vector<uint8_t> wav = MakeWav(std::vector<int16_t>(100, 1000), 2, 44100);
  const std::string garbage = "this is no sound at all";
  std::vector<std::vector<uint8_t>> cases = {
      {},
      std::vector<uint8_t>(garbage.begin(), garbage.end()),
      std::vector<uint8_t>(wav.begin(), wav.begin() + 20),   // header cut short
      {'O', 'g', 'g', 'S', 0, 2, 0, 0},                         // an OGG page that is not one
      std::vector<uint8_t>(wav.begin(), wav.end() - 10),        // samples cut short
  };
  // A "data" chunk that says it holds 4 GB: refused before anything is allocated for it.
  std::vector<uint8_t> huge = wav;
  huge[40] = 0x90, huge[41] = 0x01, huge[42] = 0x9D, huge[43] = 0xFF;
  cases.push_back(huge);
  for (const auto& data : cases) {
    TPcm pcm;
    std::string error;
    EXPECT_FALSE(DecodeSample(data.data(), data.size(), pcm, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(OpenModule(data.data(), data.size(), &error), nullptr);
    EXPECT_EQ(ModuleSeconds(data.data(), data.size()), 0.0);
  }
}

TEST(SoundDecode, ModuleLoopsWithoutEnd) {
  const std::vector<uint8_t> mod = testing::MakeMod();
  std::string error;
  auto module = OpenModule(mod.data(), mod.size(), &error);
  ASSERT_NE(module, nullptr) << error;
  EXPECT_GT(module->Seconds(), 0.5);
  EXPECT_NEAR(ModuleSeconds(mod.data(), mod.size()), module->Seconds(), 1e-6);
  // Well past one pass it still sounds: the module loops.
  std::vector<float> out(44100 * 2);
  const int passes = static_cast<int>(module->Seconds()) + 2;
  for (int i = 0; i < passes; ++i) module->Render(out.data(), 44100);
  EXPECT_GT(Peak(out), 0.01f);
  module->Restart(0);
  module->Restart(99);  // past the end: from the start
  module->Render(out.data(), 1000);
}

TEST(SoundDevice, SilentDeviceTakesEveryCall) {
  std::string why;
  auto device = SoundDevice::Open(true, &why);
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->HasOutput());
  EXPECT_FALSE(why.empty());
  const std::vector<uint8_t> wav = MakeWav(std::vector<int16_t>(100, 1000), 2, 44100);
  const uint32_t s = device->SampleLoad(wav.data(), wav.size(), 5);
  EXPECT_NE(s, 0u);
  EXPECT_EQ(device->SampleLoad("junk", 4, 5), 0u);
  EXPECT_EQ(device->MusicLoad("junk", 4), 0u);
  device->SetGlobalVolumes(50, 50);
  device->SamplePlay(s, 100);
  device->ChannelSlideVolume(0, 100, 1000);
  device->MusicPlay(0, 0);
  device->Pause();
  device->Start();
  device->SampleStop(s);
  device->SampleFree(s);
  device->Stop();
}

TEST(SoundDevice, OutputThreadMixesWhatIsPlayed) {
  // SDL's dummy driver consumes the output like a sound card would, without one.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string why;
  auto device = SoundDevice::Open(false, &why);
  ::unsetenv("SDL_AUDIODRIVER");
  if (!device->HasOutput()) GTEST_SKIP() << "no dummy audio driver: " << why;
  const std::vector<uint8_t> wav = MakeWav(std::vector<int16_t>(2205, 1000), 1, 44100);  // 50 ms
  const uint32_t s = device->SampleLoad(wav.data(), wav.size(), 5);
  device->SamplePlay(s, 100);
  EXPECT_EQ(device->Mixer().PlaybacksOf(s), 1);
  for (int i = 0; i < 100 && device->Mixer().PlaybacksOf(s) > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(device->Mixer().PlaybacksOf(s), 0);  // played to its end on the audio thread
  // Paused, nothing moves on.
  device->Pause();
  device->SamplePlay(s, 100);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(device->Mixer().PlaybacksOf(s), 1);
  device->Start();
  device->Stop();
  EXPECT_EQ(device->Mixer().PlaybacksOf(s), 0);
}

}  // namespace
}  // namespace zv::platform
