// The shape the export fuzzer reads its input in, so that a seed made from an example frame
// ("comp\0" "\0" "01\0" "P12\0" "KR5M\0" and the frame bytes) is a meaningful call:
//   a text       the test, by qrv's name of it ("comp"), ending at a NUL
//   a byte       flags: bit 0 the size is claimed (4 big-endian bytes follow) instead of being the
//                number of frame bytes; bit 1 null frame; bit 2 null Reserved; bits 3 to 5 null
//                RefCalibration, Vehicule, ECU
//   [4 bytes]    the claimed size, when bit 0 is set
//   3 texts      RefCalibration, Vehicule, ECU, each ending at a NUL (or at the end of the input)
//   the rest     the frame bytes
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qrv::fuzz {

struct ExportCall {
    std::string test;
    bool claimedSize = false;
    std::int32_t size = 0;
    bool nullFrame = false;
    bool nullReserved = false;
    bool nullText[3] = {false, false, false};
    std::string texts[3];
    std::vector<std::uint8_t> frame;
};

inline ExportCall ReadExportCall(const std::uint8_t* data, std::size_t size) {
    ExportCall call;
    std::size_t at = 0;
    while (at < size && data[at] != 0) {
        call.test += static_cast<char>(data[at++]);
    }
    at += at < size ? 1 : 0;
    const std::uint8_t flags = at < size ? data[at++] : 0;
    call.claimedSize = (flags & 1) != 0;
    call.nullFrame = (flags & 2) != 0;
    call.nullReserved = (flags & 4) != 0;
    for (int i = 0; i < 3; ++i) {
        call.nullText[i] = (flags & (8 << i)) != 0;
    }
    if (call.claimedSize) {
        std::uint32_t claimed = 0;
        for (int i = 0; i < 4; ++i) {
            claimed = claimed << 8 | (at < size ? data[at++] : 0);
        }
        std::memcpy(&call.size, &claimed, sizeof call.size);
    }
    for (std::string& text : call.texts) {
        while (at < size && data[at] != 0) {
            text += static_cast<char>(data[at++]);
        }
        at += at < size ? 1 : 0;
    }
    call.frame.assign(data + at, data + size);
    if (!call.claimedSize) {
        call.size = static_cast<std::int32_t>(call.frame.size());
    }
    return call;
}

}  // namespace qrv::fuzz
