// The song reader and the instruments it synthesises.
#include "tools/soundgen/song_source.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "tools/soundgen/sound_source.h"
#include "tools/soundgen/synth.h"

namespace zv::soundgen {

namespace {

// Middle C in hertz. Layers that name no frequency are rendered at this pitch, and
// kInstrumentRelativeNote relies on that.
constexpr double kMiddleC = 261.6255653;

// A looped pad: harmonics that each complete whole cycles in the loop, every one doubled by a
// copy one cycle faster, which beats slowly like a chorus. The loop is seamless by making.
std::vector<int16_t> PadLoop(const TLayer& opts, uint32_t& loopLength, int8_t& finetune) {
  constexpr uint32_t kLoop = 8192;
  constexpr int kCycles = 128;  // fundamental cycles in the loop: 64 samples a cycle
  const double tilt = opts.Get("tilt", 1.5);
  const int harmonics = static_cast<int>(opts.Get("harmonics", 10));
  const double odd = opts.Get("odd", 1.0);
  std::vector<double> wave(kLoop, 0.0);
  for (int h = 1; h <= harmonics; ++h) {
    // The level falls as h to the power -tilt, and odd harmonics, the fundamental included, are
    // also scaled by `odd`. With tilt 1.5, harmonic 4 sits at 1/8.
    const double level = std::pow(h, -tilt) * (h % 2 == 0 ? 1.0 : odd);
    for (int copy = 0; copy < 2; ++copy) {
      // Harmonic h runs 128·h whole cycles in the loop and its copy runs 128·h+1, so both end
      // exactly where they began. The extra cycle makes the pair beat once per loop, about
      // 16726/8192 ≈ 2 times a second.
      const double cycles = static_cast<double>(kCycles * h + copy);
      const double phase = h * 0.37 + copy * 1.3;  // spread phases: a smoother wave
      for (uint32_t i = 0; i < kLoop; ++i)
        wave[i] += level * std::sin(2 * std::numbers::pi * cycles * i / kLoop + phase);
    }
  }
  double peak = 0;
  for (double v : wave) peak = std::max(peak, std::fabs(v));
  std::vector<int16_t> out(kLoop);
  // Normalises the summed wave so that its largest magnitude becomes 26000 in 16-bit samples.
  for (uint32_t i = 0; i < kLoop; ++i) out[i] = static_cast<int16_t>(std::lround(wave[i] / peak * 26000));
  loopLength = kLoop;
  // 64 samples a cycle at kInstrumentRate is a little below middle C; finetune makes it up.
  const double pitch = static_cast<double>(kInstrumentRate) / (kLoop / kCycles);
  // Finetune is in 128ths of a semitone. 16726/64 ≈ 261.34 Hz against 261.63 Hz gives
  // 12·128·log2(1.0011) ≈ 2.4, which is stored as 2.
  finetune = static_cast<int8_t>(std::lround(12 * 128 * std::log2(kMiddleC / pitch)));
  return out;
}

// Clamps to -1..1 and scales by 32000, so a full-scale sample maps to ±32000 rather than to the
// int16 limits.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32000.0f));
  return out;
}

// One instrument as parsed: the XM fields filled so far, the layers to render, and the options
// from its "instrument" line.
struct InstrumentDraft {
  TXmInstrument Xm;
  TSoundRecipe Recipe;
  TLayer Options;
};

// A pad gets a synthesised loop and a sustained envelope. Any other instrument must have layers,
// which are rendered at kInstrumentRate and converted to 16-bit. Returns false, with the reason in
// `why`, when a non-pad instrument has no layer.
bool FinishInstrument(InstrumentDraft& d, std::string& why) {
  TXmInstrument& in = d.Xm;
  // The volume option defaults to 64 and is clamped to 0..64.
  in.Volume = static_cast<uint8_t>(std::clamp(d.Options.Get("volume", 64), 0.0, 64.0));
  in.RelativeNote = kInstrumentRelativeNote;
  const int attack = static_cast<int>(d.Options.Get("attack", 0));
  const int release = static_cast<int>(d.Options.Get("release", 0));
  if (d.Options.Get("pad", 0) != 0) {
    in.Sample = PadLoop(d.Options, in.LoopLength, in.Finetune);
    in.Loop = true;
    in.LoopStart = 0;
    // Rise over `attack` ticks, hold while the key is down, fade after key-off.
    in.Envelope = {{0, 0}, {static_cast<uint16_t>(std::max(attack, 1)), 64}, {static_cast<uint16_t>(std::max(attack, 1) + 1), 64}};
    // Envelope points are (tick, value) pairs. With attack 0 they become (0,0), (1,64) and (2,64),
    // and index 2 names the last point as the one held until key-off.
    in.SustainPoint = 2;
    // Fadeout is clamped to 1..4095, so a pad fades after key-off even with release 0.
    in.Fadeout = static_cast<uint16_t>(std::clamp(release, 1, 4095));
    return true;
  }
  if (d.Recipe.Layers.empty()) {
    why = "instrument " + in.Name + " has no layer";
    return false;
  }
  // Layers with no frequency of their own play middle C, so the sample's pitch matches the +12
  // relative note set above.
  for (TLayer& l : d.Recipe.Layers)
    if (!l.Values.count("freq")) l.Values["freq"] = kMiddleC;
  in.Sample = ToPcm16(Render(d.Recipe, kInstrumentRate));
  if (release > 0) {
    // Key-off fades the sample instead of cutting it.
    in.Envelope = {{0, 64}, {1, 64}};
    // The flat two-point envelope holds at index 1, so the volume stays at 64 until key-off and
    // only the fadeout shapes the end.
    in.SustainPoint = 1;
    in.Fadeout = static_cast<uint16_t>(std::clamp(release, 1, 4095));
  }
  return true;
}

}  // namespace

