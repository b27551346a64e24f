// Monotonic millisecond tick, offset so that it never reads 0 or -1.
#include "core/tick.h"

#include <chrono>

namespace zv {

namespace {
constexpr uint32_t kTickOffset = 1000;
const auto kProcessStart = std::chrono::steady_clock::now();
}  // namespace

uint32_t SystemTick() {
  auto elapsed = std::chrono::steady_clock::now() - kProcessStart;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  return kTickOffset + static_cast<uint32_t>(ms);
}

}  // namespace zv
