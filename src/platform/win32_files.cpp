// Windows side of file copy and delete: CopyFileW and DeleteFileW on paths widened from the
// narrow texts with the system's ANSI code page.
#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace qrv::platform {

namespace {

std::wstring Widen(const std::string& narrow) {
    if (narrow.empty()) {
        return {};
    }
    const int length =
        MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), wide.data(), length);
    return wide;
}

}  // namespace

void CopyFileOverwrite(const std::string& from, const std::string& to) {
    const std::wstring source = Widen(from);
    const std::wstring target = Widen(to);
    if (!source.empty() && !target.empty()) {
        CopyFileW(source.c_str(), target.c_str(), FALSE);
    }
}

void RemoveFile(const std::string& path) {
    const std::wstring wide = Widen(path);
    if (!wide.empty()) {
        DeleteFileW(wide.c_str());
    }
}

}  // namespace qrv::platform
