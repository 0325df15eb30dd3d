// The library as a host sees it: copied beside its own ini file, loaded, called through the
// resolved exports, unloaded, and its log file read back line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "case_names.h"
#include "host_library.h"
#include "masked_log_lines.h"
#include "sample_calls.h"

namespace qrv::test {
namespace {

using Lines = std::vector<std::string>;

// Its address is the default reserved argument of a Call: any non-null pointer will do there,
// while a null one gets the call refused (see the Reserved cases below).
int g_reserved = 0;

constexpr const char* kVersionText = "v" QRV_EXPECTED_VERSION;

// Eleven big-endian readings of four bytes, 44 bytes in all: 0x000003e8 is 3 * 256 + 232 = 1000.
// The worked example depends on both the 44 and the byte order, since it spells out the logged
// bytes.
std::vector<unsigned char> CompressionFrame() {
    std::vector<unsigned char> frame;
    for (int field = 0; field < 11; ++field) {
        frame.insert(frame.end(), {0x00, 0x00, 0x03, 0xe8});  // every reading 1000
    }
    return frame;
}

// One test export as the host sees it: its test's sample call, and its parameter error at its
// level as it appears in the log.
struct TestExport {
    // Goes into the googletest case names, so it may hold only letters, digits and underscores and
    // must differ between exports.
    std::string name;  // the test's title in the names of the cases: "HighPressure"
    const char* exportName;
    std::size_t index;  // in Exports::tests
    std::int32_t frameSize;
    std::vector<unsigned char> validFrame;
    QrvResultCode validCode;
    std::int32_t parameterErrorLevel;
    std::string parameterErrorLine;
};

// googletest finds this overload by argument-dependent lookup and prints the name for a failing
// case; without it the report would show the raw bytes of the struct.
void PrintTo(const TestExport& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Every test export of the engine's list.
const std::vector<TestExport>& TestExports() {
    // Built on the first call and kept until the process ends, so the references that ExportOfTest
    // and the tests take from it stay valid.
    static const std::vector<TestExport> exports = [] {
        std::vector<TestExport> made;
        for (const SampleCall& call : SampleCalls()) {
            const ExportDescription& described = call.test->exportFunction;
            const std::string error(described.parameterError);
            // The whole expected log line is made here once, level prefix included: kErrorLevel
            // gives an ERROR line, any other level an INFO line. The tests then append it without
            // looking at the level.
            made.push_back({CamelCaseOf(call.test->title), call.exportName, call.index,
                            call.test->frameSize.value, call.frame, call.code, described.parameterErrorLevel,
                            described.parameterErrorLevel == kErrorLevel ? Error(error) : Info(error)});
        }
        return made;
    }();
    return exports;
}

// The export of the test that qrv calls commandName.
const TestExport& ExportOfTest(std::string_view commandName) {
    // The same index selects the engine's description here and the function pointer in CallExport,
    // so both arrays must keep the same order of tests.
    for (const TestExport& which : TestExports()) {
        if (kEngineTestDescriptions[which.index]->commandName == commandName) {
            return which;
        }
    }
    // A misspelt command name ends the test with this text instead of quietly testing another
    // export.
    throw std::runtime_error("no test " + std::string(commandName));
}

// The arguments of one call; null texts and pointers are allowed.
struct Call {
    const unsigned char* frame;
    std::int32_t size;
    // The defaults from here on form a supported configuration, so Call{frame, size} is a valid
    // call if frame and size are, and a test changes just the one argument it is about.
    void* reserved = &g_reserved;
    const char* refCalibration = "01";
    const char* vehicule = "P12";
    const char* ecu = "KR5M";
};

QrvResultCode CallExport(const LibraryCopy& library, const TestExport& which, const Call& call) {
    return library.ByName().tests[which.index](call.frame, call.size, call.reserved, call.refCalibration,
                                               call.vehicule, call.ecu);
}

// The six traces that every test call writes before it checks its arguments.
Lines Traces(const TestExport& which, const Call& call, std::int32_t listedBytes) {
    // The order of the pushes is the order of entries that the log must show, because the tests
    // compare whole vectors. listedBytes is separate from call.size since the library may list
    // fewer bytes than the size claims: 31 for a stated 44 in the high-pressure case.
    Lines lines = {Info(which.exportName)};
    // A null argument has no entry at all, not an empty one: a null frame leaves five traces of
    // the six. The reserved pointer is never traced, so a null there leaves all six.
    if (call.frame != nullptr) {
        lines.push_back(Info(FrameEntry(call.frame, listedBytes)));
    }
    lines.push_back(Info("SizeBuffer : " + std::to_string(call.size)));
    const std::pair<const char*, const char*> parameters[] = {
        {"RefCalibration", call.refCalibration}, {"Vehicule", call.vehicule}, {"ECU", call.ecu}};
    for (const auto& [name, value] : parameters) {
        if (value != nullptr) {
            lines.push_back(Info(std::string(name) + " : " + value));
        }
    }
    return lines;
}

// Takes the first list by value, so it can be extended without changing the caller's; the second
// can be a braced list of one or more final lines.
Lines Concat(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

class ExportOf : public ::testing::TestWithParam<TestExport> {};

// ---- Calls with valid arguments ---------------------------------------------------------------

TEST(HostCall, TheWorkedCompressionExampleWritesSevenLines) {
    LibraryCopy library("INFO");
    ASSERT_TRUE(library.Load());
    const std::vector<unsigned char> frame = CompressionFrame();
    EXPECT_EQ(CallExport(library, ExportOfTest("comp"), Call{frame.data(), 44}), 16);
    library.Unload();

    // One group of four bytes, then ten more with a leading comma, for the 44 bytes of the frame.
    // The expected lines are written out as literals here, not built with Traces and Info, so a
    // mistake in those helpers cannot cancel itself out in this test.
    std::string frameEntry = "Frame : 0x00,0x00,0x03,0xe8";
    for (int field = 1; field < 11; ++field) {
        frameEntry += ",0x00,0x00,0x03,0xe8";
    }
    const Lines expected = {
        "INFO_LOG_LEVEL - fnGetCodeForQRVCompTestII",
        "INFO_LOG_LEVEL - " + frameEntry,
        "INFO_LOG_LEVEL - SizeBuffer : 44",
        "INFO_LOG_LEVEL - RefCalibration : 01",
        "INFO_LOG_LEVEL - Vehicule : P12",
        "INFO_LOG_LEVEL - ECU : KR5M",
        "INFO_LOG_LEVEL - ReturnValue : 0x10",
    };
    EXPECT_EQ(library.LogLines(), expected);
}

// The log is read while the library is still loaded, so its entries must already be in the file
// when the call returns.
TEST_P(ExportOf, AValidCallTracesItsArgumentsAndItsCode) {
    const TestExport& which = GetParam();
    LibraryCopy library("INFO");
    ASSERT_TRUE(library.Load());
    const Call call{which.validFrame.data(), which.frameSize};
    EXPECT_EQ(CallExport(library, which, call), which.validCode);
    char code[32];
    // Two hex digits at least, padded with a zero: code 16 reads 0x10 and code 5 would read 0x05.
    // The text takes 19 bytes with its terminator, well within the 32.
    std::snprintf(code, sizeof code, "ReturnValue : 0x%02x", which.validCode);
    EXPECT_EQ(library.LogLines(), Concat(Traces(which, call, which.frameSize), {Info(code)}));
}

// The return code is the same as for a refused call, so only the log tells the two apart: here the
// last line is the return value 0xff, for a refused call it is the parameter error.
TEST_P(ExportOf, AnUnsupportedConfigurationGivesNoVerdictWithoutParameterError) {
    const TestExport& which = GetParam();
    LibraryCopy library("INFO");
    ASSERT_TRUE(library.Load());
    Call call{which.validFrame.data(), which.frameSize};
    call.ecu = "KR9Z";
    EXPECT_EQ(CallExport(library, which, call), QRV_NO_VERDICT);
    EXPECT_EQ(library.LogLines(), Concat(Traces(which, call, which.frameSize), {Info("ReturnValue : 0xff")}));
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportOf, ::testing::ValuesIn(TestExports()),
                         [](const ::testing::TestParamInfo<TestExport>& info) { return info.param.name; });

// ---- Null arguments ---------------------------------------------------------------------------

enum class NullArgument { Frame, Reserved, RefCalibration, Vehicule, ECU };

struct NullCase {
    std::string name;
    // A copy of the export's data, so a case does not depend on the lifetime of the list it came
    // from.
    TestExport which;
    NullArgument null;
};

void PrintTo(const NullCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Each argument that may be null, for every test export.
std::vector<NullCase> NullCases() {
    const std::pair<const char*, NullArgument> arguments[] = {
        {"Frame", NullArgument::Frame},
        {"Reserved", NullArgument::Reserved},
        {"RefCalibration", NullArgument::RefCalibration},
        {"Vehicule", NullArgument::Vehicule},
        {"ECU", NullArgument::ECU}};
    std::vector<NullCase> cases;
    for (const TestExport& which : TestExports()) {
        for (const auto& [name, null] : arguments) {
            // The joined names stay unique because each export meets each argument once, for
            // example HighPressureReserved.
            cases.push_back({which.name + name, which, null});
        }
    }
    return cases;
}

class NullArgumentCall : public ::testing::TestWithParam<NullCase> {};

// Exactly one argument is null and the rest are valid, so the refusal can come only from that one.
// The size stays the right frame size even when the frame is null, and its SizeBuffer entry is
// still expected.
TEST_P(NullArgumentCall, IsTracedThenRefusedWithTheParameterError) {
    const NullCase& testCase = GetParam();
    const TestExport& which = testCase.which;
    LibraryCopy library("INFO");
    ASSERT_TRUE(library.Load());
    Call call{which.validFrame.data(), which.frameSize};
    switch (testCase.null) {
        case NullArgument::Frame:
            call.frame = nullptr;
            break;
        case NullArgument::Reserved:
            call.reserved = nullptr;
            break;
        case NullArgument::RefCalibration:
            call.refCalibration = nullptr;
            break;
        case NullArgument::Vehicule:
            call.vehicule = nullptr;
            break;
        case NullArgument::ECU:
            call.ecu = nullptr;
            break;
    }
    EXPECT_EQ(CallExport(library, which, call), QRV_NO_VERDICT);
    // Traces gets the changed call and so leaves out the entry of the null argument by itself; the
    // parameter error takes the place of the ReturnValue line.
    EXPECT_EQ(library.LogLines(), Concat(Traces(which, call, which.frameSize), {which.parameterErrorLine}));
}

INSTANTIATE_TEST_SUITE_P(Arguments, NullArgumentCall, ::testing::ValuesIn(NullCases()),
                         [](const ::testing::TestParamInfo<NullCase>& info) { return info.param.name; });

// ---- Wrong sizes ------------------------------------------------------------------------------

// A call of a wrong size, with a buffer of exactly bufferSize bytes: the frame entry lists
// listedBytes of them, never more than the export's frame size, and the size entry shows the size.
struct SizeCase {
    std::string name;
    TestExport which;
    // What the call claims, which may be negative or more than the buffer holds; only bufferSize
    // says how much memory there is.
    std::int32_t size;
    std::int32_t bufferSize;
    // Must not exceed bufferSize, since the test itself reads that many bytes to build the
    // expected frame entry.
    std::int32_t listedBytes;
};

void PrintTo(const SizeCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// For the compression export with its 44 bytes, OneShort states 43 and lists 43, OneOver states 45
// over a buffer of 44 and lists 44. Zero and the negative sizes list nothing although a full
// buffer is there.
std::vector<SizeCase> SizeCases() {
    std::vector<SizeCase> cases;
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kSmallest = std::numeric_limits<std::int32_t>::min();
    for (const TestExport& which : TestExports()) {
        const std::int32_t frame = which.frameSize;
        const std::string name = which.name;
        cases.push_back({name + "OneShort", which, frame - 1, frame - 1, frame - 1});
        // The stated size goes one byte past the buffer, so a library that listed the stated size
        // instead of stopping at its frame size would read outside it.
        cases.push_back({name + "OneOver", which, frame + 1, frame, frame});
        cases.push_back({name + "Largest", which, kLargest, frame, frame});
        cases.push_back({name + "Zero", which, 0, frame, 0});
        // Negative sizes check the lower bound: converted to unsigned, -1 would become 4294967295
        // and pass for a huge size.
        cases.push_back({name + "MinusOne", which, -1, frame, 0});
        cases.push_back({name + "Smallest", which, kSmallest, frame, 0});
    }
    // A frame of the compression test's size sent to the high-pressure export: the buffer really
    // holds 44 bytes, yet only the first 31 are listed.
    cases.push_back({"HighPressureCompressionSize", ExportOfTest("hp"), 44, 44, 31});
    return cases;
}

class WrongSizeCall : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WrongSizeCall, ListsAtMostTheFrameSizeAndIsRefused) {
    const SizeCase& testCase = GetParam();
    LibraryCopy library("INFO");
    ASSERT_TRUE(library.Load());
    // Exactly bufferSize bytes, so that the sanitizer builds catch a read of one byte more.
    const auto buffer = std::make_unique<unsigned char[]>(static_cast<std::size_t>(testCase.bufferSize));
    for (std::int32_t i = 0; i < testCase.bufferSize; ++i) {
        // Neighbouring bytes differ (1, 8, 15, ...; byte 37 is 260, stored as 4), so a listing
        // that is shifted or repeats a byte does not match the expected entry.
        buffer[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i * 7 + 1);
    }
    const Call call{buffer.get(), testCase.size};
    EXPECT_EQ(CallExport(library, testCase.which, call), QRV_NO_VERDICT);
    EXPECT_EQ(library.LogLines(), Concat(Traces(testCase.which, call, testCase.listedBytes),
                                         {testCase.which.parameterErrorLine}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WrongSizeCall, ::testing::ValuesIn(SizeCases()),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// ---- Log levels below INFO --------------------------------------------------------------------

class QuietLevel : public ::testing::TestWithParam<const char*> {};

// One loaded library takes all the calls, so the log adds up over the whole test and the expected
// lines must be collected in call order.
TEST_P(QuietLevel, OnlyTheParameterErrorsAtErrorLevelAreWritten) {
    LibraryCopy library(GetParam());
    ASSERT_TRUE(library.Load());
    for (const TestExport& which : TestExports()) {
        EXPECT_EQ(CallExport(library, which, Call{which.validFrame.data(), which.frameSize}),
                  which.validCode);
    }
    char version[32] = {};
    EXPECT_EQ(library.ByName().version(version, sizeof version), 1);
    // Has to come before the refused calls below, which create the file.
    EXPECT_FALSE(library.LogExists()) << "valid calls write nothing";

    // One call of a size one over each export's frame size: only the errors written at ERROR are
    // there (the high-pressure export writes its parameter error at INFO).
    const std::vector<unsigned char> large(1024, 0);
    Lines expected;
    for (const TestExport& which : TestExports()) {
        EXPECT_EQ(CallExport(library, which, Call{large.data(), which.frameSize + 1}), QRV_NO_VERDICT);
        if (which.parameterErrorLevel == kErrorLevel) {
            expected.push_back(which.parameterErrorLine);
        }
    }
    // Two bytes cannot hold the version text. This error is at ERROR level, so it closes the
    // expected list at both quiet levels.
    EXPECT_EQ(library.ByName().version(version, 2), -1);
    expected.push_back(Error("Buffer Size Version Error"));
    EXPECT_EQ(library.LogLines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, QuietLevel, ::testing::Values("ERROR", "WARN"));

// ---- Version ----------------------------------------------------------------------------------

TEST(HostVersion, ABufferOfNineBytesReceivesTheVersion) {
    LibraryCopy library("INFO");
    ASSERT_TRUE(library.Load());
    char buffer[9];
    // Filled with a non-zero byte first, so that a missing terminator shows up.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(library.ByName().version(buffer, 9), 1);
    // Compares nine bytes, the eight characters and the terminating null, and so relies on the
    // expected version text being eight characters long.
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(kVersionText, 9));
    EXPECT_EQ(library.LogLines(),
              (Lines{Info("fnGetVersion"), Info(std::string("Version : ") + kVersionText)}));
}

struct VersionFailureCase {
    const char* name;
    bool nullBuffer;
    std::uint32_t size;
};

void PrintTo(const VersionFailureCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class VersionFailure : public ::testing::TestWithParam<VersionFailureCase> {};

// The buffer is filled with a known byte and compared whole, so even a partly written version or a
// lone terminator would be noticed.
TEST_P(VersionFailure, GivesMinusOneAndLeavesTheBufferAlone) {
    LibraryCopy library("INFO");
    ASSERT_TRUE(library.Load());
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(library.ByName().version(GetParam().nullBuffer ? nullptr : buffer, GetParam().size), -1);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
    EXPECT_EQ(library.LogLines(), (Lines{Info("fnGetVersion"), Error("Buffer Size Version Error")}));
}

// Eight is one byte below the size that succeeds above: the text would fit but not its terminator.
// The null cases state sizes that are large enough, so the pointer alone must cause the refusal.
INSTANTIATE_TEST_SUITE_P(Buffers, VersionFailure,
                         ::testing::Values(VersionFailureCase{"SizeEight", false, 8},
                                           VersionFailureCase{"SizeZero", false, 0},
                                           VersionFailureCase{"NullWithSizeNine", true, 9},
                                           VersionFailureCase{"NullWithLargeSize", true, 4096}),
                         [](const ::testing::TestParamInfo<VersionFailureCase>& info) {
                             return info.param.name;
                         });

// The changing working directory holds another file of the library's name, without a version:
// the version comes from the library's own file all the same.
TEST(HostVersion, IsReadFromTheLibraryFileItself) {
    // Declared before the library copy and so destroyed last, after the working directory has been
    // set back: Windows does not remove a directory that is a process's current one.
    TempDirectory workingDirectory;
    // The temporary stream closes at the end of this statement, so the decoy file is complete
    // before the library is loaded.
    std::ofstream(workingDirectory / LibraryFileName(), std::ios::binary) << "not a library\n";
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(workingDirectory.Path());
    {
        LibraryCopy library("INFO");
        // A plain if, not ASSERT_TRUE: an assertion would return at once and leave the later tests
        // in a working directory that is then deleted.
        if (library.Load()) {
            char buffer[32] = {};
            EXPECT_EQ(library.ByName().version(buffer, sizeof buffer), 1);
            EXPECT_STREQ(buffer, kVersionText);
        }
    }
    std::filesystem::current_path(previous);
}

// ---- Load and unload --------------------------------------------------------------------------

TEST(HostLoad, LoadedAndUnloadedWithoutACallLeavesNoLogFile) {
    // At INFO the first call would write, so a missing file shows that loading and unloading write
    // nothing themselves.
    LibraryCopy library("INFO");
    ASSERT_TRUE(library.Load());
    library.Unload();
    EXPECT_FALSE(library.LogExists());
}

// The first load at ERROR must leave no file; if its level outlived the unload, the second load
// would stay silent too and the final comparison would fail.
TEST(HostLoad, ALoadAfterAnUnloadReadsTheIniFileAgain) {
    LibraryCopy library("ERROR");
    const TestExport& compression = ExportOfTest("comp");
    const Call call{compression.validFrame.data(), compression.frameSize};
    ASSERT_TRUE(library.Load());
    EXPECT_EQ(CallExport(library, compression, call), 16);
    library.Unload();
    EXPECT_FALSE(library.LogExists());

    // Rewritten while the library is unloaded, so the next load is what picks up the new level.
    library.WriteIni("INFO");
    ASSERT_TRUE(library.Load());
    EXPECT_EQ(CallExport(library, compression, call), 16);
    char buffer[32] = {};
    EXPECT_EQ(library.ByName().version(buffer, sizeof buffer), 1);
    library.Unload();
    // Nine lines, all from the second load: six traces, the return value and the two version
    // entries.
    EXPECT_EQ(library.LogLines(),
              Concat(Traces(compression, call, 44), {Info("ReturnValue : 0x10"), Info("fnGetVersion"),
                                                     Info(std::string("Version : ") + kVersionText)}));
}

#ifdef QRV_WINDOWS_LOADER
// No call is made, so the empty level (no ini file) does not matter here.
TEST(HostLoad, EachExportIsFoundByItsOrdinal) {
    LibraryCopy library("");
    ASSERT_TRUE(library.Load());
    const Exports byOrdinal = library.ByOrdinal();
    for (const TestExport& which : TestExports()) {
        EXPECT_EQ(byOrdinal.tests[which.index], library.ByName().tests[which.index]) << which.exportName;
        // Needed beside the comparison above, which two null pointers would also pass.
        EXPECT_NE(byOrdinal.tests[which.index], nullptr) << which.exportName;
    }
    EXPECT_EQ(byOrdinal.version, library.ByName().version);
    EXPECT_NE(byOrdinal.version, nullptr);
}
#endif

}  // namespace
}  // namespace qrv::test
