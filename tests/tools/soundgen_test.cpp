// The sound and music generator: every shipped sound source reads and renders within its
// limits (under 2 s, peak as asked, never silent), every song reads into a module the game's
// loader plays, the OGG encoder's files decode again, the XM writer's layout, and errors in
// sources name their line. Also zorvane-tool sound on a generated file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sound/sound_decode.h"
#include "tools/soundgen/ogg_encode.h"
#include "tools/soundgen/song_source.h"
#include "tools/soundgen/sound_source.h"
#include "tools/soundgen/synth.h"
#include "tools/soundgen/xm_writer.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::soundgen {
namespace {

// The whole file is read in binary mode, so CR LF and other bytes reach the parsers unchanged.
std::string ReadSource(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// ZV_SOURCE_DIR points at the source tree. Only .txt files under content/<folder> count, sorted so
// the files and their failures come in a fixed order.
std::vector<std::filesystem::path> Sources(const char* folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(ZV_SOURCE_DIR) / "content" / folder))
    if (e.path().extension() == ".txt") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Each recipe in every sound source is rendered at 44100 Hz and measured. Length, peak, loudness
// and both end samples are checked per recipe.
TEST(SoundGen, EveryShippedSoundIsShortAudibleAndUnclipped) {
  int count = 0;
  for (const auto& file : Sources("sounds")) {
    std::vector<TSoundRecipe> recipes;
    std::string error;
    ASSERT_TRUE(ParseSounds(ReadSource(file), file.string(), recipes, error)) << error;
    for (const TSoundRecipe& r : recipes) {
      ++count;
      const std::vector<float> samples = Render(r, 44100);
      const TMeasure m = Measure(samples, 44100);
      EXPECT_LT(m.Seconds, 2.0) << r.Name;
      // The measured peak must match the recipe's linear Peak within 0.1 dB. For example, Peak 0.5
      // gives 20·log10(0.5) ≈ -6.02 dB.
      EXPECT_NEAR(m.PeakDb, 20 * std::log10(r.Peak), 0.1) << r.Name;
      EXPECT_GT(m.RmsDb, -40) << r.Name;  // not silent
      EXPECT_LT(std::fabs(samples.front()), 1e-3) << r.Name;  // faded in: no click
      EXPECT_LT(std::fabs(samples.back()), 1e-3) << r.Name;
    }
  }
  EXPECT_EQ(count, 46);  // the 44 events, "Error.ogg" and the buttons' click
}

// One 0.3 s, 440 Hz tone is encoded twice to check the encoder is deterministic. It is then
// decoded to check the frame count survives.
TEST(SoundGen, EncodedOggDecodesToTheSameLength) {
  TSoundRecipe r;
  r.Name = "t.ogg";
  r.Seconds = 0.3;
  TLayer tone;
  tone.Kind = "tone";
  tone.Values = {{"freq", 440}, {"amp", 0.5}};
  r.Layers.push_back(tone);
  const std::vector<float> samples = Render(r, 44100);
  std::vector<uint8_t> ogg, again;
  std::string error;
  ASSERT_TRUE(EncodeOgg(samples, 44100, 0.3f, 7, ogg, error)) << error;
  ASSERT_TRUE(EncodeOgg(samples, 44100, 0.3f, 7, again, error));
  EXPECT_EQ(ogg, again);  // the same source makes the same bytes
  platform::TPcm pcm;
  ASSERT_TRUE(platform::DecodeSample(ogg.data(), ogg.size(), pcm, &error)) << error;
  // The decoder's frame count must equal the number of rendered samples, so encoding neither pads
  // nor trims.
  EXPECT_EQ(pcm.FrameCount(), samples.size());
}

// Each song source is parsed, written as XM and opened by the game's module loader. Then more than
// one full pass is rendered to check it still sounds after looping.
TEST(SoundGen, EveryShippedSongMakesAPlayableLoopingModule) {
  int count = 0;
  for (const auto& file : Sources("music")) {
    TSong song;
    std::string error;
    ASSERT_TRUE(ParseSong(ReadSource(file), file.string(), song, error)) << error;
    const std::vector<uint8_t> xm = WriteXm(song.Module);
    // Every written module must stay under 400 KiB.
    EXPECT_LT(xm.size(), 400u * 1024) << song.FileName;
    auto module = platform::OpenModule(xm.data(), xm.size(), &error);
    ASSERT_NE(module, nullptr) << song.FileName << ": " << error;
    EXPECT_GT(module->Seconds(), 3.0) << song.FileName;
    // One pass and a little more: it still sounds after looping back.
    std::vector<float> out(static_cast<size_t>(module->Seconds() * 44100 + 44100) * 2);
    module->Render(out.data(), out.size() / 2);
    float tailPeak = 0;
    // The peak is taken over the last 44100 floats, which lie past the end of the first pass.
    for (size_t i = out.size() - 44100; i < out.size(); ++i) tailPeak = std::max(tailPeak, std::fabs(out[i]));
    // The win jingle is the one song exempt from the tail check.
    if (song.FileName != "zorvane-win-jingle.xm") {
      EXPECT_GT(tailPeak, 0.01f) << song.FileName;
    }
    ++count;
  }
  EXPECT_GE(count, 5);
}

TEST(SoundGen, NotesAndSourceErrors) {
  // A4 is 9 above C4 (49 + 9 = 58). C#4 and Db4 both name 50. An unknown letter (H) or octave 9
  // gives 0.
  EXPECT_EQ(NoteNumber("C4"), 49);
  EXPECT_EQ(NoteNumber("A4"), 58);
  EXPECT_EQ(NoteNumber("C#4"), 50);
  EXPECT_EQ(NoteNumber("Db4"), 50);
  EXPECT_EQ(NoteNumber("H4"), 0);
  EXPECT_EQ(NoteNumber("C9"), 0);
  struct Case { const char* text; const char* where; };
  for (const Case c : {Case{"sound a.ogg 0.5\n  tone freq=x\n", "s:2"},
                       Case{"  tone freq=1\n", "s:1"},
                       Case{"sound a.ogg 0.5\n  hum freq=1\n", "s:2"},
                       Case{"sound a.ogg 0.5\n", "s: sound a.ogg"}}) {
    std::vector<TSoundRecipe> r;
    std::string error;
    EXPECT_FALSE(ParseSounds(c.text, "s", r, error)) << c.text;
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
  }
  TSong song;
  std::string error;
  EXPECT_FALSE(ParseSong("module a.xm\nchannels 2\ninstrument p 0 pad=1\npattern a 4\n  1 p 40 /1 C4 D4 E4 F4 G4\norder a\n",
                         "m", song, error));
  EXPECT_EQ(error, "m:5: the line is longer than the pattern");
}

// A two-row, two-channel pattern is built with only its first cell filled, plus a three-point
// sample. Byte offsets are then checked against the XM layout.
TEST(SoundGen, XmHeaderAndPackedPatterns) {
  TXmModule m;
  m.Name = "t";
  m.Channels = 2;
  m.Order = {0};
  TXmPattern p;
  p.Rows = 2;
  p.Cells.resize(4);
  p.Cells[0] = {49, 1, 0x50, 0, 0};
  m.Patterns.push_back(p);
  TXmInstrument in;
  in.Name = "i";
  in.Sample = {0, 100, -100};
  m.Instruments.push_back(in);
  const std::vector<uint8_t> xm = WriteXm(m);
  // The pattern checks below read from offset 336 on, so the file must reach past it.
  ASSERT_GT(xm.size(), 336u);
  EXPECT_EQ(std::string(xm.begin(), xm.begin() + 17), "Extended Module: ");
  // Bytes 58 and 59 hold the format version, low byte first.
  EXPECT_EQ(xm[58], 0x04);  // version 1.04
  EXPECT_EQ(xm[59], 0x01);
  // The pattern: header of 9 bytes, then one full cell (mask + 3 bytes) and three empty ones.
  const size_t pattern = 60 + 276;
  // One full cell takes 4 bytes (mask plus note, instrument, volume). Each of the three empty
  // cells takes one mask byte, so 4 + 3 = 7. The zero effect and parameter are left out.
  EXPECT_EQ(xm[pattern + 7], 4 + 3);  // packed size
  EXPECT_EQ(xm[pattern + 9], 0x80 | 1 | 2 | 4);
  // Data starts at offset 9. The full cell fills 9–12, so the second cell's mask at 13 is 0x80
  // alone, meaning an empty cell.
  EXPECT_EQ(xm[pattern + 13], 0x80);
  // The sample is stored as deltas.
  const size_t tail = xm.size() - 6;
  EXPECT_EQ(static_cast<int16_t>(xm[tail + 2] | xm[tail + 3] << 8), 100);
  EXPECT_EQ(static_cast<int16_t>(xm[tail + 4] | xm[tail + 5] << 8), -200);
}

// A short bell song is written to a temp folder and rendered to WAV by the sound command. Then
// --table is run over the WAV and a missing file.
TEST(ZorvaneToolSound, RendersAModuleAndMeasuresIt) {
  TSong song;
  std::string error;
  ASSERT_TRUE(ParseSong("module t.xm\nchannels 2\ninstrument b 0.5\n  bell decay=0.2\npattern a 16\n"
                        "  1 b 64 /4 C4 E4 G4 C5\norder a\n", "t", song, error)) << error;
  // The folder name includes the process id, so concurrent test processes do not collide.
  const auto dir = std::filesystem::temp_directory_path() / ("zv_soundtool_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto xm = WriteXm(song.Module);
  std::ofstream(dir / "t.xm", std::ios::binary).write(reinterpret_cast<const char*>(xm.data()),
                                                       static_cast<std::streamsize>(xm.size()));
  std::ostringstream out, err;
  EXPECT_EQ(tool::RunTool({"sound", (dir / "t.xm").string(), "-o", (dir / "t.wav").string()}, out, err), 0)
      << err.str();
  // The command's report carries a table row naming the module.
  EXPECT_NE(out.str().find("| `t.xm` | module |"), std::string::npos) << out.str();
  platform::TPcm pcm;
  const std::string wav = ReadSource(dir / "t.wav");
  ASSERT_TRUE(platform::DecodeSample(wav.data(), wav.size(), pcm, &error)) << error;
  // The decoded WAV must hold more than 44100 frames.
  EXPECT_GT(pcm.FrameCount(), 44100u);
  std::ostringstream table, tableErr;
  // With one missing input, the exit code is 1. The existing file still gets its table row, and
  // the error text names the missing one.
  EXPECT_EQ(tool::RunTool({"sound", "--table", (dir / "t.wav").string(), (dir / "missing.ogg").string()},
                          table, tableErr), 1);
  EXPECT_NE(table.str().find("| `t.wav` | sample |"), std::string::npos);
  EXPECT_NE(tableErr.str().find("missing.ogg"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zv::soundgen
