// Layer by layer synthesis. Frequencies glide exponentially, envelopes rise linearly over the
// attack, hold, then fall exponentially with the decay's time constant.
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv::soundgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// xorshift32: small, fast and the same everywhere.
class Noise {
public:
  // A zero state would make xorshift return zero forever, so a zero seed is replaced by a fixed
  // non-zero one.
  explicit Noise(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // The top 24 bits divided by 2^24 give values in [0, 1). Signed maps them to [-1, 1).
  double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }  // 0..1
  double Signed() { return Uniform() * 2 - 1; }

private:
  uint32_t state_;
};

// Times are in seconds, and the level is zero outside 0..Length. The release ramp multiplies the
// last Release seconds down to zero at Length, on top of whichever stage is active. With Attack
// 0.01, t = 0.005 gives 0.5. Decay 0 holds the level at 1 after the attack.
struct Envelope {
  double Attack, Hold, Decay, Release, Length;
  double At(double t) const {
    if (t < 0 || t >= Length) return 0;
    double v;
    if (t < Attack) v = t / Attack;
    else if (t < Attack + Hold) v = 1;
    else v = Decay > 0 ? std::exp(-(t - Attack - Hold) / Decay) : 1;
    const double left = Length - t;
    if (left < Release) v *= left / Release;
    return v;
  }
};

// Attack and release are kept at 1e-4 s or more so that the divisions in At never divide by zero.
// The defaults are a 3 ms attack and a 10 ms release.
Envelope EnvelopeOf(const TLayer& l, double length) {
  return {std::max(l.Get("attack", 0.003), 1e-4), l.Get("hold", 0), l.Get("decay", 0),
          std::max(l.Get("release", 0.01), 1e-4), length};
}

// Exponential glide from f0 to f1 over `glide` seconds; phase is integrated by the caller.
double FrequencyAt(double f0, double f1, double glide, double t) {
  if (glide <= 0 || f0 == f1) return f0;
  const double x = std::min(t / glide, 1.0);
  // The ratio grows equally in equal times. 660 to 880 Hz over 0.1 s gives 660·√(4/3) ≈ 762 Hz at
  // 0.05 s, and the frequency stays at 880 once the glide is over.
  return f0 * std::pow(f1 / f0, x);
}

double Wave(const std::string& wave, double phase) {
  // Phase counts cycles, and only its fractional part picks the point in the wave, so callers may
  // let it grow without bound.
  const double p = phase - std::floor(phase);
  // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back.
  if (wave == "triangle") return 1 - 4 * std::fabs(p - 0.5);
  if (wave == "square") return std::tanh(4 * std::sin(kTwoPi * p)) * 0.8;  // rounded edges
  if (wave == "saw") {
    // A few harmonics only: bright enough, never harsh.
    double v = 0;
    // Sums eight harmonics at 1/h each, and the 0.55 factor scales the sum down.
    for (int h = 1; h <= 8; ++h) v += std::sin(kTwoPi * p * h) / h;
    return v * 0.55;
  }
  // Three harmonics weighted 0.6, 0.3 and 0.15.
  if (wave == "organ")
    return 0.6 * std::sin(kTwoPi * p) + 0.3 * std::sin(kTwoPi * p * 2) + 0.15 * std::sin(kTwoPi * p * 3);
  return std::sin(kTwoPi * p);
}

void AddTone(const TLayer& l, std::vector<float>& out, int rate, double start, double length) {
  const double f0 = l.Get("freq", 440);
  const double f1 = l.Get("to", f0);
  // Without `glide`, the sweep from freq to `to` spans the whole layer.
  const double glide = l.Get("glide", length);
  const double amp = l.Get("amp", 0.5);
  const double vibRate = l.Get("vibrato", 0);
  const double vibDepth = l.Get("depth", 0.005);
  const Envelope env = EnvelopeOf(l, length);
  double phase = 0;
  const size_t from = static_cast<size_t>(start * rate);
  for (size_t i = from; i < out.size(); ++i) {
    const double t = static_cast<double>(i - from) / rate;
    if (t >= length) break;
    double f = FrequencyAt(f0, f1, glide, t);
    // Vibrato scales the frequency by ±depth, 0.005 by default, at `vibrato` Hz.
    if (vibRate > 0) f *= 1 + vibDepth * std::sin(kTwoPi * vibRate * t);
    // Integrating frequency into phase keeps the wave continuous while the frequency changes.
    // Computing sin(2π·f·t) directly would jump whenever f changes.
    phase += f / rate;
    out[i] += static_cast<float>(amp * env.At(t) * Wave(l.Wave, phase));
  }
}

