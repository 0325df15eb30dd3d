#include <windows.h>

#include "wine_detection.h"

namespace qrv::test {

bool RunsUnderWine() {
    // Wine's ntdll tells its own version; that of Windows has no such function.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace qrv::test
