// POSIX side of the local time: the broken-down local time of the current second. Alone in its
// file, so that a test program can link a clock of its own in its place.
#include <ctime>

#include "platform/platform.h"

namespace qrv::platform {

LocalTime CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    LocalTime local;
    if (localtime_r(&now, &fields) == nullptr) {
        return local;
    }
    local.day = static_cast<std::int16_t>(fields.tm_mday);
    local.month = static_cast<std::int16_t>(fields.tm_mon + 1);
    local.year = static_cast<std::int16_t>(fields.tm_year + 1900);
    local.hour = static_cast<std::int16_t>(fields.tm_hour);
    local.minute = static_cast<std::int16_t>(fields.tm_min);
    local.second = static_cast<std::int16_t>(fields.tm_sec);
    return local;
}

}  // namespace qrv::platform
