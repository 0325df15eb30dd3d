// POSIX side of the calling thread: its cancellation is disabled for what the library does (which
// also holds off an asynchronous one) and then set back as the thread had it. Neither step is a
// cancellation point, so a pending cancellation acts at the thread's next one after the library.
#include <pthread.h>

#include "platform/platform.h"

namespace qrv::platform {

CancellationState HoldOffCancellation() {
    int previous = PTHREAD_CANCEL_ENABLE;
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &previous);
    return previous;
}

void RestoreCancellation(CancellationState previous) {
    int ignored = 0;
    pthread_setcancelstate(previous, &ignored);
}

}  // namespace qrv::platform
