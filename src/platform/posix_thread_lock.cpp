// POSIX side of the threads' lock: a pthread mutex. A child made by fork() runs only the thread
// that forked, so a lock that another thread of the parent held at that moment would stay taken
// in the child for ever. Every lock is therefore put on a list at its first use, and a handler
// that runs in each forked child makes every listed lock free again. The handler belongs to the
// library: the C library drops it when the library is unloaded.
#include <pthread.h>

#include "platform/thread_lock.h"
#include "support/constant_initialization.h"

namespace qrv::platform {

struct ListedThreadLocks {
    static void List(ThreadLock& lock) noexcept;
    static void FreeAllInChild() noexcept;
};

namespace {

// Guards the list and the registration of the child's handler.
QRV_CONSTINIT pthread_mutex_t g_listMutex = PTHREAD_MUTEX_INITIALIZER;
QRV_CONSTINIT ThreadLock* g_firstListed = nullptr;
QRV_CONSTINIT bool g_childHandlerRegistered = false;

}  // namespace

void ListedThreadLocks::List(ThreadLock& lock) noexcept {
    pthread_mutex_lock(&g_listMutex);
    if (!g_childHandlerRegistered) {
        g_childHandlerRegistered = pthread_atfork(nullptr, nullptr, &ListedThreadLocks::FreeAllInChild) == 0;
    }
    // Without the handler (no memory for it) the lock stays off the list, and its next use tries again.
    if (g_childHandlerRegistered && !lock.listed_.load(std::memory_order_relaxed)) {
        lock.nextListed_ = g_firstListed;
        g_firstListed = &lock;
        lock.listed_.store(true, std::memory_order_release);
    }
    pthread_mutex_unlock(&g_listMutex);
}

// Runs in the child, where the thread that forked is the only one: nothing can hold a lock there.
void ListedThreadLocks::FreeAllInChild() noexcept {
    pthread_mutex_init(&g_listMutex, nullptr);
    for (ThreadLock* lock = g_firstListed; lock != nullptr; lock = lock->nextListed_) {
        pthread_mutex_init(&lock->mutex_, nullptr);
    }
}

void ThreadLock::Lock() noexcept {
    if (!listed_.load(std::memory_order_acquire)) {
        ListedThreadLocks::List(*this);
    }
    pthread_mutex_lock(&mutex_);
}

bool ThreadLock::TryLock() noexcept {
    if (!listed_.load(std::memory_order_acquire)) {
        ListedThreadLocks::List(*this);
    }
    return pthread_mutex_trylock(&mutex_) == 0;
}

void ThreadLock::Unlock() noexcept {
    pthread_mutex_unlock(&mutex_);
}

}  // namespace qrv::platform
