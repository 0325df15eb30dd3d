// The throwing library's unload step on Windows: the same release of the runtime's makings as the
// product's own DLL.
#include <windows.h>

#include "api/win32_runtime_resources.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        qrv::ReleaseRuntimeResources();
    }
    return TRUE;
}
