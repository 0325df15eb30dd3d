// Windows side of the steps that take room on the disk: WriteFile, SetEndOfFile, CopyFileW.
#include "platform/win32_file_writes.h"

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

}  // namespace qrv::platform
