// The music list: every sound and music file the game can play, loaded once at start-up from
// the "Sounds" folders and the archive and found by its file name. Samples (OGG Vorbis, WAV)
// play once with at most five playbacks each; modules (every tracker format the device
// plays: MO3, XM, IT, S3M, MOD, MPTM) loop. A file that does not load keeps a 0 handle and
// plays nothing; the log says why, once (for a sample that the device decodes on its loader
// thread, at the first frame after its decoding failed: TGameAudio::ReportLoadFailures).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/sound_device.h"

namespace zv {

class TFileFolder;

enum TMusicKind : uint8_t { kMusicSample = 0, kMusicModule = 1 };

struct TOneMusic {
  std::string Name;  // the file name as found: the key for playing
  uint8_t Kind = kMusicSample;
  uint32_t Handle = 0;
};

using TMusicList = std::vector<TOneMusic>;
using TAudioLog = std::function<void(const std::string&)>;

// Simultaneous playbacks of one sample; a further play restarts the longest-playing one.
inline constexpr int kSamplePlaybacks = 5;

// Names the folder and the archive take as samples: ending in "ogg" or "wav". The folder
// compares the lower-cased name, the archive the name as written.
bool IsSampleName(std::string_view name, bool ignoreCase);
// Names taken as modules: ".mo3", ".xm", ".it", ".s3m", ".mod", ".mptm", in any case.
bool IsModuleName(std::string_view name);

// Finds or appends the entry of the name; an existing entry's handle is freed first. Returns
// its index.
int AddMusic(const std::string& name, TMusicList& list, platform::SoundDevice& device);
int IndexOfMusic(std::string_view name, const TMusicList& list);
// The handle of the name; 0 when not in the list.
uint32_t MusicHandle(std::string_view name, const TMusicList& list);
void FreeMusic(int index, TMusicList& list, platform::SoundDevice& device);
void DeleteMusic(int index, TMusicList& list, platform::SoundDevice& device);
// Frees every entry and empties the list.
void FreeMusicList(TMusicList& list, platform::SoundDevice& device);

// Adds a sample or a module from memory under the name; false (logged) when it did not load,
// the entry then stays with a 0 handle.
bool LoadMusicEntry(const std::string& name, uint8_t kind, const void* data, size_t size,
                    TMusicList& list, platform::SoundDevice& device, const TAudioLog& log);

// Every sample and module file of the folder, in name order (a missing folder adds nothing).
void LoadSoundsFolder(const std::filesystem::path& folder, TMusicList& list,
                      platform::SoundDevice& device, const TAudioLog& log);
// The archive's samples whose names are not in the list yet, and its modules.
void LoadSoundsArchive(TFileFolder& archive, TMusicList& list, platform::SoundDevice& device,
                       const TAudioLog& log);

// Plays a sample at `sampleVolume`, or starts a module at the start position sliding up from
// silence to `musicVolume` over `slideMs`; a module always becomes the current music, even
// at volume 0 (it is then not started). A name not in the list does nothing.
void PlayMusic(std::string_view name, const TMusicList& list, int32_t musicVolume, int32_t slideMs,
               std::string& currentMusic, int32_t startPosition, int32_t sampleVolume,
               platform::SoundDevice& device);
// Stops every module and, with `samples`, every sample.
void StopAllMusic(const TMusicList& list, bool samples, platform::SoundDevice& device);

}  // namespace zv
