// Arguments that a careless or hostile host may pass: sizes that lie, buffers that end where the
// stated size says they do not, huge texts, texts with every byte value. Every buffer ends at the
// end of accessible memory, so a read or write one byte too far crashes the test on every build.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "guarded_buffer.h"
#include "library_copy.h"
#include "log_lines.h"
#include "sample_calls.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

constexpr std::size_t kEntriesOfTestCall = 7;  // six traces, then the result or the parameter error
constexpr std::size_t kEntriesOfVersionCall = 2;

class HostileArguments : public ::testing::Test {
  protected:
    void SetUp() override {
        // Everything traced, nothing rotated away: the log shows every entry of the case.
        library_ = std::make_unique<LoadedLibrary>(
            InstallLibraryCopy(directory_.Path(), IniText("TRACE", 2, 100000)));
        ASSERT_TRUE(library_->Complete()) << library_->error();
    }

    const Exports& exports() const { return library_->exports(); }

    // The log as written so far: every line must be a complete, well-formed entry.
    std::vector<std::string> WellFormedLog() const {
        const LogEntries entries = SplitEntries(ReadWholeFile(directory_ / "log.txt"));
        EXPECT_EQ(entries.malformed, 0u);
        EXPECT_FALSE(entries.unterminated);
        return entries.lines;
    }

    TempDirectory directory_;
    std::unique_ptr<LoadedLibrary> library_;
};

// ---- Frame sizes --------------------------------------------------------------------------------

enum : std::int32_t { kFrameSize = -1000, kFrameSizeMinusOne, kFrameSizePlusOne };

struct SizeCase {
    const char* label;
    std::int32_t size;         // or one of the kFrameSize markers
    std::int32_t bufferBytes;  // bytes actually readable at frame; same markers
};

std::int32_t Resolve(std::int32_t value, std::int32_t frameSize) {
    switch (value) {
        case kFrameSize:
            return frameSize;
        case kFrameSizeMinusOne:
            return frameSize - 1;
        case kFrameSizePlusOne:
            return frameSize + 1;
        default:
            return value;
    }
}

const SizeCase kSizeCases[] = {
    {"FrameSize", kFrameSize, kFrameSize},
    {"OneShort", kFrameSizeMinusOne, kFrameSizeMinusOne},
    {"OneLong", kFrameSizePlusOne, kFrameSizePlusOne},
    {"OneLongInFrameSizeBuffer", kFrameSizePlusOne, kFrameSize},
    {"Zero", 0, 0},
    {"MinusOne", -1, 0},
    {"IntMin", INT32_MIN, 0},
    {"IntMaxInFrameSizeBuffer", INT32_MAX, kFrameSize},
};

class FrameSizes : public HostileArguments,
                   public ::testing::WithParamInterface<std::tuple<std::size_t, SizeCase>> {};

TEST_P(FrameSizes, AreRefusedWithoutReadingBeyondTheFrameSize) {
    const SampleCall& call = SampleCalls()[std::get<0>(GetParam())];
    const SizeCase& sizeCase = std::get<1>(GetParam());
    const auto frameSize = static_cast<std::int32_t>(call.frame.size());
    const std::int32_t size = Resolve(sizeCase.size, frameSize);
    const auto bufferBytes = static_cast<std::size_t>(Resolve(sizeCase.bufferBytes, frameSize));

    std::string content(bufferBytes, '\0');
    std::memcpy(content.data(), call.frame.data(), std::min(bufferBytes, call.frame.size()));
    const GuardedBuffer frame(content);
    // Reserved points at memory without access: it is tested against null, never read through.
    const GuardedBuffer reserved(0);

    const std::uint8_t code = call.FunctionIn(exports())(frame.data(), size, reserved.data(),
                                                         kSampleCalibration, kSampleVehicle, kSampleEcu);

    EXPECT_EQ(code, size == frameSize ? call.code : QRV_NO_VERDICT);
    const std::vector<std::string> log = WellFormedLog();
    ASSERT_EQ(log.size(), kEntriesOfTestCall);
    EXPECT_EQ(EntryText(log[2]), "SizeBuffer : " + std::to_string(size));
}

INSTANTIATE_TEST_SUITE_P(EveryExport, FrameSizes,
                         ::testing::Combine(::testing::Range<std::size_t>(0, kEngineTestCount),
                                            ::testing::ValuesIn(kSizeCases)),
                         [](const auto& info) {
                             return std::string(SampleCalls()[std::get<0>(info.param)].exportName) + "_" +
                                    std::get<1>(info.param).label;
                         });

