// A lock of the threads of one process, for the library's process-wide state. It is made when
// the library is compiled (constant-initialised) and has nothing to undo (trivially destructible),
// so a lock in static storage works before the library's attach step and after its detach step,
// and a load and unload of the library leaves nothing behind: no thread-local storage, no handle,
// no memory. Windows: an SRWLOCK. POSIX: a pthread mutex, which a forked child finds free even
// when another thread of the parent held it at the fork (that thread does not exist in the child).
//
// Only for variables of static storage duration: on POSIX the lock is listed, at its first use,
// for the forked child's handler, and it is never taken off that list.
#pragma once

#if !defined(_WIN32)
#include <pthread.h>

#include <atomic>
#endif

namespace qrv::platform {

class ThreadLock {
  public:
    constexpr ThreadLock() = default;
    ThreadLock(const ThreadLock&) = delete;
    ThreadLock& operator=(const ThreadLock&) = delete;

    // Waits until no other thread holds the lock and takes it. Not recursive: the thread that
    // holds it must not wait for it again.
    void Lock() noexcept;
    // Takes the lock only when it is free at once; true when it was taken.
    bool TryLock() noexcept;
    void Unlock() noexcept;

  private:
#if defined(_WIN32)
    void* state_ = nullptr;  // the SRWLOCK itself: one pointer, all zero when free
#else
    friend struct ListedThreadLocks;
    pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
    std::atomic<bool> listed_{false};  // set once the lock is on the forked child's list
    ThreadLock* nextListed_ = nullptr;
#endif
};

// Holds lock for the lifetime of the guard.
class ThreadLockGuard {
  public:
    explicit ThreadLockGuard(ThreadLock& lock) noexcept : lock_(lock) { lock_.Lock(); }
    ~ThreadLockGuard() { lock_.Unlock(); }
    ThreadLockGuard(const ThreadLockGuard&) = delete;
    ThreadLockGuard& operator=(const ThreadLockGuard&) = delete;

  private:
    ThreadLock& lock_;
};

}  // namespace qrv::platform
