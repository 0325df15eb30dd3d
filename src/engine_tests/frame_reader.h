// Unsigned big-endian fields of a result frame (first byte most significant).
#pragma once

#include <cstdint>

namespace qrv {

inline std::uint32_t ReadBigEndian16(const std::uint8_t* field) {
    return (static_cast<std::uint32_t>(field[0]) << 8) | field[1];
}

inline std::uint32_t ReadBigEndian32(const std::uint8_t* field) {
    return (static_cast<std::uint32_t>(field[0]) << 24) | (static_cast<std::uint32_t>(field[1]) << 16) |
           (static_cast<std::uint32_t>(field[2]) << 8) | field[3];
}

}  // namespace qrv
