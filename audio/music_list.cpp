// The music list: finding, adding, freeing and loading entries, and playing them.
#include "audio/music_list.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "core/files/file_folder.h"
#include "core/files/memory_stream.h"

namespace zv {

namespace {

// A sound file larger than this in the "Sounds" folder is not read (the game's own are tens
// of kilobytes; this only keeps a stray huge file from taking the memory).
constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char keeps bytes above 127, as in UTF-8 names, out of the negative values
  // that std::tolower does not accept.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWith(std::string_view s, std::string_view end) {
  // The size test comes first, so substr never gets a start past the end.
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

bool IsSampleName(std::string_view name, bool ignoreCase) {
  const std::string n = ignoreCase ? Lower(name) : std::string(name);
  // The endings carry no dot, so "song.ogg" matches and so does any name merely ending in those
  // letters. Without ignoreCase, "A.OGG" is not a sample.
  return EndsWith(n, "ogg") || EndsWith(n, "wav");
}

bool IsModuleName(std::string_view name) {
  // Module names are always compared lower-cased, whatever the caller's case rule for samples.
  const std::string n = Lower(name);
  for (const char* ext : {".mo3", ".xm", ".it", ".s3m", ".mod", ".mptm"})
    if (EndsWith(n, ext)) return true;
  return false;
}

int IndexOfMusic(std::string_view name, const TMusicList& list) {
  // The comparison is exact and case-sensitive, and the first match wins.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Name == name) return static_cast<int>(i);
  return -1;
}

uint32_t MusicHandle(std::string_view name, const TMusicList& list) {
  const int i = IndexOfMusic(name, list);
  // Handle 0 stands both for a missing name and for an entry that did not load.
  return i < 0 ? 0 : list[static_cast<size_t>(i)].Handle;
}

void FreeMusic(int index, TMusicList& list, platform::SoundDevice& device) {
  // An out-of-range index does nothing. The entry stays in the list with handle 0, so its name is
  // still found.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  TOneMusic& m = list[static_cast<size_t>(index)];
  if (m.Handle != 0) {
    if (m.Kind == kMusicModule)
      device.MusicFree(m.Handle);
    else
      device.SampleFree(m.Handle);
  }
  m.Handle = 0;
}

void DeleteMusic(int index, TMusicList& list, platform::SoundDevice& device) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  FreeMusic(index, list, device);
  // Erasing shifts each later entry down by one, so indices held elsewhere, such as the results of
  // earlier IndexOfMusic calls, no longer point at the same entry.
  list.erase(list.begin() + index);
}

void FreeMusicList(TMusicList& list, platform::SoundDevice& device) {
  for (size_t i = 0; i < list.size(); ++i) FreeMusic(static_cast<int>(i), list, device);
  list.clear();
}

int AddMusic(const std::string& name, TMusicList& list, platform::SoundDevice& device) {
  const int found = IndexOfMusic(name, list);
  // Re-adding a name reuses its slot and frees the old handle, so the list keeps one entry per
  // name.
  if (found >= 0) {
    FreeMusic(found, list, device);
    return found;
  }
  // A new entry starts as a sample with handle 0; the caller sets its kind and handle.
  list.push_back({name, kMusicSample, 0});
  return static_cast<int>(list.size()) - 1;
}

bool LoadMusicEntry(const std::string& name, uint8_t kind, const void* data, size_t size,
                    TMusicList& list, platform::SoundDevice& device, const TAudioLog& log) {
  // The handle goes into the entry of the name, whether it was new or replaced.
  TOneMusic& entry = list[static_cast<size_t>(AddMusic(name, list, device))];
  // The reference is taken only after AddMusic, whose push_back may reallocate the vector.
  entry.Kind = kind;
  std::string error;
  entry.Handle = kind == kMusicModule ? device.MusicLoad(data, size, &error)
                                      : device.SampleLoad(data, size, kSamplePlaybacks, &error);
  if (entry.Handle == 0 && log) log("Cannot load sound " + name + ": " + error);
  return entry.Handle != 0;
}

void LoadSoundsFolder(const std::filesystem::path& folder, TMusicList& list,
                      platform::SoundDevice& device, const TAudioLog& log) {
  std::error_code ec;
  // The error_code overloads make a missing or unreadable folder add nothing instead of throwing.
  if (!std::filesystem::is_directory(folder, ec)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::directory_iterator(folder, ec))
    if (item.is_regular_file(ec)) files.push_back(item.path());
  // Sorting by path fixes the load order, and so the order of entries and log lines, regardless of
  // the directory's listing order.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    const bool sample = IsSampleName(name, true);
    if (!sample && !IsModuleName(name)) continue;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    // The size is checked before allocating, so a file over 64 MiB is skipped and logged without
    // being read.
    if (ec || bytes > kMaxSoundFileBytes) {
      if (log) log("Cannot load sound " + name + ": unreadable or too large");
      continue;
    }
    std::vector<char> data(static_cast<size_t>(bytes));
    std::ifstream in(file, std::ios::binary);
    // The read fails when the file yields fewer bytes than its reported size, for example when it
    // shrank after file_size.
    if (!in.read(data.data(), static_cast<std::streamsize>(data.size()))) {
      if (log) log("Cannot load sound " + name + ": cannot read the file");
      continue;
    }
    LoadMusicEntry(name, sample ? kMusicSample : kMusicModule, data.data(), data.size(), list,
                   device, log);
  }
}

