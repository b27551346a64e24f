// zorvane-tool sound: renders a sound (OGG Vorbis, WAV) or a music module (XM, IT, S3M, MOD,
// MO3) through the game's own decoders to a 16-bit stereo WAV file at 44.1 kHz, so that an
// author can listen to or measure content without the game; with --table, prints a line of
// measures (length, peak, loudness) per file for docs/content.md.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/file_save.h"
#include "platform/sound/sound_decode.h"
#include "platform/sound/sound_mixer.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {

namespace {

constexpr double kMaxRenderSeconds = 600;

struct Rendered {
  std::vector<float> Frames;  // stereo
  bool Module = false;
};

// The whole sample, or one pass of the module (or `seconds` of it when given).
bool RenderFile(const std::string& file, double seconds, Rendered& r, std::string& why) {
  std::string bytes;
  if (!ReadWholeFile(file, bytes, &why)) return false;
  platform::TPcm pcm;
  std::string sampleWhy;
  if (platform::DecodeSample(bytes.data(), bytes.size(), pcm, &sampleWhy)) {
    r.Frames = std::move(pcm.Frames);
    return true;
  }
  std::string moduleWhy;
  auto module = platform::OpenModule(bytes.data(), bytes.size(), &moduleWhy);
  if (module == nullptr) {
    why = file + ": not a sound (" + sampleWhy + ") nor a module (" + moduleWhy + ")";
    return false;
  }
  r.Module = true;
  const double length = std::min(seconds > 0 ? seconds : module->Seconds(), kMaxRenderSeconds);
  r.Frames.assign(static_cast<size_t>(length * platform::kMixRate) * 2, 0.0f);
  module->Restart(0);
  module->Render(r.Frames.data(), r.Frames.size() / 2);
  return true;
}

std::string WavBytes(const std::vector<float>& frames) {
  std::string out;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const uint32_t bytes = static_cast<uint32_t>(frames.size() * 2);
  out += "RIFF";
  put(36 + bytes, 4);
  out += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(2, 2);
  put(platform::kMixRate, 4);
  put(platform::kMixRate * 4, 4);
  put(4, 2);
  put(16, 2);
  out += "data";
  put(bytes, 4);
  for (float v : frames)
    put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))), 2);
  return out;
}

std::string Db(double level) {
  if (level <= 0) return "-inf";
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << 20 * std::log10(level);
  return s.str();
}

// Length in seconds, peak and RMS loudness (dBFS) as a table row.
std::string MeasureRow(const std::string& file, const Rendered& r) {
  double peak = 0, sum = 0;
  for (float v : r.Frames) {
    peak = std::max(peak, static_cast<double>(std::fabs(v)));
    sum += static_cast<double>(v) * v;
  }
  const double rms = r.Frames.empty() ? 0 : std::sqrt(sum / static_cast<double>(r.Frames.size()));
  std::ostringstream s;
  s << "| `" << std::filesystem::path(file).filename().string() << "` | "
    << (r.Module ? "module" : "sample") << " | " << std::fixed << std::setprecision(2)
    << static_cast<double>(r.Frames.size() / 2) / platform::kMixRate << " | " << Db(peak)
    << " | " << Db(rms) << " |";
  return s.str();
}

}  // namespace

int RunSound(const Args& args, std::ostream& out, std::ostream& err) {
  std::string output;
  double seconds = 0;
  bool table = false;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) output = args[++i];
    else if (args[i] == "--seconds" && i + 1 < args.size()) seconds = std::atof(args[++i].c_str());
    else if (args[i] == "--table") table = true;
    else files.push_back(args[i]);
  }
  if (files.empty() || (!table && files.size() != 1) || seconds < 0) {
    err << "zorvane-tool sound: usage: zorvane-tool sound FILE [-o OUT.wav] [--seconds N] | "
           "sound --table FILE... (see --help)\n";
    return 1;
  }
  if (table) {
    out << "| file | kind | length s | peak dBFS | loudness (RMS) dBFS |\n|---|---|---|---|---|\n";
    int rc = 0;
    for (const std::string& file : files) {
      Rendered r;
      std::string why;
      if (!RenderFile(file, seconds, r, why)) {
        err << "zorvane-tool sound: " << why << "\n";
        rc = 1;
        continue;
      }
      out << MeasureRow(file, r) << "\n";
    }
    return rc;
  }
  Rendered r;
  std::string why;
  if (!RenderFile(files[0], seconds, r, why)) {
    err << "zorvane-tool sound: " << why << "\n";
    return 1;
  }
  if (output.empty()) output = std::filesystem::path(files[0]).filename().replace_extension(".wav").string();
  const std::string wav = WavBytes(r.Frames);
  if (!SaveFileAtomically(output, wav, &why)) {
    err << "zorvane-tool sound: " << why << "\n";
    return 1;
  }
  out << MeasureRow(files[0], r) << "\n";
  return 0;
}

}  // namespace zv::tool
