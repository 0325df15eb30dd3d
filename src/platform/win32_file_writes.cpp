// Windows side of the steps that take room on the disk: WriteFile, SetEndOfFile, CopyFileW; and
// the room left, from GetDiskFreeSpaceExW.
#include "platform/win32_file_writes.h"

#include <limits>

#include "platform/platform.h"
#include "platform/win32_text.h"

namespace qrv::platform {

bool WriteToFile(HANDLE file, const char* data, DWORD size, DWORD& written) {
    written = 0;
    return WriteFile(file, data, size, &written, nullptr) != 0;
}

bool SetFileEnd(HANDLE file, LARGE_INTEGER size) {
    return SetFilePointerEx(file, size, nullptr, FILE_BEGIN) != 0 && SetEndOfFile(file) != 0;
}

bool CopyToNewFile(const std::wstring& from, const std::wstring& to) {
    return CopyFileW(from.c_str(), to.c_str(), TRUE) != 0;
}

std::uint64_t RoomBeside(const std::string& path) {
    std::wstring directory = WidenPath(path);
    const std::size_t separator = directory.find_last_of(L"\\/");
    directory = separator == std::wstring::npos ? L"." : directory.substr(0, separator + 1);
    // What this user may still take, within a quota too.
    ULARGE_INTEGER available{};
    if (GetDiskFreeSpaceExW(directory.c_str(), &available, nullptr, nullptr) == 0) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return available.QuadPart;
}

}  // namespace qrv::platform
