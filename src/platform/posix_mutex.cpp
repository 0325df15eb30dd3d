// POSIX side of the named mutex. The threads of the process are serialized by a pthread mutex of
// the handle, the processes by flock() on a lock file of that name: the kernel drops the lock of a
// process that dies, so a killed holder leaves the mutex free, as an abandoned Win32 mutex is
// acquired.
//
// Where the lock file lies. It is "<name>-<uid>.lock", so the mutex is one per user, in /tmp:
// there every process of the user finds it, whatever its environment (a desktop session, cron,
// sudo, ssh without a session, a service), as every earlier build did. Only when the file there is
// not the user's own regular file (someone else planted a file, a link or a FIFO in its place) or
// cannot be made, it lies in the user's runtime directory instead ($XDG_RUNTIME_DIR, when that is
// a directory of the user's with mode 0700, where no other user can put a file); when neither can
// be had, the handle serializes the threads of the process only. The file is opened without
// following a symbolic link and without waiting (a FIFO in its place is refused, not waited on),
// and never written.
//
// The file that the name refers to. What cleans /tmp may remove the file while processes hold it
// open, and a process that starts afterwards makes a new one: the two would then lock different
// files. So every wait, once it holds its file, checks that the name still refers to that very
// file (device and inode), and otherwise lets it go and takes the file that the name refers to
// now; the holder also keeps the file's times fresh, so that a cleaner that goes by age leaves a
// file in use alone.
//
// The descriptor. A host may close descriptors that it did not open (a daemon closes every one
// from 3 up) and get the number back for a file of its own. The handle knows its descriptor by
// the device and inode of its file, and locks or closes it only while it is still that file;
// otherwise it leaves the number to its new owner and opens the lock file anew.
//
// A child made by fork() is a process of its own for the mutex. A flock() lock belongs to the open
// file, which a child shares with its parent, and the child runs only the thread that forked; so a
// handler that runs in each child drops whatever the parent's threads held or owned through every
// handle and lets go of the parent's open file, and the child's next wait opens a file of its own.
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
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
// A name that keeps changing its file under a waiting thread is given up after this many files:
// that wait then serializes the threads of the process only.
constexpr int kMostFilesPerWait = 8;
// The holder refreshes the lock file's times once they are this old: an hour.
constexpr std::time_t kTimesRefreshSeconds = 3600;

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

bool SameFile(const struct stat& status, const FileIdentity& identity) {
    return status.st_dev == identity.device && status.st_ino == identity.inode;
}

