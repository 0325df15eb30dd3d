/*
 * Compares sizes with the process's soft file size limit and keeps SIGXFSZ from the calling thread
 * while a guard lives. The limit is asked for anew each time, and a failed query counts as no
 * limit.
 */
#include "platform/posix_file_size_limit.h"

#include <pthread.h>
#include <sys/resource.h>

#include <ctime>

namespace qrv::platform {

namespace {

// The limit in bytes into limit; false when there is none.
bool FileSizeLimit(rlim_t& limit) {
    struct rlimit current {};
    if (getrlimit(RLIMIT_FSIZE, &current) != 0 || current.rlim_cur == RLIM_INFINITY) {
        return false;
    }
    limit = current.rlim_cur;
    return true;
}

sigset_t FileSizeSignal() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGXFSZ);
    return signals;
}

}  // namespace

bool FitsFileSizeLimit(std::uint64_t size) {
    rlim_t limit = 0;
    return !FileSizeLimit(limit) || size <= static_cast<std::uint64_t>(limit);
}

FileSizeSignalGuard::FileSizeSignalGuard() {
    rlim_t limit = 0;
    if (!FileSizeLimit(limit)) {
        return;
    }
    const sigset_t signals = FileSizeSignal();
    // Stays false when the thread had SIGXFSZ blocked already, so the destructor then leaves mask
    // and pending signal alone.
    masked_ = pthread_sigmask(SIG_BLOCK, &signals, &previous_) == 0 && sigismember(&previous_, SIGXFSZ) == 0;
}

FileSizeSignalGuard::~FileSizeSignalGuard() {
    if (!masked_) {
        return;
    }
    const sigset_t signals = FileSizeSignal();
    sigset_t pending;
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) {
        const struct timespec now {};
        // The zero timeout makes this return at once. It must precede restoring the mask, which
        // would deliver a signal still pending.
        sigtimedwait(&signals, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace qrv::platform
