// The time source of log entries: the system clock, unless a test has fixed it.
#include <atomic>

#include "platform/platform.h"

namespace qrv::platform {

namespace {

// Constant-initialised and trivially destructible: valid before load and after unload.
std::atomic<LocalTime (*)()> g_localTimeSource{nullptr};

}  // namespace

LocalTime CurrentLocalTime() {
    LocalTime (*source)() = g_localTimeSource.load(std::memory_order_acquire);
    return source != nullptr ? source() : SystemLocalTime();
}

void SetLocalTimeSourceForTesting(LocalTime (*source)()) {
    g_localTimeSource.store(source, std::memory_order_release);
}

}  // namespace qrv::platform
