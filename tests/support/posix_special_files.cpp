/*
 * Makes pipes, sockets, devices and links at a given path and looks at what lies there afterwards.
 * SpecialFile's constructor keeps a descriptor for the two kinds that need a live partner, the
 * read pipe and the listening socket, and holds it until the destructor. Intact and the free query
 * functions use lstat, so a symbolic link is judged itself and not by its target.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "special_files.h"

namespace qrv::test {

namespace {

constexpr unsigned kMemoryDevices = 1;
constexpr unsigned kZeroDevice = 5;

bool OfKind(const struct stat& status, SpecialKind kind) {
    switch (kind) {
        case SpecialKind::Fifo:
        case SpecialKind::FifoWithReader:
            return S_ISFIFO(status.st_mode);
        case SpecialKind::Socket:
            return S_ISSOCK(status.st_mode);
        case SpecialKind::ZeroDevice:
            // Any character device passes; the device numbers are not compared.
            return S_ISCHR(status.st_mode);
    }
    return false;
}

int ListeningSocket(const std::string& path) {
    sockaddr_un address{};
    // The path needs room for its terminating null, so one exactly as long as sun_path is refused
    // too.
    if (path.size() >= sizeof address.sun_path) {
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The || stops at the first failure, so listen runs only on a bound socket; either failure
    // closes the descriptor before -1 is returned.
    if (fd >= 0 &&
        (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

SpecialFile::SpecialFile(const std::filesystem::path& path, SpecialKind kind) : path_(path), kind_(kind) {
    const std::string name = path.string();
    switch (kind) {
        case SpecialKind::Fifo:
            made_ = mkfifo(name.c_str(), 0600) == 0;
            break;
        case SpecialKind::FifoWithReader:
            // Without O_NONBLOCK this open would wait for a writer. Once it succeeds, the held
            // read end lets a writer open the pipe without waiting.
            made_ = mkfifo(name.c_str(), 0600) == 0 &&
                    (descriptor_ = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) >= 0;
            break;
        case SpecialKind::Socket:
            descriptor_ = ListeningSocket(name);
            made_ = descriptor_ >= 0;
            break;
        case SpecialKind::ZeroDevice:
            // Needs the right to make devices (root), and a file system that allows them.
            made_ = mknod(name.c_str(), S_IFCHR | 0600, makedev(kMemoryDevices, kZeroDevice)) == 0;
            break;
    }
}

// Closes the descriptor only: the entry at path_ stays, and removing it is left to the owner of
// the directory.
SpecialFile::~SpecialFile() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

bool SpecialFile::Intact() const {
    struct stat status {};
    return lstat(path_.string().c_str(), &status) == 0 && OfKind(status, kind_);
}

std::string SpecialFile::Received() const {
    std::string received;
    if (kind_ != SpecialKind::FifoWithReader || descriptor_ < 0) {
        return received;
    }
    char block[512];
    ssize_t count = 0;
    // The loop ends at 0 when no writer has the pipe open, or at -1 when one has but nothing is
    // waiting. Reading consumes the bytes, so a later call returns only what came after.
    while ((count = read(descriptor_, block, sizeof block)) > 0) {
        received.append(block, static_cast<std::size_t>(count));
    }
    return received;
}

bool MakeSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    return symlink(target.string().c_str(), link.string().c_str()) == 0;
}

bool IsSymbolicLink(const std::filesystem::path& path) {
    struct stat status {};
    return lstat(path.string().c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

unsigned HardLinkCount(const std::filesystem::path& path) {
    struct stat status {};
    return lstat(path.string().c_str(), &status) == 0 ? static_cast<unsigned>(status.st_nlink) : 0;
}

int PermissionBits(const std::filesystem::path& path) {
    struct stat status {};
    // The mask keeps the set-user-ID, set-group-ID and sticky bits besides the nine access bits.
    return lstat(path.string().c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

void SetPermissionBits(const std::filesystem::path& path, int mode) {
    // Unlike the queries above, chmod follows a symbolic link and changes its target.
    chmod(path.string().c_str(), static_cast<mode_t>(mode));
}

}  // namespace qrv::test
