// Windows side of the named mutex: a Win32 mutex of that name in the session's namespace.
#include <windows.h>

#include "platform/platform.h"

namespace qrv::platform {

MutexHandle CreateNamedMutex(const wchar_t* name) {
    return CreateMutexW(nullptr, FALSE, name);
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
