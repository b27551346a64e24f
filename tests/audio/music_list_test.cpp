// The music list: the "Sounds" folder against the archive, replacing an entry, module names
// of every format, broken files skipped with a log line, and what PlayMusic starts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "audio/music_list.h"
#include "core/files/file_folder.h"
#include "core/files/memory_stream.h"
#include "tests/fixtures/sound/sound_files.h"

namespace zv {
namespace {

// logger captures this, so a copy of the Fixture would still write into the original's log.
struct Fixture {
  std::unique_ptr<platform::SoundDevice> device = platform::SoundDevice::Open(true);
  TMusicList list;
  std::vector<std::string> log;
  TAudioLog logger = [this](const std::string& line) { log.push_back(line); };
};

TMemoryStream Stream(const std::vector<uint8_t>& bytes) {
  TMemoryStream s;
  s.Write(bytes.data(), bytes.size());
  return s;
}

// The folder is emptied first, so files left by an earlier run cannot add entries.
std::filesystem::path TempFolder(const std::string& name) {
  auto p = std::filesystem::temp_directory_path() /
           ("zv_audio_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}

void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<std::streamsize>(bytes.size()));
}

TEST(MusicList, NamesOfSamplesAndModules) {
  // With false the extension is compared as written; with true it is lower-cased first. Module
  // names pass in any case ("t.IT"). The extension must follow a dot ("txm"), and ".xml" is no
  // ".xm".
  EXPECT_TRUE(IsSampleName("a.ogg", false));
  EXPECT_TRUE(IsSampleName("a.wav", false));
  EXPECT_FALSE(IsSampleName("a.OGG", false));  // the archive compares as written
  EXPECT_TRUE(IsSampleName("a.OGG", true));    // the folder lower-cases first
  EXPECT_FALSE(IsSampleName("a.mp3", true));
  for (const char* name : {"t.mo3", "t.xm", "t.IT", "t.s3m", "t.mod", "t.mptm"})
    EXPECT_TRUE(IsModuleName(name)) << name;
  for (const char* name : {"t.ogg", "txm", "t.xml", "kuvo-ct2_win_jingle"})
    EXPECT_FALSE(IsModuleName(name)) << name;
}

TEST(MusicList, FileOnDiskWinsOverArchiveEntry) {
  Fixture f;
  const auto folder = TempFolder("disk_wins");
  WriteFile(folder / "Click.wav", testing::MakeWav(std::vector<int16_t>(200, 500), 1, 44100));
  WriteFile(folder / "notes.txt", {'x'});
  // notes.txt is skipped, so only Click.wav enters the list.
  LoadSoundsFolder(folder, f.list, *f.device, f.logger);
  ASSERT_EQ(f.list.size(), 1u);
  const uint32_t diskHandle = f.list[0].Handle;
  EXPECT_NE(diskHandle, 0u);

  TFileFolder archive = TFileFolder::NewFolder(folder / "game.zxc");
  // The archive's entry of the same name is broken: had it been loaded, the handle would be 0.
  archive.AddFile("Click.wav", 0, Stream({'R', 'I', 'F', 'F', 1, 2}));
  archive.AddFile("Other.ogg", 0, Stream({'O', 'g', 'g', 'S', 0}));
  archive.AddFile("theme.xm", 0, Stream(testing::MakeMod()));  // MOD data under another name
  archive.AddFile("Upper.WAV", 0, Stream(testing::MakeWav({1, 2, 3}, 1, 8000)));
  // Click.wav is already listed and is not reloaded. Other.ogg fails to load but stays with handle
  // 0 and one log line. theme.xm loads as a module, by its name, although it holds MOD data.
  // Upper.WAV is not taken, since archive names are compared as written.
  LoadSoundsArchive(archive, f.list, *f.device, f.logger);
  ASSERT_EQ(f.list.size(), 3u);
  EXPECT_EQ(f.list[0].Handle, diskHandle);
  EXPECT_EQ(f.list[1].Name, "Other.ogg");
  EXPECT_EQ(f.list[1].Handle, 0u);  // broken: kept, plays nothing
  EXPECT_EQ(f.list[2].Name, "theme.xm");
  EXPECT_EQ(f.list[2].Kind, kMusicModule);
  EXPECT_NE(f.list[2].Handle, 0u);
  ASSERT_EQ(f.log.size(), 1u);
  EXPECT_NE(f.log[0].find("Other.ogg"), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(MusicList, ReloadingANameReplacesItsEntry) {
  Fixture f;
  const auto wav = testing::MakeWav(std::vector<int16_t>(100, 1000), 1, 44100);
  ASSERT_TRUE(LoadMusicEntry("a.wav", kMusicSample, wav.data(), wav.size(), f.list, *f.device, f.logger));
  ASSERT_TRUE(LoadMusicEntry("b.wav", kMusicSample, wav.data(), wav.size(), f.list, *f.device, f.logger));
  const uint32_t old = f.list[0].Handle;
  // Loading an existing name keeps its index 0 but replaces the handle.
  ASSERT_TRUE(LoadMusicEntry("a.wav", kMusicSample, wav.data(), wav.size(), f.list, *f.device, f.logger));
  ASSERT_EQ(f.list.size(), 2u);
  EXPECT_NE(f.list[0].Handle, old);  // the entry of the name got the new handle
  // A playback of the old handle does not register, which shows the handle was freed.
  f.device->SamplePlay(old, 100);    // the old one is freed
  EXPECT_EQ(f.device->Mixer().PlaybacksOf(old), 0);
  EXPECT_EQ(MusicHandle("b.wav", f.list), f.list[1].Handle);
  EXPECT_EQ(MusicHandle("c.wav", f.list), 0u);
  // Deleting index 0 moves b.wav to index 0. An index past the end, such as 5, is called without
  // failing the test.
  DeleteMusic(0, f.list, *f.device);
  EXPECT_EQ(IndexOfMusic("b.wav", f.list), 0);
  DeleteMusic(5, f.list, *f.device);
  FreeMusicList(f.list, *f.device);
  EXPECT_TRUE(f.list.empty());
}

TEST(MusicList, PlayMusicStartsSamplesAndModules) {
  Fixture f;
  const auto wav = testing::MakeWav(std::vector<int16_t>(100, 1000), 1, 44100);
  const auto mod = testing::MakeMod();
  LoadMusicEntry("s.wav", kMusicSample, wav.data(), wav.size(), f.list, *f.device, f.logger);
  LoadMusicEntry("m.mod", kMusicModule, mod.data(), mod.size(), f.list, *f.device, f.logger);
  const uint32_t s = f.list[0].Handle;
  const uint32_t m = f.list[1].Handle;
  auto& mixer = f.device->Mixer();
  std::string current;

  // The third argument is the music volume and the eighth the sample volume. With a sample volume
  // of 0, the sample does not play.
  PlayMusic("s.wav", f.list, 100, 1000, current, 0, 0, *f.device);  // sample volume 0: nothing
  EXPECT_EQ(mixer.PlaybacksOf(s), 0);
  // Playing a sample leaves current unchanged.
  PlayMusic("s.wav", f.list, 0, 1000, current, 0, 70, *f.device);
  EXPECT_EQ(mixer.PlaybacksOf(s), 1);
  EXPECT_TRUE(current.empty());

  // Music volume 0: only recorded as the current music.
  PlayMusic("m.mod", f.list, 0, 1000, current, 0, 100, *f.device);
  EXPECT_EQ(current, "m.mod");
  EXPECT_FALSE(mixer.MusicPlaying(m));
  // A module started again at a music volume above 0 begins at volume 0.
  PlayMusic("m.mod", f.list, 80, 1000, current, 0, 100, *f.device);
  EXPECT_TRUE(mixer.MusicPlaying(m));
  EXPECT_EQ(mixer.MusicVolume(m), 0);  // slides up from silence
  // An unknown name leaves the current music as it was.
  PlayMusic("missing.xm", f.list, 80, 1000, current, 0, 100, *f.device);
  EXPECT_EQ(current, "m.mod");

  // false stops only the modules and the sample keeps playing; true stops the samples as well.
  StopAllMusic(f.list, false, *f.device);
  EXPECT_FALSE(mixer.MusicPlaying(m));
  EXPECT_EQ(mixer.PlaybacksOf(s), 1);
  StopAllMusic(f.list, true, *f.device);
  EXPECT_EQ(mixer.PlaybacksOf(s), 0);
}

}  // namespace
}  // namespace zv
