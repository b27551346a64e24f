// The SDL2 output of the sound device: one stereo 16-bit stream at 44.1 kHz, filled by the
// mixer from SDL's audio thread.
#include "platform/sound/sound_device.h"

#include <SDL.h>

#include "platform/sound/sound_decode.h"

namespace zv::platform {

namespace {

// About 23 ms a buffer: short enough for the sounds to follow the clicks, long enough not
// to starve on a busy machine.
constexpr Uint16 kBufferFrames = 1024;

}  // namespace

// Always returns a device; every failure only fills `why`. A silent device has no loader, so
// SampleLoad decodes inline. The loader is made before audio starts, so a device whose audio fails
// to open still decodes on the loader thread.
std::unique_ptr<SoundDevice> SoundDevice::Open(bool silent, std::string* why) {
  std::unique_ptr<SoundDevice> device(new SoundDevice());
  if (silent) {
    if (why != nullptr) *why = "a headless run is silent";
    return device;
  }
  device->loader_ = std::make_unique<TSoundLoader>(device->mixer_);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why != nullptr) *why = std::string("no audio system: ") + SDL_GetError();
    return device;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SoundDevice::Callback;
  // Points at the object the unique_ptr owns; it stays valid after the pointer is returned, since
  // the object does not move.
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // SDL converts when the device wants another format or rate.
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->device_ == 0) {
    if (why != nullptr) *why = std::string("no audio device: ") + SDL_GetError();
    // Balances the InitSubSystem above on failure; the destructor quits the subsystem only when a
    // device opened.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
  }
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SoundDevice::~SoundDevice() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

// 4 bytes a frame (2 channels × 16 bits), so 4096 bytes are 1024 frames.
void SoundDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<SoundDevice*>(self);
  device->mixer_.Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 4);
}

void SoundDevice::Start() {
  mixer_.Resume();
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

void SoundDevice::Pause() {
  mixer_.Pause();
  if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

void SoundDevice::Stop() {
  Pause();
  mixer_.StopEverything();
}

void SoundDevice::SetGlobalVolumes(int music, int samples) { mixer_.SetGlobalVolumes(music, samples); }

// With the loader, only the header is checked, a handle is reserved and the bytes are copied,
// because the caller's buffer need not outlive the call; a broken body shows up later in
// TakeLoadFailures. Without the loader, decoding happens now.
uint32_t SoundDevice::SampleLoad(const void* data, size_t size, int maxPlaybacks, std::string* error) {
  if (loader_ != nullptr) {
    if (!LooksLikeSample(data, size, error)) return 0;
    const uint32_t sample = mixer_.ReserveSample(maxPlaybacks);
    const auto* bytes = static_cast<const uint8_t*>(data);
    loader_->Queue(sample, std::vector<uint8_t>(bytes, bytes + size));
    return sample;
  }
  TPcm pcm;
  if (!DecodeSample(data, size, pcm, error)) return 0;
  return mixer_.AddSample(std::move(pcm), maxPlaybacks);
}

void SoundDevice::SamplePlay(uint32_t sample, int volume) {
  if (sample == 0) return;
  // Blocks until the sample's decoding has ended, so PlaySample sees its sound, or its failure,
  // already settled.
  if (loader_ != nullptr) loader_->Finish(sample);
  mixer_.PlaySample(sample, volume);
}

void SoundDevice::SampleStop(uint32_t sample) { mixer_.StopSample(sample); }

void SoundDevice::SampleFree(uint32_t sample) {
  // Drop removes only a job not yet begun.
  if (loader_ != nullptr) loader_->Drop(sample);
  mixer_.FreeSample(sample);
}

std::vector<TSoundLoadFailure> SoundDevice::TakeLoadFailures() {
  return loader_ != nullptr ? loader_->TakeFailures() : std::vector<TSoundLoadFailure>{};
}

void SoundDevice::FinishLoads() {
  if (loader_ != nullptr) loader_->FinishAll();
}

uint32_t SoundDevice::MusicLoad(const void* data, size_t size, std::string* error) {
  return mixer_.AddMusic(OpenModule(data, size, error));
}

void SoundDevice::MusicPlay(uint32_t music, int32_t order) { mixer_.PlayMusic(music, order); }
void SoundDevice::MusicFree(uint32_t music) { mixer_.FreeMusic(music); }
void SoundDevice::ChannelSetVolume(uint32_t music, int volume) { mixer_.SetMusicVolume(music, volume); }
void SoundDevice::ChannelSlideVolume(uint32_t music, int volume, int ms) {
  mixer_.SlideMusicVolume(music, volume, ms);
}
void SoundDevice::ChannelStop(uint32_t music) { mixer_.StopMusic(music); }

}  // namespace zv::platform