struct NamedMutex {
    pthread_mutex_t threads = PTHREAD_MUTEX_INITIALIZER;
    // The places of the lock file, in the order they are tried; runtimePath is empty when the
    // process has no private runtime directory.
    std::string sharedPath;
    std::string runtimePath;
    // The open lock file: -1 when none is open (the next wait opens one).
    int lockFile = -1;
    bool inRuntimeDirectory = false;  // which of the two places lockFile lies in
    FileIdentity identity;            // of lockFile's file
    std::time_t timesRefreshed = 0;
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

// The user's runtime directory, ending with "/", when no other user can write into it; else empty.
std::string PrivateRuntimeDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status {};
    if (runtime == nullptr || runtime[0] != '/' || lstat(runtime, &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != geteuid() || (status.st_mode & 0777) != kPrivateDirectoryMode) {
        return {};
    }
    std::string directory = runtime;
    if (directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

// The lock file's name for name, or empty when the name is not usable as part of a file name.
std::string LockFileName(const wchar_t* name) {
    if (name == nullptr || name[0] == L'\0' || name[0] == L'.') {
        return {};
    }
    std::string fileName;
    for (const wchar_t* c = name; *c != L'\0'; ++c) {
        if (!IsNameCharacter(*c)) {
            return {};
        }
        fileName += static_cast<char>(*c);
    }
    return fileName + "-" + std::to_string(geteuid()) + ".lock";
}

// The lock file at path when it is the user's own regular file (made if absent), with its
// identity; -1 otherwise.
int OpenOwnLockFile(const std::string& path, FileIdentity& identity) {
    const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                        kLockFileMode);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
        close(fd);
        return -1;
    }
    identity = {status.st_dev, status.st_ino};
    return fd;
}

// Opens the lock file in the first place where it is the user's own; false when there is none.
bool OpenLockFile(NamedMutex& mutex) {
    mutex.lockFile = OpenOwnLockFile(mutex.sharedPath, mutex.identity);
    mutex.inRuntimeDirectory = false;
    if (mutex.lockFile < 0 && !mutex.runtimePath.empty()) {
        mutex.lockFile = OpenOwnLockFile(mutex.runtimePath, mutex.identity);
        mutex.inRuntimeDirectory = true;
    }
    mutex.timesRefreshed = 0;
    return mutex.lockFile >= 0;
}

// Whether the handle's descriptor still designates its lock file: a host that closed it may have
// got the number back for a file of its own. Only calls that a forked child may make.
bool DescriptorIsOurs(const NamedMutex& mutex) {
    struct stat status {};
    return mutex.lockFile >= 0 && fstat(mutex.lockFile, &status) == 0 && SameFile(status, mutex.identity);
}

// Closes the lock file if the descriptor is still ours; a number that is not is only forgotten.
void LetGoOfLockFile(NamedMutex& mutex) {
    if (DescriptorIsOurs(mutex)) {
        close(mutex.lockFile);
    }
    mutex.lockFile = -1;
}

// Whether the lock file's name still refers to the open lock file (not to another file, or none).
bool NameRefersToLockFile(const NamedMutex& mutex) {
    struct stat status {};
    const std::string& path = mutex.inRuntimeDirectory ? mutex.runtimePath : mutex.sharedPath;
    return lstat(path.c_str(), &status) == 0 && SameFile(status, mutex.identity);
}

void LockFile(int fd) {
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Keeps the held file's times recent, as a file in use looks to what cleans /tmp by age. Tried
// once in that time, whether the system lets it or not.
void RefreshTimes(NamedMutex& mutex) {
    const std::time_t now = std::time(nullptr);
    if (now - mutex.timesRefreshed >= kTimesRefreshSeconds) {
        (void)futimens(mutex.lockFile, nullptr);
        mutex.timesRefreshed = now;
    }
}

// Takes the lock of the file that the lock file's name refers to, opening it as need be; without
// one, the wait serializes the threads of the process only.
void LockTheNamedFile(NamedMutex& mutex) {
    for (int files = 0; files < kMostFilesPerWait; ++files) {
        if (!DescriptorIsOurs(mutex)) {
            mutex.lockFile = -1;
            if (!OpenLockFile(mutex)) {
                return;
            }
        }
        LockFile(mutex.lockFile);
        if (NameRefersToLockFile(mutex)) {
            RefreshTimes(mutex);
            return;
        }
        flock(mutex.lockFile, LOCK_UN);
        LetGoOfLockFile(mutex);
    }
}

bool OwnedByThisThread(const NamedMutex& mutex) {
    return mutex.owned.load(std::memory_order_acquire) &&
           pthread_equal(mutex.owner.load(std::memory_order_relaxed), pthread_self()) != 0;
}

// Runs in the forked child, where the thread that forked is the only one.
void ForgetEveryParentLockInChild() {
    for (NamedMutex* mutex = g_firstHandle; mutex != nullptr; mutex = mutex->next) {
        pthread_mutex_init(&mutex->threads, nullptr);
        mutex->owned.store(false, std::memory_order_relaxed);
        mutex->depth = 0;
        LetGoOfLockFile(*mutex);
    }
}

void AddHandle(NamedMutex* mutex) {
    const ThreadLockGuard guard(g_handlesLock);
    if (!g_childHandlerRegistered) {
        g_childHandlerRegistered = pthread_atfork(nullptr, nullptr, &ForgetEveryParentLockInChild) == 0;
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
    const std::string fileName = LockFileName(name);
    if (fileName.empty()) {
        return nullptr;
    }
    // The texts are made before the handle, so that running out of memory for them leaves nothing.
    std::string sharedPath = kSharedLockDirectory + fileName;
    std::string runtimePath = PrivateRuntimeDirectory();
    runtimePath =
        runtimePath.empty() || runtimePath == kSharedLockDirectory ? std::string() : runtimePath + fileName;
    auto* mutex = new (std::nothrow) NamedMutex;
    if (mutex == nullptr) {
        return nullptr;
    }
    mutex->sharedPath = std::move(sharedPath);
    mutex->runtimePath = std::move(runtimePath);
    if (!OpenLockFile(*mutex)) {
        delete mutex;
        return nullptr;
    }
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
    LockTheNamedFile(mutex);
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
    LetGoOfLockFile(*mutex);
    pthread_mutex_destroy(&mutex->threads);
    delete mutex;
}

}  // namespace qrv::platform
