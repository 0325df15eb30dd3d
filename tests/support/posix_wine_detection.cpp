/*
 * Gives the fixed answer of the POSIX build, which is native.
 */
#include "wine_detection.h"

namespace qrv::test {

bool RunsUnderWine() {
    return false;
}

}  // namespace qrv::test
