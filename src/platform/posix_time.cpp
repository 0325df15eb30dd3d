// POSIX side of the local time: the broken-down local time of the current second, by the C
// library's own rules of the zone (TZ, the zone file, its daylight saving changes). Alone in its
// file, so that a test program can link a clock of its own in its place.
//
// The C library converts under a lock of its own. A child made by fork() runs only the thread that
// forked: had another thread of the parent been inside the conversion at that moment, the child
// would find that lock taken for good, and its first entry would hang. So every conversion of the
// library runs under a lock of this file, and a handler that runs before each fork takes that lock
// (released again in the parent and in the child): no thread of the library is ever inside
// the conversion at a fork. The handler waits for one conversion at most, never for the log's
// mutex, which another process may hold for as long as it likes, so a host's fork() never waits
// for another process. (A time computed without the C library, from an offset cached outside the
// lock, would need the zone's rules all the same to stay right across a daylight saving change.)
#include <pthread.h>

#include <ctime>

#include "platform/platform.h"
#include "support/constant_initialization.h"

namespace qrv::platform {

namespace {

QRV_CONSTINIT pthread_mutex_t g_conversionLock = PTHREAD_MUTEX_INITIALIZER;
// Guarded by g_conversionLock; the handlers belong to the library, and the C library drops them
// when the library is unloaded.
QRV_CONSTINIT bool g_forkHandlersRegistered = false;

void TakeConversionLockBeforeFork() {
    pthread_mutex_lock(&g_conversionLock);
}

// In the parent and in the child alike: the thread that forked took the lock before the fork, and
// it is the child's only thread.
void ReleaseConversionLockAfterFork() {
    pthread_mutex_unlock(&g_conversionLock);
}

}  // namespace

LocalTime CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    pthread_mutex_lock(&g_conversionLock);
    if (!g_forkHandlersRegistered) {
        // Without them (no memory for them) the conversion still runs, and the next one tries again.
        g_forkHandlersRegistered =
            pthread_atfork(&TakeConversionLockBeforeFork, &ReleaseConversionLockAfterFork,
                           &ReleaseConversionLockAfterFork) == 0;
    }
    const bool converted = localtime_r(&now, &fields) != nullptr;
    pthread_mutex_unlock(&g_conversionLock);
    LocalTime local;
    if (!converted) {
        return local;
    }
    local.day = static_cast<std::int16_t>(fields.tm_mday);
    local.month = static_cast<std::int16_t>(fields.tm_mon + 1);
    local.year = static_cast<std::int16_t>(fields.tm_year + 1900);
    local.hour = static_cast<std::int16_t>(fields.tm_hour);
    local.minute = static_cast<std::int16_t>(fields.tm_min);
    local.second = static_cast<std::int16_t>(fields.tm_sec);
    return local;
}

}  // namespace qrv::platform