// Inharmonic partials of a small bell; higher ones die sooner.
void AddBell(const TLayer& l, std::vector<float>& out, int rate, double start, double length) {
  static constexpr double kRatios[] = {1.0, 2.0, 2.76, 4.07, 5.4, 6.8};
  static constexpr double kLevels[] = {1.0, 0.45, 0.38, 0.2, 0.12, 0.06};
  const double f = l.Get("freq", 880);
  const double amp = l.Get("amp", 0.5);
  const double decay = l.Get("decay", 0.6);
  const double bright = l.Get("bright", 1.0);
  const size_t from = static_cast<size_t>(start * rate);
  for (size_t p = 0; p < std::size(kRatios); ++p) {
    const double pf = f * kRatios[p];
    // The ratios rise, so once one partial reaches 0.45 of the rate, just below Nyquist, all the
    // rest are skipped too.
    if (pf > rate * 0.45) break;
    // Partial p is scaled by bright^p, so `bright` above 1 lifts the higher partials and below 1
    // dulls them.
    const double level = kLevels[p] * std::pow(bright, static_cast<double>(p));
    // Decay shrinks with the ratio to the power 0.8. By default the partial at 2× decays with
    // 0.6/1.74 ≈ 0.34 s.
    const double d = decay / std::pow(kRatios[p], 0.8);
    for (size_t i = from; i < out.size(); ++i) {
      const double t = static_cast<double>(i - from) / rate;
      if (t >= length) break;
      // Each partial ramps in over 2 ms and out over the layer's last 10 ms.
      const double attack = std::min(t / 0.002, 1.0);
      const double tail = std::min((length - t) / 0.01, 1.0);
      out[i] += static_cast<float>(amp * level * attack * tail * std::exp(-t / d) *
                                   std::sin(kTwoPi * pf * t));
    }
  }
}

// Karplus-Strong string: a burst of noise in a delay line with a soft averaging filter.
void AddPluck(const TLayer& l, std::vector<float>& out, int rate, double start, double length,
              Noise& noise) {
  const double f = l.Get("freq", 220);
  const double amp = l.Get("amp", 0.5);
  const double damping = std::clamp(l.Get("damping", 0.996), 0.5, 0.9999);
  // The delay length in samples sets the pitch: 16726/220 ≈ 76.0 becomes 76, and it is never less
  // than 2.
  const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(rate / f)));
  std::vector<double> line(period);
  // A softened burst: the string starts warm rather than scratchy.
  double prev = 0;
  for (double& v : line) {
    prev = 0.5 * prev + 0.5 * noise.Signed();
    v = prev;
  }
  // Fixed 1 ms attack and 20 ms release with no decay stage, so the string's own damping shapes
  // the tail.
  const Envelope env{0.001, 0, 0, 0.02, length};
  const size_t from = static_cast<size_t>(start * rate);
  size_t k = 0;
  for (size_t i = from; i < out.size(); ++i) {
    const double t = static_cast<double>(i - from) / rate;
    if (t >= length) break;
    const size_t next = (k + 1) % period;
    const double v = line[k];
    // Each pass averages neighbouring samples and scales by damping, so high frequencies die first
    // and the whole tone decays. Damping is clamped to 0.5..0.9999.
    line[k] = damping * 0.5 * (line[k] + line[next]);
    k = next;
    out[i] += static_cast<float>(amp * env.At(t) * v);
  }
}

// Noise through a one-pole low-pass (cutoff may sweep) and high-pass.
void AddNoise(const TLayer& l, std::vector<float>& out, int rate, double start, double length,
              Noise& noise) {
  const double amp = l.Get("amp", 0.3);
  const double lp0 = l.Get("lp", 8000);
  const double lp1 = l.Get("lp_to", lp0);
  const double hp = l.Get("hp", 20);
  const Envelope env = EnvelopeOf(l, length);
  double low = 0, highIn = 0, highOut = 0;
  // Coefficient of the one-pole high-pass for the `hp` cutoff in Hz, 20 by default.
  const double hpA = 1.0 / (1.0 + kTwoPi * hp / rate);
  const size_t from = static_cast<size_t>(start * rate);
  for (size_t i = from; i < out.size(); ++i) {
    const double t = static_cast<double>(i - from) / rate;
    if (t >= length) break;
    const double cutoff = FrequencyAt(lp0, lp1, length, t);
    // One-pole low-pass coefficient for the current cutoff, which sweeps exponentially from lp to
    // lp_to over the whole layer.
    const double a = 1 - std::exp(-kTwoPi * cutoff / rate);
    low += a * (noise.Signed() - low);
    // One-pole high-pass on the low-passed noise.
    highOut = hpA * (highOut + low - highIn);
    highIn = low;
    // A constant gain of 2.5 is applied after both filters.
    out[i] += static_cast<float>(amp * env.At(t) * highOut * 2.5);
  }
}

