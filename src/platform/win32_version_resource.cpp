// Every offset and length comes from the resource's bytes: each is checked against the room that
// encloses it before it is used.
#include "platform/win32_version_resource.h"

#include <cstdint>

namespace qrv::platform {

namespace {

constexpr std::size_t kBlockHeaderSize = 6;  // wLength, wValueLength, wType
constexpr char16_t kBlockKey[] = u"VS_VERSION_INFO";
constexpr std::size_t kBlockKeyBytes = sizeof kBlockKey;  // with its terminator
constexpr std::size_t kFixedInfoSize = 52;                // thirteen 32-bit fields
// Byte offsets from the start of the fixed part, not from the start of the block.
constexpr std::size_t kFileVersionMostSignificantField = 8;
constexpr std::size_t kFileVersionLeastSignificantField = 12;

// Put together byte by byte, so neither the alignment of the address nor the byte order of the
// host matters.
std::uint32_t LittleEndian16(const unsigned char* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8);
}

std::uint32_t LittleEndian32(const unsigned char* at) {
    return LittleEndian16(at) | (LittleEndian16(at + 2) << 16);
}

// Reads 32 bytes without a check of its own, so the caller must first know that they are there.
// The terminator is compared too: a longer key that merely begins with this text does not match.
bool HoldsTheBlockKey(const unsigned char* key) {
    for (std::size_t i = 0; i < kBlockKeyBytes / 2; ++i) {
        if (LittleEndian16(key + 2 * i) != static_cast<std::uint32_t>(kBlockKey[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

FileVersion FixedFileVersionOfResource(const void* data, std::size_t size) {
    FileVersion version;
    version.status = FileVersionStatus::Unreadable;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (bytes == nullptr || size < kBlockHeaderSize) {
        return version;
    }
    const std::size_t blockLength = LittleEndian16(bytes);
    const std::size_t valueLength = LittleEndian16(bytes + 2);
    // The value starts at the next multiple of four after header and key: 6 + 32 = 38 bytes,
    // rounded up to 40.
    constexpr std::size_t kValueOffset = (kBlockHeaderSize + kBlockKeyBytes + 3) / 4 * 4;
    // The order matters: the key is read only once the block is known to lie within size and to
    // hold at least 40 + 52 = 92 bytes, which also covers both version fields read below.
    if (blockLength > size || blockLength < kValueOffset + kFixedInfoSize || valueLength < kFixedInfoSize ||
        !HoldsTheBlockKey(bytes + kBlockHeaderSize)) {
        return version;
    }
    const unsigned char* fixedInfo = bytes + kValueOffset;
    version.status = FileVersionStatus::Found;
    version.mostSignificant = LittleEndian32(fixedInfo + kFileVersionMostSignificantField);
    version.leastSignificant = LittleEndian32(fixedInfo + kFileVersionLeastSignificantField);
    return version;
}

}  // namespace qrv::platform
