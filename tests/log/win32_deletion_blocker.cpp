#include <windows.h>

#include "deletion_blocker.h"

namespace qrv::test {

DeletionBlocker::DeletionBlocker(const std::filesystem::path& directory, const std::string& name)
    : directory_(directory) {
    // Reading and writing are shared, deleting is not: DeleteFileW fails while the handle is open.
    const HANDLE file = CreateFileW((directory / name).wstring().c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    handle_ = file == INVALID_HANDLE_VALUE ? nullptr : file;
    active_ = handle_ != nullptr;
}

DeletionBlocker::~DeletionBlocker() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);
    }
}

}  // namespace qrv::test
