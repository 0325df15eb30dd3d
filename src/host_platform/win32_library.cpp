// Windows side of loading a library: LoadLibraryW on the path widened from UTF-8, and its exports
// found by name or ordinal with GetProcAddress.
#include <windows.h>

#include "host_platform/host_platform.h"
#include "platform/win32_text.h"

namespace qrv::platform {

LibraryHandle LoadDynamicLibrary(const std::string& path) {
    const std::wstring wide = WidenPath(path);
    return wide.empty() ? nullptr : LoadLibraryW(wide.c_str());
}

void* FindExport(LibraryHandle library, const char* name) {
    return library == nullptr ? nullptr
                              : reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void* FindExportByOrdinal(LibraryHandle library, std::uint16_t ordinal) {
    return library == nullptr ? nullptr
                              : reinterpret_cast<void*>(
                                    GetProcAddress(static_cast<HMODULE>(library), MAKEINTRESOURCEA(ordinal)));
}

void FreeDynamicLibrary(LibraryHandle library) {
    if (library != nullptr) {
        FreeLibrary(static_cast<HMODULE>(library));
    }
}

std::string LastLoadError() {
    return "Windows error " + std::to_string(GetLastError());
}

}  // namespace qrv::platform
