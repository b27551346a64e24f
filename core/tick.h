// The millisecond tick counter that times everything: a monotonic clock since start plus a
// fixed positive offset, so a real tick is never 0 or -1 (those mean "not running").
#pragma once

#include <cstdint>

namespace zv {

uint32_t SystemTick();

}  // namespace zv
