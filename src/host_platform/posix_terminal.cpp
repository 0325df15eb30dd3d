// POSIX side of the terminal check.
#include <unistd.h>

#include "host_platform/host_platform.h"

namespace qrv::platform {

bool IsTerminal(int fd) {
    return isatty(fd) == 1;
}

}  // namespace qrv::platform
