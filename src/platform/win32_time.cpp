// Windows side of the local time: GetLocalTime. Alone in its file, so that a test program can link
// a clock of its own in its place.
#include <windows.h>

#include "platform/platform.h"

namespace qrv::platform {

LocalTime CurrentLocalTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    LocalTime local;
    local.day = static_cast<std::int16_t>(now.wDay);
    local.month = static_cast<std::int16_t>(now.wMonth);
    local.year = static_cast<std::int16_t>(now.wYear);
    local.hour = static_cast<std::int16_t>(now.wHour);
    local.minute = static_cast<std::int16_t>(now.wMinute);
    local.second = static_cast<std::int16_t>(now.wSecond);
    return local;
}

}  // namespace qrv::platform
