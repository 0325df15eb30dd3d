// POSIX side of the named mutex. The threads of the process are serialized by an ordinary mutex,
// the processes by flock() on a lock file of that name: the kernel drops the lock of a process
// that dies, so a killed holder leaves the mutex free, as an abandoned Win32 mutex is acquired.
// The lock file lies at a fixed place per user, "/tmp/<name>-<uid>.lock", and is used only if it
// is a regular file of ours: it is opened without following a symbolic link and never written.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "platform/platform.h"

namespace qrv::platform {

namespace {

constexpr const char* kLockDirectory = "/tmp/";
constexpr mode_t kLockFileMode = 0600;

struct NamedMutex {
    explicit NamedMutex(int fd) : lockFile(fd) {}

    std::mutex threads;
    int lockFile;
    // Written only by the owning thread while it holds `threads`; read by any thread to see
    // whether it is the owner (a thread only ever finds its own id there if it put it there).
    std::atomic<std::thread::id> owner{};
    unsigned depth = 0;  // waits of the owner not yet released
};

bool IsNameCharacter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           c == L'-' || c == L'.';
}

// The lock file path for name, or empty when the name is not usable as part of a file name.
std::string LockFilePath(const wchar_t* name) {
    if (name == nullptr || name[0] == L'\0' || name[0] == L'.') {
        return {};
    }
    std::string path = kLockDirectory;
    for (const wchar_t* c = name; *c != L'\0'; ++c) {
        if (!IsNameCharacter(*c)) {
            return {};
        }
        path += static_cast<char>(*c);
    }
    return path + "-" + std::to_string(geteuid()) + ".lock";
}

int OpenOwnLockFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

void LockFile(int fd) {
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

bool OwnedByThisThread(const NamedMutex& mutex) {
    return mutex.owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

}  // namespace

MutexHandle CreateNamedMutex(const wchar_t* name) {
    const std::string path = LockFilePath(name);
    if (path.empty()) {
        return nullptr;
    }
    const int fd = OpenOwnLockFile(path);
    if (fd < 0) {
        return nullptr;
    }
    return new (std::nothrow) NamedMutex(fd);
}

void WaitNamedMutex(MutexHandle handle) {
    if (handle == nullptr) {
        return;
    }
    NamedMutex& mutex = *static_cast<NamedMutex*>(handle);
    if (OwnedByThisThread(mutex)) {
        ++mutex.depth;
        return;
    }
    mutex.threads.lock();
    LockFile(mutex.lockFile);
    mutex.owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    mutex.depth = 1;
}

void ReleaseNamedMutex(MutexHandle handle) {
    if (handle == nullptr) {
        return;
    }
    NamedMutex& mutex = *static_cast<NamedMutex*>(handle);
    if (!OwnedByThisThread(mutex) || --mutex.depth > 0) {
        return;
    }
    mutex.owner.store(std::thread::id(), std::memory_order_relaxed);
    flock(mutex.lockFile, LOCK_UN);
    mutex.threads.unlock();
}

void CloseNamedMutex(MutexHandle handle) {
    if (handle == nullptr) {
        return;
    }
    auto* mutex = static_cast<NamedMutex*>(handle);
    // Closing the lock file drops the process's lock, so close only once this thread let go.
    while (OwnedByThisThread(*mutex)) {
        ReleaseNamedMutex(mutex);
    }
    close(mutex->lockFile);
    delete mutex;
}

}  // namespace qrv::platform
