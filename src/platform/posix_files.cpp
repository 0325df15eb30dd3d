// POSIX side of the file operations on the log's files. Every open is non-blocking and never
// follows a symbolic link in the file's place, and goes on only for the library's own file (a
// regular file with one name): a pipe, a socket or a device in a log file's place cannot hold a
// call up, and neither a symbolic nor a hard link can lead the library to a file outside its
// directory. An append that does not go through whole is undone; a copy is made under a temporary
// name. Nothing is written beyond the process's file size limit, whose signal never reaches the
// host.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>
#include <string>

#include "platform/own_file_rule.h"
#include "platform/platform.h"
#include "platform/posix_file_size_limit.h"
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

bool IsOwn(const struct stat& status) {
    return IsOwnLogFile({S_ISREG(status.st_mode), S_ISLNK(status.st_mode), status.st_nlink});
}

enum class Opened { Own, Missing, Other };

// Opens path with flags into file and keeps it open only when it is the library's own file, whose
// status it fills in.
Opened OpenOwnFile(Descriptor& file, const std::string& path, int flags, struct stat& status) {
    file.Reset(open(path.c_str(), flags | kLogFileOpenFlags, kNewFileMode));
    if (!file.valid()) {
        return errno == ENOENT ? Opened::Missing : Opened::Other;
    }
    if (fstat(file.get(), &status) != 0 || !IsOwn(status)) {
        file.Close();
        return Opened::Other;
    }
    return Opened::Own;
}

enum class Found { Own, Missing, Other };

// What is at path, without opening or following it.
Found Look(const std::string& path, struct stat& status) {
    if (lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? Found::Missing : Found::Other;
    }
    return IsOwn(status) ? Found::Own : Found::Other;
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

// Frees the name temporary of whatever a stale copy or anyone else left there (a link, too, which
// goes itself): true when nothing is there any more. A directory stays, and so the name is taken.
bool ClearTemporaryName(const std::string& temporary) {
    struct stat status {};
    if (lstat(temporary.c_str(), &status) != 0) {
        return errno == ENOENT;
    }
    return !S_ISDIR(status.st_mode) && (unlink(temporary.c_str()) == 0 || errno == ENOENT);
}

bool NameTakenBy(int error) {
    return error == EEXIST || error == EISDIR || error == ENOTEMPTY || error == ENOTDIR;
}

}  // namespace

std::int64_t MeasureRegularFile(const std::string& path) {
    Descriptor file;
    struct stat status {};
    if (OpenOwnFile(file, path, O_RDONLY, status) != Opened::Own) {
        return 0;
    }
    return static_cast<std::int64_t>(status.st_size);
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
    Descriptor file;
    struct stat status {};
    if (OpenOwnFile(file, path, O_WRONLY | O_APPEND | O_CREAT, status) != Opened::Own ||
        !FitsFileSizeLimit(static_cast<std::uint64_t>(status.st_size) + bytes.size())) {
        return false;
    }
    const FileSizeSignalGuard guard;
    const std::size_t written = WriteAll(file.get(), bytes.data(), bytes.size());
    if (written == bytes.size()) {
        return true;
    }
    // Under the log's mutex nobody else appended in between: the file goes back to what it was.
    CutFileBack(file.get(), status.st_size);
    return false;
}

LogFileFacts InspectLogFile(const std::string& path, LogFileUse /*use*/) {
    // An open file does not keep a POSIX file from being replaced or removed.
    struct stat status {};
    switch (Look(path, status)) {
        case Found::Own:
            return {LogFileState::Own, static_cast<std::int64_t>(status.st_size)};
        case Found::Missing:
            return {LogFileState::Absent, 0};
        case Found::Other:
            break;
    }
    return {LogFileState::Blocked, 0};
}

TemporaryOutcome CopyToTemporary(const std::string& from, const std::string& temporary) {
    Descriptor source;
    struct stat sourceStatus {};
    switch (OpenOwnFile(source, from, O_RDONLY, sourceStatus)) {
        case Opened::Own:
            break;
        case Opened::Missing:
            return TemporaryOutcome::SourceMissing;
        case Opened::Other:
            return TemporaryOutcome::Failed;
    }
    if (!FitsFileSizeLimit(static_cast<std::uint64_t>(sourceStatus.st_size))) {
        return TemporaryOutcome::Failed;
    }
    if (!ClearTemporaryName(temporary)) {
        return TemporaryOutcome::NameTaken;
    }
    // Made anew, exclusively: a file planted at that name in between makes the open fail. The copy
    // is no more readable than its source.
    Descriptor target(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | kLogFileOpenFlags,
                           sourceStatus.st_mode & kPermissionBits & kNewFileMode));
    if (!target.valid()) {
        return NameTakenBy(errno) ? TemporaryOutcome::NameTaken : TemporaryOutcome::Failed;
    }
    const FileSizeSignalGuard guard;
    if (!CopyContents(source.get(), target.get()) || !target.Close()) {
        RemoveUnfinishedCopy(temporary);
        return TemporaryOutcome::Failed;
    }
    return TemporaryOutcome::Made;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    struct stat status {};
    // rename replaces the name to itself, never a file that a link there points at.
    return Look(from, status) == Found::Own && Look(to, status) != Found::Other &&
           rename(from.c_str(), to.c_str()) == 0;
}

void DiscardTemporary(const std::string& temporary) {
    RemoveUnfinishedCopy(temporary);
}

bool RemoveRegularFile(const std::string& path) {
    struct stat status {};
    switch (Look(path, status)) {
        case Found::Own:
            return unlink(path.c_str()) == 0 || errno == ENOENT;
        case Found::Missing:
            return true;
        case Found::Other:
            break;
    }
    return false;
}

}  // namespace qrv::platform
