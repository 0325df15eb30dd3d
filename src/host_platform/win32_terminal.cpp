// Windows side of the terminal check: the C runtime's own answer for its descriptors.
#include <io.h>

#include "host_platform/host_platform.h"

namespace qrv::platform {

bool IsTerminal(int fd) {
    return _isatty(fd) != 0;
}

}  // namespace qrv::platform
