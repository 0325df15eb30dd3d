// The system's named mutexes with the access that SetMutexAccessForTesting grants, in place of
// platform/win32_mutex_objects.cpp in the test programs that link it: what is granted is checked,
// and then the system's own call is made.
#include <atomic>

#include "mutex_access_hooks.h"
#include "platform/win32_mutex_objects.h"

namespace qrv {

namespace {

std::atomic<test::MutexAccess> g_access{test::MutexAccess::Full};
std::atomic<std::uint32_t> g_lastOpenRights{0};

constexpr DWORD kWaitAndReleaseRights = SYNCHRONIZE | MUTEX_MODIFY_STATE;

bool Granted(DWORD asked) {
    switch (g_access.load()) {
        case test::MutexAccess::Full:
            return true;
        case test::MutexAccess::WaitAndRelease:
            return (asked & ~kWaitAndReleaseRights) == 0;
        case test::MutexAccess::None:
            break;
    }
    return false;
}

HANDLE Denied() {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
}

}  // namespace

namespace platform {

HANDLE CreateSystemMutex(const wchar_t* name) {
    // Creating an existing mutex asks for full access to it.
    HANDLE existing = OpenMutexW(SYNCHRONIZE, FALSE, name);
    if (existing != nullptr) {
        CloseHandle(existing);
        if (!Granted(MUTEX_ALL_ACCESS)) {
            return Denied();
        }
    }
    return CreateMutexW(nullptr, FALSE, name);
}

HANDLE OpenSystemMutex(const wchar_t* name, DWORD access) {
    g_lastOpenRights.store(access);
    return Granted(access) ? OpenMutexW(access, FALSE, name) : Denied();
}

}  // namespace platform

namespace test {

void SetMutexAccessForTesting(MutexAccess access) {
    g_access.store(access);
    g_lastOpenRights.store(0);
}

std::uint32_t LastMutexOpenRightsForTesting() {
    return g_lastOpenRights.load();
}

}  // namespace test

}  // namespace qrv
