// What the Windows test programs that link qrv_platform_test_hooks may change in the system's
// named mutexes (platform/win32_mutex_objects.h): the access that the system grants to an existing
// mutex, as it grants less to a process of another integrity level or user than to the process
// that made the mutex, which Wine cannot show.
#pragma once

#include <cstdint>

namespace qrv::test {

enum class MutexAccess {
    Full,            // as the system grants it to the process that made the mutex
    WaitAndRelease,  // only the rights to wait for it and release it
    None,            // no access at all
};

// From now on an existing mutex is opened with no more than access. New mutexes are made as ever.
void SetMutexAccessForTesting(MutexAccess access);

// The access rights that the last open of an existing mutex asked for (0: none asked since the
// access was set).
std::uint32_t LastMutexOpenRightsForTesting();

}  // namespace qrv::test
