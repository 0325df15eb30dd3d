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
