// POSIX side of the steps that take room on the disk or give it back: write, ftruncate, unlink;
// and the room left, from statvfs.
#include "platform/posix_file_writes.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <limits>

#include "platform/platform.h"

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

std::uint64_t RoomBeside(const std::string& path) {
    const std::size_t separator = path.rfind('/');
    const std::string directory = separator == std::string::npos ? "." : path.substr(0, separator + 1);
    struct statvfs status {};
    if (statvfs(directory.c_str(), &status) != 0) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return std::uint64_t{status.f_bavail} * status.f_frsize;
}

}  // namespace qrv::platform
