// zv-soundgen: the game's sounds and music from their text sources.
//   zv-soundgen sounds --out DIR SOURCE...   every sound of the sources as an OGG Vorbis file
//   zv-soundgen music --out DIR SOURCE...    every song as an XM module
//   --stamp FILE                             touched after a successful run (the build's output)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/soundgen/ogg_encode.h"
#include "tools/soundgen/song_source.h"
#include "tools/soundgen/sound_source.h"
#include "tools/soundgen/synth.h"
#include "tools/soundgen/xm_writer.h"

namespace {

using namespace zv::soundgen;

// Sample rate used both for rendering and for encoding every sound.
constexpr int kSoundRate = 44100;
constexpr float kOggQuality = 0.3f;

// Binary mode so the bytes compare exactly with the encoded data; it fails only when the file does
// not open.
bool ReadText(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Writes only when the bytes differ, so that the archive is not made again for nothing.
bool WriteIfChanged(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::string old;
  // The sizes are compared first because the three-iterator std::equal reads as many bytes as old
  // holds.
  if (ReadText(file, old) && old.size() == bytes.size() &&
      std::equal(old.begin(), old.end(), bytes.begin(), [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }))
    return true;
  // Writes a sibling .tmp file and renames it over the target, so readers see either the old file
  // or the new one whole.
  const auto temp = std::filesystem::path(file).concat(".tmp");
  {
    std::ofstream out(temp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream is closed at the end of the block, before the rename.
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

int MakeSounds(const std::vector<std::string>& sources, const std::filesystem::path& out) {
  // Sound names must be unique across all sources, because each name is also its output file name.
  std::set<std::string> names;
  for (const std::string& source : sources) {
    std::string text, error;
    if (!ReadText(source, text)) {
      std::cerr << "zv-soundgen: cannot read " << source << "\n";
      return 1;
    }
    std::vector<TSoundRecipe> recipes;
    if (!ParseSounds(text, source, recipes, error)) {
      std::cerr << "zv-soundgen: " << error << "\n";
      return 1;
    }
    for (const TSoundRecipe& r : recipes) {
      if (!names.insert(r.Name).second) {
        std::cerr << "zv-soundgen: " << source << ": sound " << r.Name << " twice\n";
        return 1;
      }
      const std::vector<float> samples = Render(r, kSoundRate);
      std::vector<uint8_t> ogg;
      if (!EncodeOgg(samples, kSoundRate, kOggQuality, r.Seed, ogg, error) ||
          !WriteIfChanged(out / r.Name, ogg)) {
        std::cerr << "zv-soundgen: cannot write " << r.Name << " " << error << "\n";
        return 1;
      }
    }
  }
  return 0;
}

int MakeMusic(const std::vector<std::string>& sources, const std::filesystem::path& out) {
  for (const std::string& source : sources) {
    std::string text, error;
    TSong song;
    // When error stays empty, which is the case when the file did not open, the message falls back
    // to "cannot read".
    if (!ReadText(source, text) || !ParseSong(text, source, song, error)) {
      std::cerr << "zv-soundgen: " << (error.empty() ? "cannot read " + source : error) << "\n";
      return 1;
    }
    if (!WriteIfChanged(out / song.FileName, WriteXm(song.Module))) {
      std::cerr << "zv-soundgen: cannot write " << song.FileName << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: zv-soundgen sounds|music --out DIR [--stamp FILE] SOURCE...\n";
    return 2;
  }
  const std::string mode = argv[1];
  std::filesystem::path out = ".";
  std::filesystem::path stamp;
  std::vector<std::string> sources;
  // Any argument that is not --out or --stamp with a value becomes a source, including an unknown
  // option or a final --out with no value.
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--stamp" && i + 1 < argc) stamp = argv[++i];
    else sources.push_back(a);
  }
  std::error_code ec;
  // Errors are ignored here; a missing folder shows up as a failed write.
  std::filesystem::create_directories(out, ec);
  // Starts at 2 so an unknown mode exits with the same code as the usage error.
  int rc = 2;
  if (mode == "sounds") rc = MakeSounds(sources, out);
  else if (mode == "music") rc = MakeMusic(sources, out);
  else std::cerr << "zv-soundgen: unknown mode " << mode << "\n";
  // The stamp is touched only after success, so after a failure the build runs the tool again.
  if (rc == 0 && !stamp.empty()) std::ofstream(stamp) << "done\n";
  return rc;
}
