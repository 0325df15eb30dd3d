/*
 * Mounts a size-limited tmpfs in a mount namespace of the process's own and fills it to a chosen
 * remainder. The constructor stops at the first step that fails and keeps its reason; only a
 * completed mount is detached by the destructor. FillLeaving writes until no more fits, then
 * shortens its file to give back whole pages.
 */
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "library_copy.h"
#include "small_file_system.h"
#include "test_paths.h"

namespace qrv::test {

namespace fs = std::filesystem;

namespace {

// Room for the library file and its log, whatever the build makes the library weigh.
constexpr std::uintmax_t kRoomBesideTheLibrary = 4u << 20;

// Reads errno, so call it straight after the failing call.
std::string Failed(const char* what) {
    return std::string("a file system cannot be mounted here (") + what + ": " + std::strerror(errno) + ")";
}

std::uint64_t FreeBytes(const fs::path& path) {
    struct statvfs status {};
    return statvfs(path.c_str(), &status) == 0 ? std::uint64_t{status.f_bavail} * status.f_frsize : 0;
}

}  // namespace

SmallFileSystem::SmallFileSystem(const fs::path& parent) : path_(parent / "small") {
    fs::create_directory(path_);
    std::error_code error;
    const std::uintmax_t library = fs::file_size(ExecutableDirectory() + LibraryFileName(), error);
    const std::string options = "size=" + std::to_string((error ? 0 : library) + kRoomBesideTheLibrary);
    if (unshare(CLONE_NEWNS) != 0) {
        reason_ = Failed("unshare");
    } else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        reason_ = Failed("private mounts");
    } else if (mount("qrv-small", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        reason_ = Failed("tmpfs");
    } else {
        mounted_ = true;
    }
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_) {
        umount2(path_.c_str(), MNT_DETACH);
    }
}

bool SmallFileSystem::FillLeaving(std::uint64_t bytes) const {
    const fs::path filler = path_ / "filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const std::vector<char> block(64 * 1024, 'f');
    off_t size = 0;
    ssize_t written = 0;
    // A short write still counts towards size; the loop ends when nothing more can be written.
    while ((written = write(fd, block.data(), block.size())) > 0) {
        size += written;
    }
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 5000 bytes become 8192. If nothing is left
    // free, the file then shrinks by 8192.
    const std::uint64_t wanted = (bytes + page - 1) / page * page;
    const std::uint64_t left = FreeBytes(path_);
    const auto giveBack = static_cast<off_t>(wanted > left ? wanted - left : 0);
    // The size comparison keeps the new length from going negative.
    const bool cut = giveBack <= size && ftruncate(fd, size - giveBack) == 0;
    close(fd);
    const std::uint64_t now = FreeBytes(path_);
    return cut && now >= wanted && now < wanted + page;
}

}  // namespace qrv::test
