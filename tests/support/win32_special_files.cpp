#include <windows.h>

#include "special_files.h"

namespace qrv::test {

// Pipes, sockets and devices do not take a file's place on Windows, and a test process may not
// make symbolic links: nothing is made, and the tests that need them are skipped.
SpecialFile::SpecialFile(const std::filesystem::path& path, SpecialKind kind) : path_(path), kind_(kind) {}

SpecialFile::~SpecialFile() = default;

bool SpecialFile::Intact() const {
    return false;
}

std::string SpecialFile::Received() const {
    return {};
}

bool MakeSymbolicLink(const std::filesystem::path& /*target*/, const std::filesystem::path& /*link*/) {
    return false;
}

bool IsSymbolicLink(const std::filesystem::path& /*path*/) {
    return false;
}

// From the file itself: the C runtime's status of a file always counts one name.
unsigned HardLinkCount(const std::filesystem::path& path) {
    const HANDLE file = CreateFileW(path.wstring().c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    return known ? information.nNumberOfLinks : 0;
}

int PermissionBits(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return error ? -1 : static_cast<int>(status.permissions() & std::filesystem::perms::mask);
}

void SetPermissionBits(const std::filesystem::path& path, int mode) {
    std::error_code ignored;
    std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode), ignored);
}

}  // namespace qrv::test
