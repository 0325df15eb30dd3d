// Windows side of the named mutex: a Win32 mutex of that name in the session's namespace.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32_mutex_objects.h"

namespace qrv::platform {

namespace {

// What waiting for the mutex and releasing it need, and nothing more.
constexpr DWORD kWaitAndReleaseRights = SYNCHRONIZE | MUTEX_MODIFY_STATE;

}  // namespace

MutexHandle CreateNamedMutex(const wchar_t* name) {
    HANDLE mutex = CreateSystemMutex(name);
    // A mutex made by a process of another integrity level or user may grant this one the right to
    // wait for it and release it, but not the full access that creating asks for: it is opened
    // with those rights, so that this process is serialized with the others all the same.
    if (mutex == nullptr && GetLastError() == ERROR_ACCESS_DENIED) {
        mutex = OpenSystemMutex(name, kWaitAndReleaseRights);
    }
    return mutex;
}

void WaitNamedMutex(MutexHandle mutex) {
    // WAIT_ABANDONED also hands over ownership: a holder that ended does not block the others.
    if (mutex != nullptr) {
        WaitForSingleObject(mutex, INFINITE);
    }
}

void ReleaseNamedMutex(MutexHandle mutex) {
    if (mutex != nullptr) {
        ReleaseMutex(mutex);
    }
}

void CloseNamedMutex(MutexHandle mutex) {
    if (mutex != nullptr) {
        CloseHandle(mutex);
    }
}

}  // namespace qrv::platform
