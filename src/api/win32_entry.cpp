// The load and unload notifications of the Windows library.
#include <windows.h>

#include "api/library_lifecycle.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            qrv::AttachLibrary(instance);
            break;
        case DLL_PROCESS_DETACH:
            qrv::DetachLibrary();
            break;
        default:  // thread attach and detach: nothing to do
            break;
    }
    return TRUE;
}
