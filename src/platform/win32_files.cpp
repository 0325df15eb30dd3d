// Windows side of the file operations: measuring a file and appending to it with CreateFileW,
// GetFileSizeEx and WriteFile, copy and delete with CopyFileW and DeleteFileW, on paths widened
// from the narrow texts with the system's ANSI code page.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/platform.h"

namespace qrv::platform {

namespace {

// A line is written with one WriteFile; only a text beyond this takes several.
constexpr std::size_t kLargestWrite = 1u << 30;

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

std::int64_t MeasureRegularFile(const std::string& path) {
    const std::wstring wide = Widen(path);
    if (wide.empty()) {
        return 0;
    }
    // Read access shared with readers and writers, as the C runtime opens a file for reading; a
    // directory does not open without backup semantics.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    LARGE_INTEGER size{};
    const bool measured = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) != 0;
    CloseHandle(file);
    return measured && size.QuadPart > 0 ? static_cast<std::int64_t>(size.QuadPart) : 0;
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
    const std::wstring wide = Widen(path);
    if (wide.empty()) {
        return false;
    }
    // Append access alone: every write goes to the end of the file, whoever else writes to it.
    const HANDLE file = CreateFileW(wide.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestWrite));
        DWORD written = 0;
        if (WriteFile(file, bytes.data(), chunk, &written, nullptr) == 0 || written == 0) {
            break;
        }
        bytes.remove_prefix(written);
    }
    CloseHandle(file);
    return true;
}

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
