// Windows side of the modules: the file name of a module (GetModuleFileNameW, as UTF-8) and the
// module that holds an address.
#include "platform/platform.h"

#include <windows.h>

#include <string>

#include "platform/win32_text.h"

namespace qrv::platform {

namespace {

// The room a module path has always had: 1024 characters with the terminator, so a path of at
// most 1023 characters. On the heap: a call may run on a host thread with a small stack.
constexpr DWORD kModulePathRoom = 1024;

}  // namespace

ModulePath ModuleFilePath(ModuleHandle module) {
    std::wstring buffer(kModulePathRoom, L'\0');
    SetLastError(ERROR_SUCCESS);
    const DWORD written =
        GetModuleFileNameW(static_cast<HMODULE>(const_cast<void*>(module)), buffer.data(), kModulePathRoom);
    if (written == 0) {
        return {};
    }
    // A path that does not fit fills the whole buffer, cut, and is no path at all.
    if (written >= kModulePathRoom || GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        return {ModulePathStatus::Unusable, {}};
    }
    buffer.resize(written);
    std::string path = NarrowToUtf8(buffer);
    if (path.empty()) {
        return {ModulePathStatus::Unusable, {}};
    }
    return {ModulePathStatus::Found, std::move(path)};
}

PathStyle NativePathStyle() {
    return PathStyle::Windows;
}

ModuleHandle ModuleOfAddress(const void* address) {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
    return module;
}

}  // namespace qrv::platform
