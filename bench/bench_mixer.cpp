// The sound mixer's cost: 60 s of a music module with 8 sounds playing, mixed at 44.1 kHz
// stereo in the device's blocks. The figure to read is CPU time / 60 s (goal: under 1 % of
// one core, 0.01), which the benchmark reports as the counter "core_share" (printed with SI
// prefixes: "1.8m" is 0.0018, 0.18 % of a core).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/sound/sound_decode.h"
#include "platform/sound/sound_mixer.h"
#include "tests/fixtures/sound/sound_files.h"

namespace {

using zv::platform::kMixRate;

zv::platform::TPcm Chime(double seconds, double freq) {
  zv::platform::TPcm pcm;
  const size_t n = static_cast<size_t>(seconds * kMixRate);
  pcm.Frames.resize(n * 2);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kMixRate;
    const float v = static_cast<float>(0.3 * std::exp(-3 * t) * std::sin(2 * 3.14159265 * freq * t));
    pcm.Frames[i * 2] = pcm.Frames[i * 2 + 1] = v;
  }
  return pcm;
}

void BM_MixMinuteOfMusicWithEightSounds(benchmark::State& state) {
  constexpr size_t kBlock = 1024;  // the device's buffer
  constexpr int kSeconds = 60;
  // The shipped title music when the build made it, else a small module of the tests.
  std::ifstream file(ZV_CONTENT_DIR "/zorvane-title.xm", std::ios::binary);
  std::vector<uint8_t> mod((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (mod.empty()) mod = zv::testing::MakeMod();
  state.SetLabel(file ? "zorvane-title.xm" : "test module");
  for (auto _ : state) {
    state.PauseTiming();
    zv::platform::TSoundMixer mixer;
    std::vector<uint32_t> sounds;
    for (int i = 0; i < 8; ++i) sounds.push_back(mixer.AddSample(Chime(1.5, 300 + 100 * i), 5));
    const uint32_t music = mixer.AddMusic(zv::platform::OpenModule(mod.data(), mod.size()));
    mixer.PlayMusic(music, 0);
    std::vector<int16_t> out(kBlock * 2);
    state.ResumeTiming();
    const size_t blocks = kSeconds * kMixRate / kBlock;
    for (size_t b = 0; b < blocks; ++b) {
      // Keep all eight sounds playing: each starts again as it ends.
      if (b % 64 == 0)
        for (uint32_t s : sounds) mixer.PlaySample(s, 80);
      mixer.Render(out.data(), kBlock);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["core_share"] = benchmark::Counter(
      static_cast<double>(kSeconds) * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixMinuteOfMusicWithEightSounds)->Unit(benchmark::kMillisecond);

}  // namespace
