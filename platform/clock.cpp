// The system clock: the core tick counter.
#include "platform/clock.h"

#include "core/tick.h"

namespace zv::platform {

uint32_t TSystemClock::Tick() const { return SystemTick(); }

}  // namespace zv::platform
