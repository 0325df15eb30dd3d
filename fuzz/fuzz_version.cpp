// Fuzzes fnGetVersion with every buffer size: the input's first four bytes are the size
// (big-endian) and the buffer holds exactly min(size, 64) bytes, so the sanitizer sees any write
// beyond. The text must be written exactly when it fits with its terminator, and the buffer must
// stay untouched otherwise.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "library_ini.h"
#include "qrv/qrv.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    qrv::fuzz::WriteIniBesideLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t bufferSize = 0;
    for (std::size_t i = 0; i < 4 && i < size; ++i) {
        bufferSize = bufferSize << 8 | data[i];
    }
    constexpr std::string_view kVersion = QRV_VERSION_TEXT;
    const std::size_t bytes = std::min<std::uint32_t>(bufferSize, 64);
    char* buffer = new char[bytes];
    std::memset(buffer, 0x5a, bytes);

    const std::int32_t result = fnGetVersion(buffer, bufferSize);

    const bool fits = bufferSize > kVersion.size();
    const bool ok =
        fits ? result == 1 && std::memcmp(buffer, kVersion.data(), kVersion.size() + 1) == 0 &&
                   std::all_of(buffer + kVersion.size() + 1, buffer + bytes, [](char c) { return c == 0x5a; })
             : result == -1 && std::all_of(buffer, buffer + bytes, [](char c) { return c == 0x5a; });
    delete[] buffer;
    if (!ok) {
        std::abort();
    }
    return 0;
}
