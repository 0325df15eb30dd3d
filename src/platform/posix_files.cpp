// POSIX side of the file operations: measuring a file and appending to it, as the C runtime's
// streams do with one open, one write or measure and one close; copy and delete with the outcome
// of CopyFileW (overwriting allowed) and DeleteFileW: the target is replaced by the source's
// bytes; a failure leaves things as they are.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>
#include <string>

#include "platform/platform.h"

namespace qrv::platform {

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any file the library makes

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

  private:
    int fd_;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The block lies on the heap, not on the caller's stack, which may be small.
void CopyContents(int from, int to) {
    constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
    const std::unique_ptr<char[]> block(new (std::nothrow) char[kBlockSize]);
    if (block == nullptr) {
        return;
    }
    for (;;) {
        const ssize_t count = read(from, block.get(), kBlockSize);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0 || !WriteAll(to, block.get(), static_cast<std::size_t>(count))) {
            return;
        }
    }
}

}  // namespace

std::int64_t MeasureRegularFile(const std::string& path) {
    // Opened without blocking, so that a pipe in the file's place cannot hold the caller up.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (!file.valid() || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return 0;
    }
    return static_cast<std::int64_t>(status.st_size);
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
    const Descriptor file(
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, kNewFileMode));
    if (!file.valid()) {
        return false;
    }
    WriteAll(file.get(), bytes.data(), bytes.size());
    return true;
}

void CopyFileOverwrite(const std::string& from, const std::string& to) {
    const Descriptor source(open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sourceStatus {};
    if (!source.valid() || fstat(source.get(), &sourceStatus) != 0 || !S_ISREG(sourceStatus.st_mode)) {
        return;
    }
    const Descriptor target(open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kNewFileMode));
    struct stat targetStatus {};
    if (!target.valid() || fstat(target.get(), &targetStatus) != 0) {
        return;
    }
    // Truncating the target only once it is known not to be the source itself.
    const bool sameFile =
        sourceStatus.st_dev == targetStatus.st_dev && sourceStatus.st_ino == targetStatus.st_ino;
    if (sameFile || ftruncate(target.get(), 0) != 0) {
        return;
    }
    CopyContents(source.get(), target.get());
}

void RemoveFile(const std::string& path) {
    unlink(path.c_str());
}

}  // namespace qrv::platform