// ---- Texts --------------------------------------------------------------------------------------

std::string EveryByteValue() {
    std::string text;
    for (int value = 1; value <= 255; ++value) {
        text += static_cast<char>(value);
    }
    return text;
}

// How the log shows a text: bytes below 0x20 and 0x7f as \xNN, every other byte unchanged.
std::string AsLogged(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string logged;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            logged += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
        } else {
            logged += c;
        }
    }
    return logged;
}

struct TextCase {
    const char* label;
    std::string text;
};

const std::vector<TextCase>& TextCases() {
    static const std::vector<TextCase> cases = {
        {"Empty", ""},
        {"OneMegabyte", std::string(1 << 20, 'K')},
        {"EveryByteValue", EveryByteValue()},
    };
    return cases;
}

const char* const kTextNames[] = {"RefCalibration", "Vehicule", "ECU"};

class Texts : public HostileArguments,
              public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t, std::size_t>> {};

// The hostile text takes one of the three places; the others keep the supported configuration, so
// the configuration is unsupported and the result is "no verdict", fully traced.
TEST_P(Texts, GiveNoVerdictAndOneWellFormedEntryEach) {
    const SampleCall& call = SampleCalls()[std::get<0>(GetParam())];
    const std::size_t place = std::get<1>(GetParam());
    const std::string& hostile = TextCases()[std::get<2>(GetParam())].text;

    const GuardedBuffer frame(std::string(call.frame.begin(), call.frame.end()));
    const GuardedBuffer hostileText(std::string_view(hostile.c_str(), hostile.size() + 1));
    const char* texts[] = {kSampleCalibration, kSampleVehicle, kSampleEcu};
    texts[place] = hostileText.text();
    int reserved = 0;

    const std::uint8_t code = call.FunctionIn(exports())(
        frame.data(), static_cast<std::int32_t>(call.frame.size()), &reserved, texts[0], texts[1], texts[2]);

    EXPECT_EQ(code, QRV_NO_VERDICT);
    const std::vector<std::string> log = WellFormedLog();
    ASSERT_EQ(log.size(), kEntriesOfTestCall);
    EXPECT_EQ(EntryText(log[3 + place]), std::string(kTextNames[place]) + " : " + AsLogged(hostile));
    EXPECT_EQ(EntryText(log.back()), "ReturnValue : 0xff");
}

INSTANTIATE_TEST_SUITE_P(EveryExport, Texts,
                         ::testing::Combine(::testing::Range<std::size_t>(0, kEngineTestCount),
                                            ::testing::Range<std::size_t>(0, std::size(kTextNames)),
                                            ::testing::Range<std::size_t>(0, TextCases().size())),
                         [](const auto& info) {
                             return std::string(SampleCalls()[std::get<0>(info.param)].exportName) + "_" +
                                    kTextNames[std::get<1>(info.param)] + "_" +
                                    TextCases()[std::get<2>(info.param)].label;
                         });

// ---- Version buffer -----------------------------------------------------------------------------

struct VersionCase {
    const char* label;
    std::uint32_t size;
    std::size_t bufferBytes;
    std::int32_t result;
};

const VersionCase kVersionCases[] = {
    {"Zero", 0, 0, -1},
    {"One", 1, 1, -1},
    {"TextWithoutTerminator", 8, 8, -1},
    {"TextAndTerminator", 9, 9, 1},
    {"UintMaxInNineBytes", UINT32_MAX, 9, 1},
};

class VersionBuffers : public HostileArguments, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionBuffers, AreWrittenOnlyWhenTheTextFits) {
    const VersionCase& versionCase = GetParam();
    const GuardedBuffer buffer(versionCase.bufferBytes, 0xa5);

    EXPECT_EQ(exports().version(buffer.text(), versionCase.size), versionCase.result);

    const std::string expected = versionCase.result == 1
                                     ? std::string(QRV_VERSION_TEXT, sizeof QRV_VERSION_TEXT)
                                     : std::string(versionCase.bufferBytes, '\xa5');
    EXPECT_EQ(std::string(buffer.text(), buffer.size()), expected);
    EXPECT_EQ(WellFormedLog().size(), kEntriesOfVersionCall);
}

INSTANTIATE_TEST_SUITE_P(Sizes, VersionBuffers, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostileArguments, NullVersionBufferIsRefused) {
    EXPECT_EQ(exports().version(nullptr, 9), -1);
    EXPECT_EQ(WellFormedLog().size(), kEntriesOfVersionCall);
}

}  // namespace
}  // namespace qrv::test
