// Windows side of the modules: the file name of a module (GetModuleFileNameA), the module that
// holds an address, and loading a library and finding its exports by name or ordinal.
#include "platform/platform.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace qrv::platform {

std::uint32_t ModuleFileName(ModuleHandle module, char* buffer, std::uint32_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const DWORD written = GetModuleFileNameA(static_cast<HMODULE>(const_cast<void*>(module)), buffer, size);
    if (written == 0) {
        buffer[0] = '\0';
        return 0;
    }
    // A truncated path fills the buffer; older systems leave it without terminator.
    const std::uint32_t length = std::min<std::uint32_t>(written, size - 1);
    buffer[length] = '\0';
    return length;
}

PathStyle NativePathStyle() {
    return PathStyle::Windows;
}

ModuleHandle ModuleOfAddress(const void* address) {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(address), &module);
    return module;
}

LibraryHandle LoadDynamicLibrary(const std::string& path) {
    return LoadLibraryA(path.c_str());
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
