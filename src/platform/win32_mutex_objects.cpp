// The system's calls behind the Windows named mutex, in place of which a test program may link
// others (win32_mutex_objects.h).
#include "platform/win32_mutex_objects.h"

namespace qrv::platform {

HANDLE CreateSystemMutex(const wchar_t* name) {
    return CreateMutexW(nullptr, FALSE, name);
}

HANDLE OpenSystemMutex(const wchar_t* name, DWORD access) {
    return OpenMutexW(access, FALSE, name);
}

}  // namespace qrv::platform