void LoadSoundsArchive(TFileFolder& archive, TMusicList& list, platform::SoundDevice& device,
                       const TAudioLog& log) {
  for (size_t i = 0; i < archive.Dir.size(); ++i) {
    const std::string name = archive.Dir[i].Name;
    const bool sample = IsSampleName(name, false);
    // The folders load first, so a sample of the same name from disk is kept. Modules do not take
    // this check and replace the folder's entry.
    if (sample && IndexOfMusic(name, list) >= 0) continue;  // the file on disk wins
    if (!sample && !IsModuleName(name)) continue;
    TMemoryStream stream;
    try {
      // An entry the archive reports as absent is skipped silently; only an exception is logged.
      if (!archive.ReadEntry(name, stream)) continue;
    } catch (const std::exception& e) {
      if (log) log("Cannot load sound " + name + ": " + e.what());
      continue;
    }
    // The archive keeps a copy of what was read; the device has its own now.
    if (i < archive.MemFiles.size() && archive.MemFiles[i].State == kFileLoaded) {
      archive.MemFiles[i].Stream.Clear();
      archive.MemFiles[i].State = kFileNotLoaded;
    }
    LoadMusicEntry(name, sample ? kMusicSample : kMusicModule, stream.Data(), stream.Size(),
                   list, device, log);
  }
}

void PlayMusic(std::string_view name, const TMusicList& list, int32_t musicVolume, int32_t slideMs,
               std::string& currentMusic, int32_t startPosition, int32_t sampleVolume,
               platform::SoundDevice& device) {
  const int i = IndexOfMusic(name, list);
  if (i < 0) return;
  const TOneMusic& m = list[static_cast<size_t>(i)];
  if (m.Kind == kMusicModule) {
    // At volume 0 the module is not started, but it still becomes the current music below, so
    // ChangeMusicVolume can start it later.
    if (musicVolume != 0) {
      // The volume is set to 0 before the slide and the play, so the module starts from silence.
      // For example, musicVolume 80 with slideMs 1000 reaches 80 after a second.
      device.ChannelSetVolume(m.Handle, 0);
      device.ChannelSlideVolume(m.Handle, musicVolume, slideMs);
      device.MusicPlay(m.Handle, startPosition);
    }
    currentMusic = m.Name;
    return;
  }
  // Samples never change the current music.
  if (sampleVolume != 0) device.SamplePlay(m.Handle, sampleVolume);
}

void StopAllMusic(const TMusicList& list, bool samples, platform::SoundDevice& device) {
  for (const TOneMusic& m : list) {
    // Entries with handle 0, which were never loaded or were freed, are not touched.
    if (m.Handle == 0) continue;
    if (m.Kind == kMusicModule)
      device.ChannelStop(m.Handle);
    else if (samples)
      device.SampleStop(m.Handle);
  }
}

}  // namespace zv
