// Samples decoded on the loader thread: a sample played before its decoding ended plays at
// once, from its start, as one decoded at load; the sound is the same; a broken body leaves a
// silent sample and a failure naming its handle; freed and pending samples at shutdown end
// cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sound/sound_decode.h"
#include "platform/sound/sound_device.h"
#include "platform/sound/sound_loader.h"
#include "platform/sound/sound_mixer.h"
#include "tests/fixtures/sound/sound_files.h"

namespace zv::platform {
namespace {

using testing::MakeWav;

// A mono WAV of `frames` samples at 22050 Hz (the decoder resamples it), a ramp that differs
// per `seed`.
std::vector<uint8_t> Wav(size_t frames, int seed) {
  std::vector<int16_t> samples(frames);
  for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>((i * 37 + seed * 1000) % 20000 - 10000);
  return MakeWav(samples, 1, 22050);
}

std::vector<float> Mix(TSoundMixer& mixer, uint32_t sample, size_t frames) {
  mixer.PlaySample(sample, 100);
  std::vector<float> out(frames * 2);
  mixer.Render(out.data(), frames);
  mixer.StopSample(sample);
  return out;
}

TEST(SoundLoader, PlayedBeforeItsDecodingEndedItPlaysAsDecodedAtLoad) {
  TSoundMixer mixer, reference;
  std::vector<uint32_t> handles, references;
  {
    TSoundLoader loader(mixer);
    for (int i = 0; i < 12; ++i) {
      const std::vector<uint8_t> wav = Wav(20000, i);
      handles.push_back(mixer.ReserveSample(5));
      loader.Queue(handles.back(), wav);
      TPcm pcm;
      ASSERT_TRUE(DecodeSample(wav.data(), wav.size(), pcm));
      references.push_back(reference.AddSample(std::move(pcm), 5));
    }
    // The last one is wanted at once: decoded here or waited for, never skipped.
    loader.Finish(handles.back());
    EXPECT_EQ(Mix(mixer, handles.back(), 2048), Mix(reference, references.back(), 2048));
    loader.FinishAll();
    for (size_t i = 0; i < handles.size(); ++i)
      EXPECT_EQ(Mix(mixer, handles[i], 4096), Mix(reference, references[i], 4096)) << "sample " << i;
    EXPECT_TRUE(loader.TakeFailures().empty());
  }
}

TEST(SoundLoader, ShutdownWithJobsPendingAndFreedSamples) {
  TSoundMixer mixer;
  TSoundLoader loader(mixer);
  for (int i = 0; i < 8; ++i) {
    const uint32_t h = mixer.ReserveSample(5);
    loader.Queue(h, Wav(44100, i));
    if (i % 2 == 0) {
      loader.Drop(h);
      mixer.FreeSample(h);
    }
  }
  // Leaving the scope drops what was not begun and joins the thread (the sanitizers watch).
}

TEST(SoundDevice, LoaderThreadOutsideHeadlessRuns) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = SoundDevice::Open(false);
  ::unsetenv("SDL_AUDIODRIVER");
  device->Pause();  // the output stays where it is: the playbacks are counted, not heard
  std::string error;
  EXPECT_EQ(device->SampleLoad("junk", 4, 5, &error), 0u);  // refused at once
  EXPECT_EQ(error, "neither OGG Vorbis nor WAV");

  const std::vector<uint8_t> wav = Wav(44100, 3);
  const uint32_t good = device->SampleLoad(wav.data(), wav.size(), 5);
  const std::vector<uint8_t> brokenOgg = {'O', 'g', 'g', 'S', 0, 1, 2, 3, 4, 5, 6, 7, 8};
  const uint32_t broken = device->SampleLoad(brokenOgg.data(), brokenOgg.size(), 5);
  ASSERT_NE(good, 0u);
  ASSERT_NE(broken, 0u);  // its body is only read on the loader thread
  device->SamplePlay(good, 100);
  EXPECT_EQ(device->Mixer().PlaybacksOf(good), 1);
  device->SamplePlay(broken, 100);
  EXPECT_EQ(device->Mixer().PlaybacksOf(broken), 0);
  device->FinishLoads();
  const std::vector<TSoundLoadFailure> failures = device->TakeLoadFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].Handle, broken);
  EXPECT_FALSE(failures[0].Why.empty());
  EXPECT_TRUE(device->TakeLoadFailures().empty());
  device->Stop();
}

}  // namespace
}  // namespace zv::platform
