// The sound source reader.
#include "tools/soundgen/sound_source.h"

#include <charconv>
#include <cstdlib>

namespace zv::soundgen {

namespace {

// Accepts the text only if strtod consumes all of it, so "1.5" passes and "1.5s" fails. The copy
// gives strtod the terminating zero that the view lacks.
bool Number(std::string_view text, double& value) {
  if (text.empty()) return false;
  const std::string s(text);
  char* end = nullptr;
  value = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

// 32-bit FNV-1a hash of the name. It is the default noise seed, so a sound's noise stays the same
// wherever the sound sits in the file.
uint32_t HashName(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

}  // namespace

// A '#' counts only at the start of the line or after a blank, so "F#4 # held" keeps "F#4 ".
std::string_view StripComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

// Blanks are space, tab and carriage return, so CRLF text splits like LF text. Runs of blanks
// produce no empty words.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) words.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

bool ParseLayerValue(std::string_view item, TLayer& layer) {
  const size_t eq = item.find('=');
  // An item without '=' or with an empty key is rejected. An empty value then fails the number
  // check.
  if (eq == std::string_view::npos || eq == 0) return false;
  const std::string key(item.substr(0, eq));
  const std::string_view value = item.substr(eq + 1);
  // `wave` is the only text value. It is stored before the check, so a rejected name stays in the
  // layer.
  if (key == "wave") {
    layer.Wave = std::string(value);
    return layer.Wave == "sine" || layer.Wave == "triangle" || layer.Wave == "square" ||
           layer.Wave == "saw" || layer.Wave == "organ";
  }
  double v = 0;
  if (!Number(value, v)) return false;
  // A repeated key overwrites the earlier value.
  layer.Values[key] = v;
  return true;
}

bool ParseSounds(std::string_view text, const std::string& fileName, std::vector<TSoundRecipe>& out,
                 std::string& error) {
  int lineNo = 0;
  size_t pos = 0;
  TSoundRecipe* current = nullptr;
  auto fail = [&](const std::string& why) {
    error = fileName + ":" + std::to_string(lineNo) + ": " + why;
    return false;
  };
  // The `<=` lets a last line with no newline be read, and the breaks at end == text.size() stop
  // after it.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    line = StripComment(line);
    const std::vector<std::string> words = Words(line);
    if (words.empty()) {
      if (end == text.size()) break;
      continue;
    }
    if (words[0] == "sound") {
      double seconds = 0;
      if (words.size() < 3 || !Number(words[2], seconds) || seconds <= 0 || seconds > 30)
        return fail("expected: sound NAME SECONDS [peak=P] [seed=N]");
      TSoundRecipe r;
      r.Name = words[1];
      r.Seconds = seconds;
      r.Seed = HashName(r.Name);
      for (size_t i = 3; i < words.size(); ++i) {
        TLayer opts;
        if (!ParseLayerValue(words[i], opts)) return fail("bad value " + words[i]);
        // Each option is parsed into a scratch layer and read back. Keys other than peak and seed
        // are accepted and ignored.
        r.Peak = opts.Get("peak", r.Peak);
        r.Seed = static_cast<uint32_t>(opts.Get("seed", r.Seed));
      }
      if (r.Peak <= 0 || r.Peak > 1) return fail("peak must lie in (0, 1]");
      out.push_back(std::move(r));
      // The pointer stays valid because layers go into the recipe, not into `out`, until the next
      // sound replaces the pointer.
      current = &out.back();
    } else {
      if (current == nullptr) return fail("a layer before the first sound");
      if (!IsLayerKind(words[0])) return fail("unknown layer " + words[0]);
      TLayer layer;
      layer.Kind = words[0];
      layer.Line = lineNo;
      for (size_t i = 1; i < words.size(); ++i)
        if (!ParseLayerValue(words[i], layer)) return fail("bad value " + words[i]);
      current->Layers.push_back(std::move(layer));
    }
    if (end == text.size()) break;
  }
  // Checked after the whole text, so a sound without layers is reported by name but without a
  // line. The check also covers recipes already in `out` on entry.
  for (const TSoundRecipe& r : out)
    if (r.Layers.empty()) {
      error = fileName + ": sound " + r.Name + " has no layer";
      return false;
    }
  return true;
}

}  // namespace zv::soundgen
