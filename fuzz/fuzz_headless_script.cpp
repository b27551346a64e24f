// Fuzz target: the parser of the headless input scripts (`zorvane --headless --script`, and
// the replays that --record writes). Any bytes give commands or one error naming a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/headless/headless_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zv::THeadlessScript script;
  std::string error;
  const bool ok = zv::ParseHeadlessScript(text, "fuzz.txt", script, error);
  if (ok != error.empty()) __builtin_trap();
  if (!ok && error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
  return 0;
}
