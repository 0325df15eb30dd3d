// The reader of a version resource's bytes (the Windows library's own version, read from its
// image) on well-formed, cut and foreign blocks, on both builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/win32_version_resource.h"

namespace qrv {
namespace {

using platform::FileVersion;
using platform::FileVersionStatus;

// The value has to start on a 32-bit boundary: 6 + 32 = 38 is rounded up to 40.
constexpr std::size_t kValueOffset = 40;  // 6 header bytes, 32 bytes of key, 2 of padding
// The fixed information, VS_FIXEDFILEINFO, is thirteen 32-bit words: 13 * 4 = 52.
constexpr std::size_t kFixedInfoSize = 52;

// Bytes are stored low first whatever the host's own order, and bits above the sixteenth are
// dropped. The vector must already reach to at + 1.
void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, value & 0xffff);
    Put16(bytes, at + 2, value >> 16);
}

// A version block as a resource compiler makes it, with the fixed file information and an empty
// child block after it.
std::vector<std::uint8_t> VersionBlock(std::uint32_t mostSignificant, std::uint32_t leastSignificant) {
    // These bytes stay zero and make the block 40 + 52 + 24 = 116 bytes long, so there is
    // something to cut away behind the fixed information.
    constexpr std::size_t kChildren = 24;
    std::vector<std::uint8_t> bytes(kValueOffset + kFixedInfoSize + kChildren, 0);
    // The header is three 16-bit words: the length of the whole block, the length of the value and
    // the value's type, which stays 0 for binary.
    Put16(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
    Put16(bytes, 2, kFixedInfoSize);
    const char16_t key[] = u"VS_VERSION_INFO";
    // The count takes in the terminator: 16 units of 2 bytes fill offsets 6 to 37, with the
    // terminator at 6 + 30.
    for (std::size_t i = 0; i < sizeof key / 2; ++i) {
        Put16(bytes, 6 + 2 * i, key[i]);
    }
    Put32(bytes, kValueOffset, 0xFEEF04BD);
    Put32(bytes, kValueOffset + 4, 0x00010000);
    Put32(bytes, kValueOffset + 8, mostSignificant);
    Put32(bytes, kValueOffset + 12, leastSignificant);
    Put32(bytes, kValueOffset + 16, mostSignificant);  // the product version
    Put32(bytes, kValueOffset + 20, leastSignificant);
    return bytes;
}

// Each change starts from a fresh, well-formed block, so a case shows the effect of its own edit
// alone.
struct ResourceCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> change;
    FileVersionStatus expected;
};

void PrintTo(const ResourceCase& resource, std::ostream* out) {
    *out << resource.name;
}

// Two lengths are played against each other, the one written in the block and the number of bytes
// handed over. A cut to 60 bytes still claims 116, a claim of 0xffff exceeds the 116 present, and
// a claim of 48 ends inside the fixed information, which needs 92.
const ResourceCase kResourceCases[] = {
    {"AsTheResourceCompilerMakesIt", [](std::vector<std::uint8_t>&) {}, FileVersionStatus::Found},
    {"CutAfterTheFixedInformation",
     [](std::vector<std::uint8_t>& bytes) {
         // The block is cut to 92 bytes and its own length is rewritten to match; with the old 116
         // it would claim more than it has.
         bytes.resize(kValueOffset + kFixedInfoSize);
         Put16(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
     },
     FileVersionStatus::Found},
    {"Empty", [](std::vector<std::uint8_t>& bytes) { bytes.clear(); }, FileVersionStatus::Unreadable},
    {"HeaderOnly", [](std::vector<std::uint8_t>& bytes) { bytes.resize(6); }, FileVersionStatus::Unreadable},
    {"CutInsideTheFixedInformation",
     [](std::vector<std::uint8_t>& bytes) { bytes.resize(kValueOffset + 20); },
     FileVersionStatus::Unreadable},
    {"LongerThanItsBytes", [](std::vector<std::uint8_t>& bytes) { Put16(bytes, 0, 0xffff); },
     FileVersionStatus::Unreadable},
    {"BlockLengthShorterThanTheFixedInformation",
     [](std::vector<std::uint8_t>& bytes) { Put16(bytes, 0, kValueOffset + 8); },
     FileVersionStatus::Unreadable},
    {"NoValue", [](std::vector<std::uint8_t>& bytes) { Put16(bytes, 2, 0); }, FileVersionStatus::Unreadable},
    {"ValueShorterThanTheFixedInformation", [](std::vector<std::uint8_t>& bytes) { Put16(bytes, 2, 16); },
     FileVersionStatus::Unreadable},
    {"OtherKey", [](std::vector<std::uint8_t>& bytes) { Put16(bytes, 6, 'W'); },
     FileVersionStatus::Unreadable},
    {"KeyWithoutItsTerminator", [](std::vector<std::uint8_t>& bytes) { Put16(bytes, 6 + 30, 'X'); },
     FileVersionStatus::Unreadable},
};

class VersionResource : public ::testing::TestWithParam<ResourceCase> {};

// The change runs before the pointer and size are taken, since resizing or clearing the vector
// alters both.
TEST_P(VersionResource, GivesTheFixedFileVersionOnlyFromAWholeBlock) {
    std::vector<std::uint8_t> bytes = VersionBlock(0x00020002, 0x00030004);
    GetParam().change(bytes);
    const FileVersion version = platform::FixedFileVersionOfResource(bytes.data(), bytes.size());
    EXPECT_EQ(version.status, GetParam().expected);
    if (GetParam().expected == FileVersionStatus::Found) {
        EXPECT_EQ(version.mostSignificant, 0x00020002u);
        EXPECT_EQ(version.leastSignificant, 0x00030004u);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, VersionResource, ::testing::ValuesIn(kResourceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A length of 100 would be enough for the 92 bytes needed, so the refusal has to come from the
// pointer.
TEST(VersionResourceBytes, ANullBlockIsUnreadable) {
    EXPECT_EQ(platform::FixedFileVersionOfResource(nullptr, 100).status, FileVersionStatus::Unreadable);
}

}  // namespace
}  // namespace qrv
