// The Windows seam's file writes on a disk with the room that SetFreeSpaceForTesting leaves, in
// place of platform/win32_file_writes.cpp in the test programs that link it.
#include <cstdint>

#include "free_space_limit.h"
#include "platform/platform.h"
#include "platform/win32_file_writes.h"
#include "platform/win32_text.h"

namespace qrv::platform {

namespace {

std::uint64_t SizeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) == 0) {
        return 0;
    }
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

bool WriteToFile(HANDLE file, const char* data, DWORD size, DWORD& written) {
    written = 0;
    const auto room = static_cast<DWORD>(test::TakeFreeSpace(size));
    if (room == 0 && size != 0) {
        SetLastError(ERROR_DISK_FULL);
        return false;
    }
    const bool wrote = WriteFile(file, data, room, &written, nullptr) != 0;
    test::GiveBackFreeSpace(room - written);
    return wrote;
}

bool SetFileEnd(HANDLE file, LARGE_INTEGER size) {
    // The end of the file, as the write handle can tell it without the right to read attributes.
    LARGE_INTEGER end{};
    const bool measured = SetFilePointerEx(file, LARGE_INTEGER{}, &end, FILE_END) != 0;
    if (SetFilePointerEx(file, size, nullptr, FILE_BEGIN) == 0 || SetEndOfFile(file) == 0) {
        return false;
    }
    if (measured && end.QuadPart > size.QuadPart) {
        test::GiveBackFreeSpace(static_cast<std::uint64_t>(end.QuadPart - size.QuadPart));
    }
    return true;
}

// The file system copies the whole file at once: a copy that does not fit what is left is removed
// again and fails as on a full disk.
bool CopyToNewFile(const std::wstring& from, const std::wstring& to) {
    if (CopyFileW(from.c_str(), to.c_str(), TRUE) == 0) {
        return false;
    }
    if (!test::TakeFreeSpaceForWhole(SizeOf(to))) {
        DeleteFileW(to.c_str());
        SetLastError(ERROR_DISK_FULL);
        return false;
    }
    return true;
}

// What is left of the limit, or the file system's own room.
std::uint64_t RoomBeside(const std::string& path) {
    if (const std::optional<std::uint64_t> left = test::FreeSpaceLeft()) {
        return *left;
    }
    std::wstring directory = WidenPath(path);
    const std::size_t separator = directory.find_last_of(L"\\/");
    directory = separator == std::wstring::npos ? L"." : directory.substr(0, separator + 1);
    ULARGE_INTEGER available{};
    if (GetDiskFreeSpaceExW(directory.c_str(), &available, nullptr, nullptr) == 0) {
        return UINT64_MAX;
    }
    return available.QuadPart;
}

}  // namespace qrv::platform
