// The numbers of the log levels at which the library writes: its errors and its traces. The
// diagnostic log and the engine's messages both take them from here.
#pragma once

#include <cstdint>

namespace qrv {

using LogLevel = std::int32_t;

inline constexpr LogLevel kErrorLevel = 2;
// Traces of calls and values; typed entries are written from this level on.
inline constexpr LogLevel kInfoLevel = 4;

}  // namespace qrv
