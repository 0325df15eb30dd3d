// The system's calls that give the Windows side a handle of a named mutex. They lie in a file of
// their own so that a test program can link, in their place, a system that refuses access as it
// does to a process of another integrity level or user, which Wine cannot show.
#pragma once

#include <windows.h>

namespace qrv::platform {

// CreateMutexW with no security attributes, not initially owned: opens the mutex of that name,
// asking for full access, or makes it. Null on failure, and GetLastError tells why
// (ERROR_ACCESS_DENIED: a mutex of that name exists, but this process may not have full access).
HANDLE CreateSystemMutex(const wchar_t* name);

// OpenMutexW of the existing mutex of that name, with the given access rights; null on failure.
HANDLE OpenSystemMutex(const wchar_t* name, DWORD access);

}  // namespace qrv::platform
