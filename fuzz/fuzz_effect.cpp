// Fuzz target: the effect reader on arbitrary bytes. An effect that reads is started and run
// for two seconds of ticks; reading, starting and ticking must never crash, divide by zero,
// loop without end or grow without bound (the particle caps hold). The text is also read
// as a path script and as a periodic expression.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "fx/particle_effect.h"
#include "fx/piecewise_func.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::KelLog().Enabled = false;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    zv::TKelParticleEffect effect(1);
    zv::TMemoryStream stream(text);
    effect.LoadFromStream(&stream);
    effect.Start(1000);
    effect.Init();
    for (int64_t t = 1000; t <= 3000; t += 100) effect.Update(t);
    if (effect.ParticleCount > zv::kMaxParticlesPerEffect) __builtin_trap();
  } catch (const zv::TKelException&) {
  }
  try {
    zv::TKelPiecewiseFunc path;
    path.SetScript(text);
    zv::TVect v{};
    for (int64_t t : {-5, 0, 700, 100000}) path.GetValue(t, false, v);
  } catch (const zv::TKelException&) {
  }
  try {
    zv::ParsePeriodicExpression(text);
  } catch (const zv::TKelException&) {
  }
  return 0;
}
