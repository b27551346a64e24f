// Fuzz target: the sound loaders on arbitrary bytes — sample decoding (OGG Vorbis, WAV), the
// module loader with a little rendering, and "Sounds.xml" with its event look-ups. Whatever
// loads must also play through the mixer.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "audio/sound_events.h"
#include "platform/sound/sound_decode.h"
#include "platform/sound/sound_mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::platform::TSoundMixer mixer;
  std::vector<float> out(2048 * 2);

  zv::platform::TPcm pcm;
  if (zv::platform::DecodeSample(data, size, pcm)) {
    const uint32_t s = mixer.AddSample(std::move(pcm), 5);
    for (int i = 0; i < 6; ++i) mixer.PlaySample(s, 100);
    mixer.Render(out.data(), 2048);
  }

  if (auto module = zv::platform::OpenModule(data, size)) {
    const uint32_t m = mixer.AddMusic(std::move(module));
    mixer.SlideMusicVolume(m, 100, 10);
    mixer.PlayMusic(m, 0);
    mixer.Render(out.data(), 2048);
    mixer.PlayMusic(m, 3);
    mixer.Render(out.data(), 512);
  }

  zv::TSoundEvents events;
  if (events.Load(std::string_view(reinterpret_cast<const char*>(data), size))) {
    for (const char* e : {"Rotate", "TakeFishka", "Sounds", "", "LevelComplete"}) {
      (void)events.SoundName(e);
      (void)events.SoundVolume(e);
    }
  }
  return 0;
}
