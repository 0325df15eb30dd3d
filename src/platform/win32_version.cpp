// Windows side of the file version: the fixed part of the file's version resource, read with
// GetFileVersionInfoSizeW and GetFileVersionInfoW on the path widened from UTF-8. These functions
// may load a library, which the load notification must not do: the library reads its own version
// from its image (win32_module_version.cpp) and never calls them.
#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "platform/win32_text.h"

namespace qrv::platform {

FileVersion ReadFixedFileVersion(const std::string& path) {
    FileVersion version;
    const std::wstring wide = WidenPath(path);
    if (wide.empty()) {
        return version;
    }
    DWORD unusedHandle = 0;
    const DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &unusedHandle);
    if (size == 0) {
        return version;
    }
    version.status = FileVersionStatus::Unreadable;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(wide.c_str(), 0, size, block.data())) {
        return version;
    }
    void* fixedPart = nullptr;
    UINT fixedSize = 0;
    if (!VerQueryValueW(block.data(), L"\\", &fixedPart, &fixedSize) || fixedPart == nullptr ||
        fixedSize < sizeof(VS_FIXEDFILEINFO)) {
        return version;
    }
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixedPart);
    version.status = FileVersionStatus::Found;
    version.mostSignificant = info->dwFileVersionMS;
    version.leastSignificant = info->dwFileVersionLS;
    return version;
}

}  // namespace qrv::platform
