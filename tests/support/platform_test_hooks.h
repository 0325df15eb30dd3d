// What the test programs that link qrv_platform_test_hooks may change in the library's platform
// seam: the clock of log entries and the room left on the disk. The library itself has neither:
// these objects take the place of the seam's clock (CurrentLocalTime) and of its file writes when
// a test program is linked, so only the tests that link them ever see them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace qrv::test {

// Log entries take source()'s time from now on; null gives the fixed time that entries have until
// a test sets a source (01/01/2000 00:00:00): these programs never read the system clock.
void SetLocalTimeSourceForTesting(platform::LocalTime (*source)());

// From now on the files of the seam get at most bytes more bytes, as on a file system with that
// much room left: a write beyond it writes what fits and then fails as on a full disk, a copy that
// does not fit fails, what is cut back or removed again gives its room back, and the seam's
// RoomBeside tells what is left. A negative value gives the file system its own room back.
void SetFreeSpaceForTesting(std::int64_t bytes);

}  // namespace qrv::test
