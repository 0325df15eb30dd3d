// The load and unload notifications of the Windows library.
#include <windows.h>

#include "api/library_lifecycle.h"
#include "api/win32_runtime_resources.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            qrv::AttachLibrary(instance);
            break;
        case DLL_PROCESS_DETACH:
            // A reserved pointer tells that the process is ending (its other threads already
            // ended by the system); null, that FreeLibrary unloads the library.
            if (reserved != nullptr) {
                qrv::DetachLibrary(qrv::DetachReason::ProcessEnd);
            } else {
                qrv::DetachLibrary(qrv::DetachReason::Unload);
                qrv::ReleaseRuntimeResources();
            }
            break;
        default:  // thread attach and detach: nothing to do
            break;
    }
    return TRUE;
}
