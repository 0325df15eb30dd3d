// POSIX side of the named mutex. The threads of the process are serialized by a pthread mutex of
// the handle, the processes by flock() on a lock file of that name: the kernel drops the lock of a
// process that dies, so a killed holder leaves the mutex free, as an abandoned Win32 mutex is
// acquired.
//
// The lock file is "<name>-<uid>.lock", so the mutex is one per user. It lies in the user's own
// runtime directory ($XDG_RUNTIME_DIR, when that is a directory of the user's with mode 0700,
// where no other user can put a file), else in /tmp. It is used only if it is a regular file of
// ours: opened without following a symbolic link and without waiting (a FIFO in its place is
// refused, not waited on), and never written.
//
// A child made by fork() is a process of its own for the mutex. A flock() lock belongs to the open
// file, which a child shares with its parent, and the child runs only the thread that forked; so a
// handler that runs in each child gives every handle an open file of the child's own and drops
// whatever the parent's threads held or owned through it at the fork.
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/thread_lock.h"
#include "support/constant_initialization.h"

namespace qrv::platform {

namespace {

constexpr const char* kSharedLockDirectory = "/tmp/";
constexpr mode_t kLockFileMode = 0600;
constexpr mode_t kPrivateDirectoryMode = 0700;

struct NamedMutex {
    pthread_mutex_t threads = PTHREAD_MUTEX_INITIALIZER;
    std::string path;
    int lockFile = -1;  // -1 when a forked child could not open the file again: threads only
    // Written only by the owning thread while it holds `threads`; read by any thread to see
    // whether it is the owner (a thread only ever finds itself there if it put itself there).
    std::atomic<bool> owned{false};
    std::atomic<pthread_t> owner{};
    unsigned depth = 0;  // waits of the owner not yet released
    // The open handles of the process, for the forked child's handler.
    NamedMutex* previous = nullptr;
    NamedMutex* next = nullptr;
};

QRV_CONSTINIT ThreadLock g_handlesLock;
QRV_CONSTINIT NamedMutex* g_firstHandle = nullptr;
QRV_CONSTINIT bool g_childHandlerRegistered = false;

bool IsNameCharacter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           c == L'-' || c == L'.';
}

// The user's runtime directory when no other user can write into it, else the shared one; ends
// with "/".
std::string LockDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status {};
    if (runtime == nullptr || runtime[0] != '/' || lstat(runtime, &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != geteuid() || (status.st_mode & 0777) != kPrivateDirectoryMode) {
        return kSharedLockDirectory;
    }
    std::string directory = runtime;
    if (directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

// The lock file path for name, or empty when the name is not usable as part of a file name.
std::string LockFilePath(const wchar_t* name) {
    if (name == nullptr || name[0] == L'\0' || name[0] == L'.') {
        return {};
    }
    std::string path = LockDirectory();
    for (const wchar_t* c = name; *c != L'\0'; ++c) {
        if (!IsNameCharacter(*c)) {
            return {};
        }
        path += static_cast<char>(*c);
    }
    return path + "-" + std::to_string(geteuid()) + ".lock";
}

// Only calls that a forked child may make before it runs any other code.
int OpenOwnLockFile(const char* path) {
    const int fd =
        open(path, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kLockFileMode);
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
    return mutex.owned.load(std::memory_order_acquire) &&
           pthread_equal(mutex.owner.load(std::memory_order_relaxed), pthread_self()) != 0;
}

// Runs in the forked child, where the thread that forked is the only one.
void ReopenEveryHandleInChild() {
    for (NamedMutex* mutex = g_firstHandle; mutex != nullptr; mutex = mutex->next) {
        pthread_mutex_init(&mutex->threads, nullptr);
        mutex->owned.store(false, std::memory_order_relaxed);
        mutex->depth = 0;
        if (mutex->lockFile >= 0) {
            close(mutex->lockFile);
        }
        mutex->lockFile = OpenOwnLockFile(mutex->path.c_str());
    }
}

void AddHandle(NamedMutex* mutex) {
    const ThreadLockGuard guard(g_handlesLock);
    if (!g_childHandlerRegistered) {
        g_childHandlerRegistered = pthread_atfork(nullptr, nullptr, &ReopenEveryHandleInChild) == 0;
    }
    mutex->next = g_firstHandle;
    if (g_firstHandle != nullptr) {
        g_firstHandle->previous = mutex;
    }
    g_firstHandle = mutex;
}

void RemoveHandle(NamedMutex* mutex) {
    const ThreadLockGuard guard(g_handlesLock);
    if (mutex->previous != nullptr) {
        mutex->previous->next = mutex->next;
    } else {
        g_firstHandle = mutex->next;
    }
    if (mutex->next != nullptr) {
        mutex->next->previous = mutex->previous;
    }
}

}  // namespace

MutexHandle CreateNamedMutex(const wchar_t* name) {
    std::string path = LockFilePath(name);
    if (path.empty()) {
        return nullptr;
    }
    const int fd = OpenOwnLockFile(path.c_str());
    if (fd < 0) {
        return nullptr;
    }
    auto* mutex = new (std::nothrow) NamedMutex;
    if (mutex == nullptr) {
        close(fd);
        return nullptr;
    }
    mutex->path = std::move(path);
    mutex->lockFile = fd;
    AddHandle(mutex);
    return mutex;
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
    pthread_mutex_lock(&mutex.threads);
    if (mutex.lockFile >= 0) {
        LockFile(mutex.lockFile);
    }
    mutex.owner.store(pthread_self(), std::memory_order_relaxed);
    mutex.owned.store(true, std::memory_order_release);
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
    mutex.owned.store(false, std::memory_order_relaxed);
    if (mutex.lockFile >= 0) {
        flock(mutex.lockFile, LOCK_UN);
    }
    pthread_mutex_unlock(&mutex.threads);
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
    RemoveHandle(mutex);
    if (mutex->lockFile >= 0) {
        close(mutex->lockFile);
    }
    pthread_mutex_destroy(&mutex->threads);
    delete mutex;
}

}  // namespace qrv::platform