// Reads an upper-case letter C..B, an optional '#' or 'b', and one octave digit 0..7 as the last
// character. The result is octave·12 + semitone + 1, so "Db4" gives 48+1+1 = 50. Names that fall
// outside 1..96, such as "Cb0" (0) or "B#7" (97), give 0.
int NoteNumber(std::string_view name) {
  if (name.size() < 2) return 0;
  static const std::map<char, int> kSteps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
  const auto step = kSteps.find(name[0]);
  if (step == kSteps.end()) return 0;
  int semitone = step->second;
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one character, the octave digit, must remain after the accidental.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '7') return 0;
  const int note = (name[i] - '0') * 12 + semitone + 1;
  return note >= 1 && note <= 96 ? note : 0;
}

// Reads the song line by line with a small state machine. An instrument or pattern header enters
// its state, indented lines then add layers or cells to the latest one, and any other line returns
// to the top. Instruments are rendered only after the whole text is read and the order resolved,
// in declaration order, so their positions match the indices already written into cells. On
// failure `error` holds "source:line: reason", and the song may be partly filled.
bool ParseSong(std::string_view text, const std::string& sourceName, TSong& song, std::string& error) {
  TXmModule& m = song.Module;
  std::vector<InstrumentDraft> instruments;
  std::map<std::string, int> instrumentIndex;
  std::map<std::string, int> patternIndex;
  std::vector<std::string> order;
  int lineNo = 0;
  enum class In { Top, Instrument, Pattern } in = In::Top;
  auto fail = [&](const std::string& why) {
    error = sourceName + ":" + std::to_string(lineNo) + ": " + why;
    return false;
  };
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    line = StripComment(line);
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    // Indentation is judged on the line after its comment is stripped. An indented line outside an
    // instrument or pattern is read as a top-level line.
    const bool indented = line[0] == ' ' || line[0] == '\t';
    if (indented && in == In::Instrument) {
      if (!IsLayerKind(w[0])) return fail("unknown layer " + w[0]);
      TLayer layer;
      layer.Kind = w[0];
      for (size_t i = 1; i < w.size(); ++i)
        if (!ParseLayerValue(w[i], layer)) return fail("bad value " + w[i]);
      instruments.back().Recipe.Layers.push_back(std::move(layer));
      continue;
    }
    if (indented && in == In::Pattern) {
      // channel instrument volume /step tokens...
      if (w.size() < 5 || w[3].size() < 2 || w[3][0] != '/') return fail("expected: CHANNEL INSTRUMENT VOLUME /ROWS TOKENS");
      const int channel = std::atoi(w[0].c_str());
      if (channel < 1 || channel > m.Channels) return fail("no channel " + w[0]);
      const auto inst = instrumentIndex.find(w[1]);
      if (inst == instrumentIndex.end()) return fail("no instrument " + w[1]);
      const int volume = std::atoi(w[2].c_str());
      // Rows per token come from the text after the slash. atoi gives 0 for non-digits, which the
      // check below rejects.
      const int step = std::atoi(w[3].c_str() + 1);
      if (volume < 0 || volume > 64 || step < 1) return fail("bad volume or rows");
      TXmPattern& p = m.Patterns.back();
      int row = 0;
      // Every token, rests included, advances `row` by `step`. With /4, eight tokens land on rows
      // 0, 4, …, 28, which fits a 32-row pattern.
      for (size_t i = 4; i < w.size(); ++i, row += step) {
        if (row >= p.Rows) return fail("the line is longer than the pattern");
        // Cells are stored row-major, m.Channels cells per row. Channel numbers in the text count
        // from 1.
        TXmCell& cell = p.Cells[static_cast<size_t>(row) * m.Channels + static_cast<size_t>(channel - 1)];
        // Both "-" and "." leave the cell untouched.
        if (w[i] == "-" || w[i] == ".") continue;
        if (w[i] == "^") {
          cell.Note = kXmKeyOff;
          continue;
        }
        const int note = NoteNumber(w[i]);
        if (note == 0) return fail("not a note: " + w[i]);
        cell.Note = static_cast<uint8_t>(note);
        // XM instrument numbers count from 1, so the draft's index is shifted by one.
        cell.Instrument = static_cast<uint8_t>(inst->second + 1);
        // Volume-column values 0x10..0x50 set the volume 0..64.
        cell.Volume = static_cast<uint8_t>(0x10 + volume);
      }
      continue;
    }
    in = In::Top;
    const std::string& key = w[0];
    if (key == "module" && w.size() == 2) {
      song.FileName = w[1];
    } else if (key == "name" && w.size() >= 2) {
      // The name keeps everything from its first word to the end of the line, inner spaces
      // included.
      m.Name = std::string(line.substr(line.find(w[1])));
    } else if ((key == "channels" || key == "speed" || key == "bpm" || key == "restart") && w.size() == 2) {
      const int v = std::atoi(w[1].c_str());
      if (key == "channels") {
        if (v < 2 || v > 32 || !m.Patterns.empty()) return fail("channels: 2..32, before the patterns");
        // An odd count is rounded up, so 5 becomes 6. Channels must come before the first pattern
        // because each pattern's cell array is sized from it.
        m.Channels = static_cast<uint16_t>(v + v % 2);
      } else if (key == "speed") {
        if (v < 1 || v > 31) return fail("speed: 1..31");
        m.Speed = static_cast<uint16_t>(v);
      } else if (key == "bpm") {
        if (v < 32 || v > 255) return fail("bpm: 32..255");
        m.Bpm = static_cast<uint16_t>(v);
      } else {
        if (v < 0) return fail("restart: an order index");
        m.Restart = static_cast<uint16_t>(v);
      }
    } else if (key == "instrument" && w.size() >= 3) {
      if (instrumentIndex.count(w[1])) return fail("instrument " + w[1] + " twice");
      InstrumentDraft d;
      d.Xm.Name = w[1];
      d.Recipe.Name = w[1];
      d.Recipe.Seconds = std::atof(w[2].c_str());
      d.Recipe.Peak = 0.9;
      // Seeds depend only on the instrument's position, so the second instrument gets 2·7919 =
      // 15838.
      d.Recipe.Seed = static_cast<uint32_t>(instruments.size() + 1) * 7919u;
      for (size_t i = 3; i < w.size(); ++i)
        if (!ParseLayerValue(w[i], d.Options)) return fail("bad value " + w[i]);
      // A pad is synthesised from its options alone, so its seconds need not be positive.
      if (d.Options.Get("pad", 0) == 0 && (d.Recipe.Seconds <= 0 || d.Recipe.Seconds > 10))
        return fail("an instrument lasts 0..10 seconds");
      // The index is recorded before the push, so it equals the draft's position in `instruments`.
      instrumentIndex[w[1]] = static_cast<int>(instruments.size());
      instruments.push_back(std::move(d));
      in = In::Instrument;
    } else if (key == "pattern" && w.size() == 3) {
      const int rows = std::atoi(w[2].c_str());
      if (rows < 1 || rows > 256) return fail("a pattern has 1..256 rows");
      if (patternIndex.count(w[1])) return fail("pattern " + w[1] + " twice");
      patternIndex[w[1]] = static_cast<int>(m.Patterns.size());
      TXmPattern p;
      p.Rows = static_cast<uint16_t>(rows);
      p.Cells.assign(static_cast<size_t>(rows) * m.Channels, TXmCell{});
      m.Patterns.push_back(std::move(p));
      in = In::Pattern;
    } else if (key == "order" && w.size() >= 2) {
      // Order lines accumulate, each appending its names after the earlier ones.
      order.insert(order.end(), w.begin() + 1, w.end());
    } else {
      return fail("unknown line");
    }
  }
  lineNo = 0;
  if (song.FileName.empty()) return fail("no module file name");
  if (order.empty() || order.size() > 256) return fail("no order, or more than 256");
  for (const std::string& name : order) {
    const auto it = patternIndex.find(name);
    if (it == patternIndex.end()) return fail("order names no pattern " + name);
    // Each entry becomes the named pattern's index in declaration order, and a pattern may appear
    // any number of times.
    m.Order.push_back(static_cast<uint8_t>(it->second));
  }
  // Restart must index an entry of the order.
  if (m.Restart >= m.Order.size()) return fail("restart lies past the order");
  for (InstrumentDraft& d : instruments) {
    std::string why;
    if (!FinishInstrument(d, why)) return fail(why);
    m.Instruments.push_back(std::move(d.Xm));
  }
  return true;
}

}  // namespace zv::soundgen
