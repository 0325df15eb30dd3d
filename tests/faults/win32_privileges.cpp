#include <windows.h>

#include "privileges.h"

namespace qrv::test {

// Windows processes do not pass over file permissions as a Unix root does; nothing to give up.
void GiveUpRoot() {}

// Windows has no limit on the size of a process's files.
bool LimitFileSize(std::uint64_t /*bytes*/) {
    return false;
}

// Open for reading without sharing deletion: deleting, renaming or replacing the file fails while
// the handle is open, and so does writing unless writers are shared with.
FileHolder::FileHolder(const std::string& path, Sharing sharing) {
    const DWORD share = sharing == Sharing::Reading ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    handle_ = file == INVALID_HANDLE_VALUE ? nullptr : file;
}

FileHolder::~FileHolder() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);
    }
}

}  // namespace qrv::test
