// POSIX side of the steps that take room on the disk or give it back: write, ftruncate, unlink.
#include "platform/posix_file_writes.h"

#include <unistd.h>

namespace qrv::platform {

ssize_t WriteToFile(int fd, const char* data, std::size_t size) {
    return write(fd, data, size);
}

bool CutFileBack(int fd, off_t size) {
    return ftruncate(fd, size) == 0;
}

void RemoveUnfinishedCopy(const std::string& path) {
    unlink(path.c_str());
}

}  // namespace qrv::platform
