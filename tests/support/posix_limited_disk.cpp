// The POSIX seam's file writes on a disk with the room that SetFreeSpaceForTesting leaves, in
// place of platform/posix_file_writes.cpp in the test programs that link it.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "free_space_limit.h"
#include "platform/platform.h"
#include "platform/posix_file_writes.h"

namespace qrv::platform {

ssize_t WriteToFile(int fd, const char* data, std::size_t size) {
    const std::size_t room = test::TakeFreeSpace(size);
    if (room == 0 && size != 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t written = write(fd, data, room);
    test::GiveBackFreeSpace(room - (written > 0 ? static_cast<std::size_t>(written) : 0));
    return written;
}

bool CutFileBack(int fd, off_t size) {
    struct stat before {};
    const bool measured = fstat(fd, &before) == 0;
    if (ftruncate(fd, size) != 0) {
        return false;
    }
    if (measured && before.st_size > size) {
        test::GiveBackFreeSpace(static_cast<std::uint64_t>(before.st_size - size));
    }
    return true;
}

void RemoveUnfinishedCopy(const std::string& path) {
    struct stat before {};
    const bool measured = lstat(path.c_str(), &before) == 0 && S_ISREG(before.st_mode);
    if (unlink(path.c_str()) == 0 && measured) {
        test::GiveBackFreeSpace(static_cast<std::uint64_t>(before.st_size));
    }
}

// What is left of the limit, or the file system's own room.
std::uint64_t RoomBeside(const std::string& path) {
    if (const std::optional<std::uint64_t> left = test::FreeSpaceLeft()) {
        return *left;
    }
    const std::size_t separator = path.rfind('/');
    struct statvfs status {};
    if (statvfs(separator == std::string::npos ? "." : path.substr(0, separator + 1).c_str(), &status) != 0) {
        return UINT64_MAX;
    }
    return std::uint64_t{status.f_bavail} * status.f_frsize;
}

}  // namespace qrv::platform
