// POSIX side of the file operations on the log's files. Every open is non-blocking and never
// follows a symbolic link in the file's place, and goes on only for a regular file: a pipe, a
// socket or a device in a log file's place cannot hold a call up, and a link cannot lead the
// library to a file outside its directory. An append that does not go through whole is undone;
// a copy is made under a temporary name and takes its own name only when it is complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>
#include <string>

#include "platform/platform.h"
#include "platform/posix_file_writes.h"

namespace qrv::platform {

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any file the library makes
constexpr mode_t kPermissionBits = 0777;
// On the heap: a call may run on a host thread with a small stack.
constexpr std::size_t kCopyBlockSize = std::size_t{64} * 1024;
// Not waiting on a pipe or device, not following a link in the file's place.
constexpr int kLogFileOpenFlags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;

class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    // Closes now; false when the close reports an error (data that did not reach the file).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || close(fd) == 0;
    }

  private:
    int fd_ = -1;
};

enum class Opened { Regular, Missing, Other };

// Opens path with flags into file and keeps it open only when it is a regular file, whose status
// it fills in.
Opened OpenRegularFile(Descriptor& file, const std::string& path, int flags, struct stat& status) {
    file.Reset(open(path.c_str(), flags | kLogFileOpenFlags, kNewFileMode));
    if (!file.valid()) {
        return errno == ENOENT ? Opened::Missing : Opened::Other;
    }
    if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        file.Close();
        return Opened::Other;
    }
    return Opened::Regular;
}

// Writes size bytes; returns how many were written, fewer when the write failed (a full disk).
std::size_t WriteAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = WriteToFile(fd, data + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

// Copies from to its end into to.
bool CopyContents(int from, int to) {
    const std::unique_ptr<char[]> block(new (std::nothrow) char[kCopyBlockSize]);
    if (block == nullptr) {
        return false;
    }
    for (;;) {
        const ssize_t count = read(from, block.get(), kCopyBlockSize);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count == 0) {
            return true;
        }
        if (count < 0) {
            return false;
        }
        if (WriteAll(to, block.get(), static_cast<std::size_t>(count)) != static_cast<std::size_t>(count)) {
            return false;
        }
    }
}

// True when nothing is at path or a regular file is: a copy may take that name.
bool MayBeReplaced(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(status.st_mode);
}

// Makes temporary anew, exclusively: whatever a stale copy or anyone else left at that name
// (a link, too) is removed first, and a file planted there in between makes the open fail.
int CreateTemporary(const std::string& temporary, mode_t mode) {
    struct stat status {};
    if (lstat(temporary.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
        unlink(temporary.c_str());
    }
    return open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | kLogFileOpenFlags, mode);
}

}  // namespace

std::int64_t MeasureRegularFile(const std::string& path) {
    Descriptor file;
    struct stat status {};
    if (OpenRegularFile(file, path, O_RDONLY, status) != Opened::Regular) {
        return 0;
    }
    return static_cast<std::int64_t>(status.st_size);
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
    Descriptor file;
    struct stat status {};
    if (OpenRegularFile(file, path, O_WRONLY | O_APPEND | O_CREAT, status) != Opened::Regular) {
        return false;
    }
    const std::size_t written = WriteAll(file.get(), bytes.data(), bytes.size());
    if (written == bytes.size()) {
        return true;
    }
    // Under the log's mutex nobody else appended in between: the file goes back to what it was.
    CutFileBack(file.get(), status.st_size);
    return false;
}

CopyOutcome CopyFileReplacing(const std::string& from, const std::string& temporary, const std::string& to) {
    Descriptor source;
    struct stat sourceStatus {};
    switch (OpenRegularFile(source, from, O_RDONLY, sourceStatus)) {
        case Opened::Regular:
            break;
        case Opened::Missing:
            return CopyOutcome::SourceMissing;
        case Opened::Other:
            return CopyOutcome::Failed;
    }
    if (!MayBeReplaced(to)) {
        return CopyOutcome::Failed;
    }
    // The copy is no more readable than its source.
    Descriptor target(CreateTemporary(temporary, sourceStatus.st_mode & kPermissionBits & kNewFileMode));
    if (!target.valid()) {
        return CopyOutcome::Failed;
    }
    const bool complete = CopyContents(source.get(), target.get()) && target.Close();
    // rename replaces the name to itself, never a file that a link there points at.
    if (!complete || rename(temporary.c_str(), to.c_str()) != 0) {
        RemoveUnfinishedCopy(temporary);
        return CopyOutcome::Failed;
    }
    return CopyOutcome::Copied;
}

void RemoveRegularFile(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        unlink(path.c_str());
    }
}

}  // namespace qrv::platform
