// Windows side of the calling thread: a Windows thread cannot be cancelled at a point of its own
// calls (TerminateThread ends it anywhere, and nothing can guard against that), so there is
// nothing to hold off.
#include "platform/platform.h"

namespace qrv::platform {

CancellationState HoldOffCancellation() {
    return 0;
}

void RestoreCancellation(CancellationState /*previous*/) {}

}  // namespace qrv::platform