// Random short events over the layer's length: crackle (noise ticks) or drops (falling blips).
void AddScatter(const TLayer& l, std::vector<float>& out, int rate, double start, double length,
                Noise& noise, bool drops) {
  const double density = l.Get("density", 20);  // events per second
  const double amp = l.Get("amp", 0.3);
  const double low = l.Get("freq", drops ? 900 : 2000);
  const double high = l.Get("to", drops ? 2400 : 6000);
  const Envelope env = EnvelopeOf(l, length);
  const size_t from = static_cast<size_t>(start * rate);
  // One more event than density × length, so 20 a second over 0.5 s gives 11.
  const size_t count = static_cast<size_t>(density * length) + 1;
  for (size_t e = 0; e < count; ++e) {
    const double at = noise.Uniform() * length;
    // Each event's loudness takes the envelope's value at its start time, times a random factor in
    // 0.3..1.
    const double level = amp * (0.3 + 0.7 * noise.Uniform()) * env.At(at);
    const double f = low + (high - low) * noise.Uniform();
    const double dur = drops ? 0.025 + 0.02 * noise.Uniform() : 0.002 + 0.004 * noise.Uniform();
    // Events start anywhere in the layer and run until their own duration or the buffer ends, so
    // one may extend past the layer's length.
    const size_t begin = from + static_cast<size_t>(at * rate);
    double phase = 0;
    for (size_t i = begin; i < out.size(); ++i) {
      const double t = static_cast<double>(i - begin) / rate;
      if (t >= dur) break;
      const double shape = std::exp(-t / (dur * 0.3)) * std::min(t / 0.0005, 1.0);
      double v;
      if (drops) {
        // A drop's frequency falls linearly to half its start over the event.
        phase += f * (1 - 0.5 * t / dur) / rate;
        v = std::sin(kTwoPi * phase);
      } else {
        v = noise.Signed() * 0.7 + std::sin(kTwoPi * f * t) * 0.3;
      }
      out[i] += static_cast<float>(level * shape * v);
    }
  }
}

}  // namespace

// A missing key gives the fallback.
double TLayer::Get(const std::string& key, double fallback) const {
  const auto it = Values.find(key);
  return it == Values.end() ? fallback : it->second;
}

bool IsLayerKind(const std::string& kind) {
  for (const char* k : {"tone", "bell", "pluck", "noise", "crackle", "drops"})
    if (kind == k) return true;
  return false;
}

std::vector<float> Render(const TSoundRecipe& recipe, int rate) {
  // The buffer length is Seconds × rate, truncated.
  std::vector<float> out(static_cast<size_t>(recipe.Seconds * rate), 0.0f);
  // One generator is shared by all layers in order, so adding or moving a noisy layer changes the
  // noise of every noisy layer after it.
  Noise noise(recipe.Seed);
  for (const TLayer& l : recipe.Layers) {
    const double start = std::max(0.0, l.Get("at", 0));
    // Start is clamped at 0 and length to the time remaining, so a layer that starts at or past
    // the end adds nothing.
    const double length = std::min(l.Get("len", recipe.Seconds - start), recipe.Seconds - start);
    if (length <= 0) continue;
    if (l.Kind == "tone") AddTone(l, out, rate, start, length);
    else if (l.Kind == "bell") AddBell(l, out, rate, start, length);
    else if (l.Kind == "pluck") AddPluck(l, out, rate, start, length, noise);
    else if (l.Kind == "noise") AddNoise(l, out, rate, start, length, noise);
    else if (l.Kind == "crackle") AddScatter(l, out, rate, start, length, noise, false);
    else if (l.Kind == "drops") AddScatter(l, out, rate, start, length, noise, true);
  }
  // Fades first, then the scaling, so that the peak is the one asked for.
  const size_t fade = std::min(out.size() / 2, static_cast<size_t>(0.003 * rate));
  // Both ends ramp over 3 ms, 50 samples at 16726 Hz, and never over more than half the buffer.
  for (size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    out[i] *= g;
    out[out.size() - 1 - i] *= g;
  }
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  if (peak > 0) {
    // Scaling makes the largest magnitude equal recipe.Peak. A silent buffer stays zero.
    const float scale = static_cast<float>(recipe.Peak) / peak;
    for (float& v : out) v *= scale;
  }
  return out;
}

// Seconds divides the interleaved sample count by channels and rate. Peak and RMS are taken over
// all channels together, in dB relative to 1.0. The fields keep their defaults for empty input,
// and a level of zero leaves its dB field at the default.
TMeasure Measure(const std::vector<float>& samples, int rate, int channels) {
  TMeasure m;
  if (samples.empty() || rate <= 0 || channels <= 0) return m;
  m.Seconds = static_cast<double>(samples.size()) / channels / rate;
  double peak = 0, sum = 0;
  for (float v : samples) {
    peak = std::max(peak, static_cast<double>(std::fabs(v)));
    sum += static_cast<double>(v) * v;
  }
  const double rms = std::sqrt(sum / static_cast<double>(samples.size()));
  if (peak > 0) m.PeakDb = 20 * std::log10(peak);
  if (rms > 0) m.RmsDb = 20 * std::log10(rms);
  return m;
}

}  // namespace zv::soundgen
