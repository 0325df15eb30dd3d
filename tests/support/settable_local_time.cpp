// The clock of log entries in the test programs that link it, in place of the seam's system clock.
#include <atomic>

#include "platform/platform.h"
#include "platform_test_hooks.h"

namespace qrv {

namespace {

constexpr platform::LocalTime kUnsetTime{1, 1, 2000, 0, 0, 0};

std::atomic<platform::LocalTime (*)()> g_localTimeSource{nullptr};

}  // namespace

namespace platform {

LocalTime CurrentLocalTime() {
    LocalTime (*source)() = g_localTimeSource.load(std::memory_order_acquire);
    return source != nullptr ? source() : kUnsetTime;
}

}  // namespace platform

namespace test {

void SetLocalTimeSourceForTesting(platform::LocalTime (*source)()) {
    g_localTimeSource.store(source, std::memory_order_release);
}

}  // namespace test

}  // namespace qrv
