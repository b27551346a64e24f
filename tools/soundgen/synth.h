// The synthesiser of the game's sounds and of the instruments of its music: a sound is a sum
// of layers (tones, bells, plucks, filtered noise, crackle, drops), each with its own start,
// level and envelope, rendered mono at a given rate and scaled to a target peak. Random parts
// come from a generator seeded by the sound, so the same source always gives the same samples.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zv::soundgen {

// One layer as written in a source line: its kind and its named values.
struct TLayer {
  std::string Kind;                      // tone, bell, pluck, noise, crackle, drops
  std::map<std::string, double> Values;  // freq=440 amp=0.5 ...
  std::string Wave = "sine";             // tone: sine, triangle, square, saw, organ
  int Line = 0;                          // in the source, for errors
  double Get(const std::string& key, double fallback) const;
};

struct TSoundRecipe {
  std::string Name;
  double Seconds = 0.5;
  double Peak = 0.7;  // the finished sound's peak, full scale 1
  uint32_t Seed = 1;
  std::vector<TLayer> Layers;
};

// The layer kinds the synthesiser knows.
bool IsLayerKind(const std::string& kind);

// Renders the recipe at `rate` samples per second, scaled so that its peak is the recipe's,
// with 3 ms fades at both ends against clicks.
std::vector<float> Render(const TSoundRecipe& recipe, int rate);

// Measures of a rendered sound for the content table.
struct TMeasure {
  double Seconds = 0;
  double PeakDb = -200;  // dBFS
  double RmsDb = -200;   // dBFS over the whole sound
};
TMeasure Measure(const std::vector<float>& samples, int rate, int channels = 1);

}  // namespace zv::soundgen
