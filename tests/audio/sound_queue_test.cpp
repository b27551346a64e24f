// Sound events from "Sounds.xml", the sound queue's one-shot and repeating entries with
// their windows, and the music changes of the game's audio (fades, jingles, volumes).
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/game_audio.h"
#include "audio/sound_events.h"
#include "audio/sound_queue.h"
#include "tests/fixtures/sound/sound_files.h"

namespace zv {
namespace {

TEST(SoundEvents, EventsAnywhereFirstOneCounts) {
  TSoundEvents events;
  ASSERT_TRUE(events.Load("<?xml version=\"1.0\"?>\n<Sounds>\n"
                          "<Play><TakeFishka Volume=\"80\">take.ogg</TakeFishka></Play>\n"
                          "<Rotate>rotate.ogg</Rotate>\n"
                          "<TakeFishka Volume=\"20\">other.ogg</TakeFishka>\n"
                          "<Odd Volume=\"loud\">odd.ogg</Odd>\n"
                          "<Big Volume=\"250\">big.ogg</Big>\n"
                          "</Sounds>\n"));
  struct Case { const char* event; const char* name; int volume; };
  for (const Case c : {Case{"TakeFishka", "take.ogg", 80}, Case{"Rotate", "rotate.ogg", 100},
                       Case{"Odd", "odd.ogg", 100}, Case{"Big", "big.ogg", 100},
                       Case{"Missing", "", 100}, Case{"", "", 100}}) {
    EXPECT_EQ(events.SoundName(c.event), c.name) << c.event;
    EXPECT_EQ(events.SoundVolume(c.event), c.volume) << c.event;
  }
  events.Clear();
  EXPECT_TRUE(events.Empty());
  EXPECT_EQ(events.SoundName("Rotate"), "");
  EXPECT_EQ(events.SoundVolume("Rotate"), 100);
}

std::vector<int32_t> PlayTimes(TSoundEffects& queue, int32_t from, int32_t to, int32_t step) {
  std::vector<int32_t> times;
  for (int32_t t = from; t <= to; t += step)
    TickSoundQueue(queue, t, [&](const TSoundEffect&) { times.push_back(t); });
  return times;
}

TEST(SoundQueue, OneShotPlaysInTheNextFrameAndLeaves) {
  TSoundEffects queue;
  AddSoundEffect(queue, "a.ogg", 100, 0, 0, 0, false, -1, 5000);
  AddSoundEffect(queue, "b.ogg", 100, 0, 0, 0, false, 5100, 5000);
  EXPECT_TRUE(PlayTimes(queue, 5000, 5000, 10).empty());  // not before its tick
  EXPECT_EQ(PlayTimes(queue, 5010, 5200, 10), (std::vector<int32_t>{5010, 5110}));
  EXPECT_TRUE(queue.empty());
}

TEST(SoundQueue, RepeatsWithinWindows) {
  // Interval 300, on 1000, off 2000: about every 300 ms for one second, then two silent.
  TSoundEffects queue;
  AddSoundEffect(queue, "rain.ogg", 100, 2000, 1000, 300, true, 1000, 1000);
  const auto times = PlayTimes(queue, 1000, 7990, 10);
  EXPECT_EQ(times, (std::vector<int32_t>{1010, 1320, 1630, 1940, 4010, 4320, 4630, 4940, 7010,
                                         7320, 7630, 7940}));
  ASSERT_EQ(queue.size(), 1u);
  // Without a window it plays every interval for ever.
  TSoundEffects always;
  AddSoundEffect(always, "wind.ogg", 100, 0, 0, 500, true, -1, 0);
  EXPECT_EQ(PlayTimes(always, 0, 2000, 100), (std::vector<int32_t>{100, 700, 1300, 1900}));
}

struct AudioFixture {
  TGameAudio audio{platform::SoundDevice::Open(true), nullptr};
  uint32_t title = 0, level = 0, click = 0;
  AudioFixture() {
    const auto mod = testing::MakeMod();
    const auto wav = testing::MakeWav(std::vector<int16_t>(100, 1000), 1, 44100);
    auto& list = audio.Musics;
    auto& device = audio.Device();
    LoadMusicEntry("title.xm", kMusicModule, mod.data(), mod.size(), list, device, nullptr);
    LoadMusicEntry("level.xm", kMusicModule, mod.data(), mod.size(), list, device, nullptr);
    LoadMusicEntry("click.wav", kMusicSample, wav.data(), wav.size(), list, device, nullptr);
    title = list[0].Handle;
    level = list[1].Handle;
    click = list[2].Handle;
    audio.Events.Load("<Sounds><Rotate Volume=\"50\">click.wav</Rotate></Sounds>");
  }
  platform::TSoundMixer& Mixer() { return audio.Device().Mixer(); }
};

TEST(GameAudio, EventsQueueAndPlayInTheNextFrame) {
  AudioFixture f;
  f.audio.PlayEvent("Rotate", 2000);
  f.audio.PlayEvent("NotThere", 2000);  // queues an empty name: plays nothing
  f.audio.TickMusicTimer(2000);
  EXPECT_EQ(f.Mixer().PlaybacksOf(f.click), 0);
  f.audio.TickMusicTimer(2016);
  EXPECT_EQ(f.Mixer().PlaybacksOf(f.click), 1);
  EXPECT_TRUE(f.audio.Effects.empty());
  // Sound volume 0: a queued sound stays silent.
  f.audio.SetVolumes(100, 0);
  f.audio.PlaySoundFile("click.wav", 100, 3000);
  f.audio.TickMusicTimer(3016);
  EXPECT_EQ(f.Mixer().PlaybacksOf(f.click), 1);
}

TEST(GameAudio, FadeToMusicSwitchesAfterFadeOutAndDelay) {
  AudioFixture f;
  f.audio.StartMusic("level.xm");
  EXPECT_TRUE(f.Mixer().MusicPlaying(f.level));
  f.audio.FadeToMusic("level.xm", 500, 0, 0, 1000, 10000);
  // A second fade replaces the first one's pending change.
  f.audio.FadeToMusic("title.xm", 1000, 200, 0, 1000, 10000);
  EXPECT_EQ(f.audio.Pending.Name, "title.xm");
  EXPECT_EQ(f.audio.Pending.SwitchTick, 11200);
  f.audio.TickMusicTimer(11200);
  EXPECT_FALSE(f.Mixer().MusicPlaying(f.title));
  f.audio.TickMusicTimer(11201);
  EXPECT_TRUE(f.Mixer().MusicPlaying(f.title));
  EXPECT_FALSE(f.Mixer().MusicPlaying(f.level));
  EXPECT_EQ(f.audio.CurrentMusic, "title.xm");
  EXPECT_EQ(f.audio.Pending.SwitchTick, -1);
}

TEST(GameAudio, JingleThenTheMusicItInterrupted) {
  AudioFixture f;
  f.audio.StartMusic("title.xm");
  f.audio.PlayJingle("level.xm", 5000);  // any module serves as the jingle here
  EXPECT_FALSE(f.Mixer().MusicPlaying(f.title));
  EXPECT_TRUE(f.Mixer().MusicPlaying(f.level));
  EXPECT_EQ(f.audio.Pending.Name, "title.xm");
  const int32_t back = f.audio.Pending.SwitchTick;
  EXPECT_GT(back, 5000);
  f.audio.TickMusicTimer(back + 1);
  EXPECT_TRUE(f.Mixer().MusicPlaying(f.title));
  EXPECT_FALSE(f.Mixer().MusicPlaying(f.level));
  f.audio.PlayJingle("click.wav", 9000);  // a sample is no jingle
  EXPECT_TRUE(f.Mixer().MusicPlaying(f.title));
}

TEST(GameAudio, MusicAtVolumeZeroIsOnlyNamed) {
  AudioFixture f;
  f.audio.SetVolumes(0, 100);
  f.audio.StartMusic("title.xm");
  EXPECT_EQ(f.audio.CurrentMusic, "title.xm");
  EXPECT_FALSE(f.Mixer().MusicPlaying(f.title));
  f.audio.Shutdown();
  EXPECT_TRUE(f.audio.Musics.empty());
}

TEST(GameAudio, OptionSliders) {
  AudioFixture f;
  f.audio.SetVolumes(0, 100);
  f.audio.StartMusic("title.xm");
  EXPECT_FALSE(f.Mixer().MusicPlaying(f.title));
  f.audio.ChangeMusicVolume(60);  // up from 0: the current music starts again
  EXPECT_TRUE(f.Mixer().MusicPlaying(f.title));
  EXPECT_EQ(f.audio.MusicVolume(), 60);
  f.audio.ChangeSoundVolume(30);  // the sound test: "Rotate" at the new volume
  EXPECT_EQ(f.Mixer().PlaybacksOf(f.click), 1);
  EXPECT_EQ(f.audio.SoundVolume(), 30);
  f.audio.ChangeSoundVolume(0);
  EXPECT_EQ(f.Mixer().PlaybacksOf(f.click), 1);
}

TEST(GameAudio, SampleBrokenOnTheLoaderThreadIsLoggedAtTheNextFrame) {
  // Outside a headless run samples decode on the device's loader thread: an OGG whose body is
  // broken gets a handle at load and its log line when the game next ticks, then plays nothing.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<std::string> log;
  TGameAudio audio(platform::SoundDevice::Open(false), [&](const std::string& line) { log.push_back(line); });
  ::unsetenv("SDL_AUDIODRIVER");
  audio.Pause();
  const std::vector<uint8_t> broken = {'O', 'g', 'g', 'S', 9, 9, 9, 9, 9, 9, 9, 9};
  const auto wav = testing::MakeWav(std::vector<int16_t>(4000, 1000), 1, 44100);
  EXPECT_TRUE(LoadMusicEntry("bad.ogg", kMusicSample, broken.data(), broken.size(), audio.Musics, audio.Device(),
                             [&](const std::string& line) { log.push_back(line); }));
  LoadMusicEntry("click.wav", kMusicSample, wav.data(), wav.size(), audio.Musics, audio.Device(), nullptr);
  audio.PlayByName("click.wav", 100);  // wanted before the loader got to it: plays all the same
  EXPECT_EQ(audio.Device().Mixer().PlaybacksOf(audio.Musics[1].Handle), 1);
  audio.Device().FinishLoads();
  EXPECT_TRUE(log.empty());
  audio.TickMusicTimer(16);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("Cannot load sound bad.ogg: ", 0), 0u) << log[0];
  EXPECT_EQ(audio.Musics[0].Handle, 0u);
  audio.PlayByName("bad.ogg", 100);  // a 0 handle: nothing
  audio.TickMusicTimer(32);
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace zv
