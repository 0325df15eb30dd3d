// A library of the build's own C++ runtime whose one export throws and catches an exception, for
// the load cycle test: the first exception of each load makes the runtime's exception state,
// which must be given back at unload as well.
#include <stdexcept>
#include <string>

#include "qrv/qrv.h"  // QRV_API: exported the way the library's own functions are

// 1 when the exception thrown was caught with its text.
extern "C" QRV_API int QrvThrowAndCatch() {
    try {
        throw std::runtime_error(std::string(100, 'x'));
    } catch (const std::exception& error) {
        return std::string(error.what()).size() == 100 ? 1 : 0;
    }
}
