// TGameAudio: the game's sound as the game form owns it — the sound device, the music list,
// the sound events, the sound queue, the current music and the pending music change — and
// the operations the screens and rules use: event sounds, sound files, music changes with
// fades, the option volumes, pause and resume on focus changes, and the per-frame timer.
// Everything runs on the main thread; the device mixes on its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/music_list.h"
#include "audio/sound_events.h"
#include "audio/sound_queue.h"
#include "platform/sound/sound_device.h"

namespace zv {

class TFileFolder;

// The file of the sound events, in the "Sounds" folder or the archive.
inline constexpr const char* kSoundEventsFile = "Sounds.xml";
// Slide time of sounds started by name (the interface's control sounds, queued sounds).
inline constexpr int32_t kSoundSlideMs = 1000;

// A music change waiting for its tick (FadeToMusic).
struct TPendingMusic {
  std::string Name;
  int32_t SwitchTick = -1;  // -1: none
  int32_t StartPosition = 0;
  int32_t FadeInMs = 0;
};

class TGameAudio {
public:
  TGameAudio(std::unique_ptr<platform::SoundDevice> device, TAudioLog log);
  ~TGameAudio();
  TGameAudio(const TGameAudio&) = delete;
  TGameAudio& operator=(const TGameAudio&) = delete;

  platform::SoundDevice& Device() { return *device_; }

  // ---- Start-up ------------------------------------------------------------------------
  // The music list: the "Sounds" folders in the order given (a later folder's file replaces
  // an earlier one's), then the archive's entries whose names are not taken yet.
  void LoadMusicList(const std::vector<std::filesystem::path>& soundFolders, TFileFolder* archive);
  // "Sounds.xml": the file on disk when given, else the archive's entry, else no events.
  void LoadSoundsEvents(const std::optional<std::filesystem::path>& diskFile, TFileFolder* archive);

  // ---- Volumes, pause ------------------------------------------------------------------
  // The option volumes (0..100), the device's global volumes.
  void SetVolumes(int32_t musicVolume, int32_t soundVolume);
  int32_t MusicVolume() const { return musicVolume_; }
  // The options screen's music slider: the new volume; music that was silenced at 0 starts
  // again from its beginning.
  void ChangeMusicVolume(int32_t musicVolume);
  // The options screen's sound slider: the new volume, heard at once as the "Rotate" sound.
  void ChangeSoundVolume(int32_t soundVolume);
  int32_t SoundVolume() const { return soundVolume_; }
  void Pause();
  void Resume();

  // ---- Playing ---------------------------------------------------------------------------
  // A name of the music list at a volume, as the interface's PlaySound does: a sample at
  // that volume, a module sliding up to it over a second (and made the current music).
  void PlayByName(std::string_view name, int32_t volume);
  // PlayMusic of the list with this object's current music.
  void PlayMusic(std::string_view name, int32_t musicVolume, int32_t slideMs, int32_t startPosition,
                 int32_t sampleVolume);
  // Queues the event's sound for the next frame.
  void PlayEvent(std::string_view event, int32_t frameTick);
  // Queues a sound file of the list at a volume (percent of the option volumes).
  void PlaySoundFile(const std::string& file, int32_t volume, int32_t frameTick);
  // Stops all modules (samples play on); the current music stays named.
  void StopMusic();
  // Starts a module at the music volume, sliding up over a second, after stopping the others.
  void StartMusic(std::string_view name);
  // Slides the current music out and schedules `name` after fade-out + delay ms.
  void FadeToMusic(const std::string& name, int32_t fadeOutMs, int32_t delayMs,
                   int32_t startPosition, int32_t fadeInMs, int32_t now);
  // Plays a module once in place of the current music, then brings that music back.
  void PlayJingle(std::string_view name, int32_t now);
  // Once a frame: the samples that failed to decode, the pending music change, then the
  // sound queue.
  void TickMusicTimer(int32_t tick);
  // Logs each sample that failed to decode on the device's loader thread as loading it would
  // have ("Cannot load sound ..."), and frees its entry's handle.
  void ReportLoadFailures();

  // Stops everything and frees the list (shutdown).
  void Shutdown();

  TMusicList Musics;
  TSoundEvents Events;
  TSoundEffects Effects;
  std::string CurrentMusic;
  TPendingMusic Pending;

private:
  std::unique_ptr<platform::SoundDevice> device_;
  TAudioLog log_;
  int32_t musicVolume_ = 100;
  int32_t soundVolume_ = 100;
};

}  // namespace zv
