#include <windows.h>

#include "privileges.h"

namespace qrv::test {

// Windows processes do not pass over file permissions as a Unix root does; nothing to give up.
void GiveUpRoot() {}

// Open for reading with read sharing only: deleting, renaming or writing the file fails while
// the handle is open.
FileHolder::FileHolder(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    handle_ = file == INVALID_HANDLE_VALUE ? nullptr : file;
}

FileHolder::~FileHolder() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);
    }
}

}  // namespace qrv::test
