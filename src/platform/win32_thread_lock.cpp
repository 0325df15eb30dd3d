// Windows side of the threads' lock: an SRWLOCK, which needs neither initialisation nor
// clean-up, kept in the lock's one pointer.
#include <windows.h>

#include "platform/thread_lock.h"

namespace qrv::platform {

namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*) && alignof(SRWLOCK) == alignof(void*),
              "an SRWLOCK is one pointer, zero when free (SRWLOCK_INIT)");

PSRWLOCK SrwLockOf(void*& state) {
    return reinterpret_cast<PSRWLOCK>(&state);
}

}  // namespace

void ThreadLock::Lock() noexcept {
    AcquireSRWLockExclusive(SrwLockOf(state_));
}

bool ThreadLock::TryLock() noexcept {
    return TryAcquireSRWLockExclusive(SrwLockOf(state_)) != 0;
}

void ThreadLock::Unlock() noexcept {
    ReleaseSRWLockExclusive(SrwLockOf(state_));
}

}  // namespace qrv::platform
