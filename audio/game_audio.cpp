// The game's sound: start-up loading, volumes, music changes and the per-frame timer.
#include "audio/game_audio.h"

#include <algorithm>
#include <cmath>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/files/memory_stream.h"
#include "core/kel_exception.h"

namespace zv {

namespace {

// The music that a jingle interrupted comes back over this time.
constexpr int32_t kAfterJingleFadeInMs = 1500;

// Rounds to the nearest whole percent rather than truncating, because dividing by 100.0 keeps the
// fraction. For example, volume 80 at option 50 gives 40, and volume 75 at option 33 gives 24.75,
// which becomes 25.
int32_t Percent(int32_t volume, int32_t option) {
  return static_cast<int32_t>(std::lround(volume * option / 100.0));
}

}  // namespace

TGameAudio::TGameAudio(std::unique_ptr<platform::SoundDevice> device, TAudioLog log)
    : device_(std::move(device)), log_(std::move(log)) {
  // Every method other than Shutdown dereferences device_ without a null check, so a missing
  // device is replaced here by one from SoundDevice::Open.
  if (device_ == nullptr) device_ = platform::SoundDevice::Open(true);
}

// Shutdown frees every handle through the device while device_ is still alive; the member is
// destroyed only after this body runs.
TGameAudio::~TGameAudio() { Shutdown(); }

void TGameAudio::LoadMusicList(const std::vector<std::filesystem::path>& soundFolders,
                               TFileFolder* archive) {
  // Folders load in the given order, so a later folder's file replaces an earlier one's through
  // AddMusic. The archive comes last: its samples are skipped when the name is already present,
  // while its modules replace entries of the same name.
  for (const auto& folder : soundFolders) LoadSoundsFolder(folder, Musics, *device_, log_);
  if (archive != nullptr) LoadSoundsArchive(*archive, Musics, *device_, log_);
}

void TGameAudio::LoadSoundsEvents(const std::optional<std::filesystem::path>& diskFile,
                                  TFileFolder* archive) {
  // The events are emptied first, so a missing or broken document leaves no events from an earlier
  // load.
  Events.Clear();
  std::string text;
  std::string error;
  bool found = false;
  if (diskFile) {
    found = ReadWholeFile(*diskFile, text, &error);
    // A failed disk read is logged, and the code still falls back to the archive's entry.
    if (!found && log_) log_("Cannot read " + diskFile->string() + ": " + error);
  }
  if (!found && archive != nullptr) {
    TMemoryStream stream;
    try {
      // An exception from the archive counts as a missing entry, and the code goes on to the "No
      // sound events" log.
      found = archive->ReadEntry(kSoundEventsFile, stream);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (found) text = stream.AsString();
  }
  if (!found) {
    if (log_) log_(std::string("No sound events: ") + kSoundEventsFile + " is missing");
    return;
  }
  // A document that does not parse leaves Events empty, because TSoundEvents::Load resets before
  // parsing.
  if (!Events.Load(text, &error) && log_)
    log_(KelErrorMessage("TKelGameEngine.LoadSoundsEvents", error));
}

void TGameAudio::SetVolumes(int32_t musicVolume, int32_t soundVolume) {
  // Out-of-range values are pinned before they are stored: 150 becomes 100 and -5 becomes 0. The
  // later Percent scaling and PlayMusic volumes use these stored values.
  musicVolume_ = std::clamp(musicVolume, 0, 100);
  soundVolume_ = std::clamp(soundVolume, 0, 100);
  device_->SetGlobalVolumes(musicVolume_, soundVolume_);
}

void TGameAudio::ChangeMusicVolume(int32_t musicVolume) {
  const int32_t was = musicVolume_;
  SetVolumes(musicVolume, soundVolume_);
  // At music volume 0, PlayMusic names the current music without starting it. So when the slider
  // leaves 0, that module is restarted from position 0, sliding up over kSoundSlideMs, after any
  // other module is stopped.
  if (was == 0 && musicVolume_ != 0 && !CurrentMusic.empty()) {
    StopAllMusic(Musics, false, *device_);
    PlayMusic(std::string(CurrentMusic), musicVolume_, kSoundSlideMs, 0, soundVolume_);
  }
}

void TGameAudio::ChangeSoundVolume(int32_t soundVolume) {
  SetVolumes(musicVolume_, soundVolume);
  // Previews the new sound volume with the sample the "Rotate" event names. Nothing is played when
  // the event is absent, when it names a module, or at volume 0. The event's own Volume attribute
  // is not applied here.
  const int index = IndexOfMusic(Events.SoundName("Rotate"), Musics);
  if (index >= 0 && Musics[static_cast<size_t>(index)].Kind == kMusicSample && soundVolume_ != 0)
    device_->SamplePlay(Musics[static_cast<size_t>(index)].Handle, soundVolume_);
}

void TGameAudio::Pause() { device_->Pause(); }
void TGameAudio::Resume() { device_->Start(); }

void TGameAudio::PlayByName(std::string_view name, int32_t volume) {
  // The same volume is used as both the module volume and the sample volume, so either kind of
  // entry plays at it.
  PlayMusic(name, volume, kSoundSlideMs, 0, volume);
}

void TGameAudio::PlayMusic(std::string_view name, int32_t musicVolume, int32_t slideMs,
                           int32_t startPosition, int32_t sampleVolume) {
  zv::PlayMusic(name, Musics, musicVolume, slideMs, CurrentMusic, startPosition, sampleVolume,
                *device_);
}

void TGameAudio::PlayEvent(std::string_view event, int32_t frameTick) {
  // Passing -1 as the play tick queues the sound at frameTick, so it plays in the first
  // TickMusicTimer with a later tick. An unknown event gives an empty name and volume 100.
  AddSoundEffect(Effects, Events.SoundName(event), Events.SoundVolume(event), 0, 0, 0, false, -1,
                 frameTick);
}

void TGameAudio::PlaySoundFile(const std::string& file, int32_t volume, int32_t frameTick) {
  AddSoundEffect(Effects, file, volume, 0, 0, 0, false, -1, frameTick);
}

void TGameAudio::StopMusic() { StopAllMusic(Musics, false, *device_); }

void TGameAudio::StartMusic(std::string_view name) {
  // Cancelling the pending switch keeps an earlier FadeToMusic, or a jingle's return, from
  // replacing this music later.
  if (name.empty()) return;
  Pending.SwitchTick = -1;
  StopAllMusic(Musics, false, *device_);
  PlayMusic(name, musicVolume_, kSoundSlideMs, 0, soundVolume_);
}

void TGameAudio::FadeToMusic(const std::string& name, int32_t fadeOutMs, int32_t delayMs,
                             int32_t startPosition, int32_t fadeInMs, int32_t now) {
  const int current = IndexOfMusic(CurrentMusic, Musics);
  // The old module only slides to silence and keeps its channel; the pending switch stops it. With
  // no current module, only the schedule is set.
  if (current >= 0)
    device_->ChannelSlideVolume(Musics[static_cast<size_t>(current)].Handle, 0, fadeOutMs);
  // Replaces any earlier pending change. For example, now 10000, fade-out 500 and delay 250 give
  // 10750, so the switch happens on the first tick above 10750.
  Pending = {name, now + fadeOutMs + delayMs, startPosition, fadeInMs};
}

void TGameAudio::PlayJingle(std::string_view name, int32_t now) {
  const int index = IndexOfMusic(name, Musics);
  // Only modules can be jingles; samples and unknown names are ignored.
  if (index < 0 || Musics[static_cast<size_t>(index)].Kind != kMusicModule) return;
  // Copied before PlayMusic, because PlayMusic overwrites CurrentMusic with the jingle's name.
  const std::string interrupted = CurrentMusic;
  StopAllMusic(Musics, false, *device_);
  PlayMusic(name, musicVolume_, 0, 0, soundVolume_);
  const double seconds = device_->MusicSeconds(Musics[static_cast<size_t>(index)].Handle);
  // The interrupted music is scheduled for the end of the jingle: 2.4 seconds at now 5000 gives
  // tick 7400. Nothing is scheduled when no music was current or the jingle was already the
  // current music.
  if (!interrupted.empty() && interrupted != name)
    Pending = {interrupted, now + static_cast<int32_t>(std::lround(seconds * 1000)), 0,
               kAfterJingleFadeInMs};
}

void TGameAudio::ReportLoadFailures() {
  // Only sample entries are matched; the first entry holding the failed handle is logged and freed
  // to handle 0, so each failure is reported once.
  for (const platform::TSoundLoadFailure& failure : device_->TakeLoadFailures()) {
    for (size_t i = 0; i < Musics.size(); ++i) {
      if (Musics[i].Handle != failure.Handle || Musics[i].Kind != kMusicSample) continue;
      if (log_) log_("Cannot load sound " + Musics[i].Name + ": " + failure.Why);
      FreeMusic(static_cast<int>(i), Musics, *device_);
      break;
    }
  }
}

void TGameAudio::TickMusicTimer(int32_t tick) {
  // Failures are reported before the queue is walked, so samples that failed are already freed
  // when this tick plays sounds.
  ReportLoadFailures();
  KelGuard("TKelGameEngine.TickMusicTimer", [&] {
    // The check is strict: a switch scheduled for 10750 runs at tick 10751 or later.
    if (Pending.SwitchTick != -1 && Pending.SwitchTick < tick) {
      const TPendingMusic change = Pending;
      // Pending is cleared before playing, so the change runs once.
      Pending = {};
      StopAllMusic(Musics, false, *device_);
      PlayMusic(change.Name, musicVolume_, change.FadeInMs, change.StartPosition, soundVolume_);
    }
    TickSoundQueue(Effects, tick, [&](const TSoundEffect& e) {
      // The queued sound's percent scales both option volumes: effect 50 with music 80 and sound
      // 60 gives 40 for a module and 30 for a sample.
      PlayMusic(e.Name, Percent(e.Volume, musicVolume_), kSoundSlideMs, 0,
                Percent(e.Volume, soundVolume_));
    });
  });
}

void TGameAudio::Shutdown() {
  // Returns early only when there is no device, since every step below uses it.
  if (device_ == nullptr) return;
  FreeMusicList(Musics, *device_);
  device_->Stop();
  Effects.clear();
  // The queue and the pending change are emptied, so a later tick has nothing left to play.
  Pending = {};
}

}  // namespace zv
