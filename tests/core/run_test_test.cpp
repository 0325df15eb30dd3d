// The driver: order of the five operations, stop at the first failing step, the byte of GetCode.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/c_qrv.h"

namespace qrv {
namespace {

// A test whose operations record their calls and answer with configurable statuses.
class RecordingTest final : public C_QRV {
  public:
    // Every step succeeds by default, so a test changes just the one status it is about.
    std::int32_t decodeResult = kSuccess;
    std::int32_t calculResult = kSuccess;
    std::int32_t checkResult = kSuccess;
    std::int32_t getCodeResult = kSuccess;
    // With no value, GetCode leaves the caller's byte as it was.
    std::optional<std::uint8_t> codeToWrite = 0x10;
    std::vector<std::string> calls;
    std::int32_t sizeSeen = 0;

    // This operation has no status to return, so it can't stop a run; it is the first call counted
    // in every failing case below.
    void InitLimitTable() override { calls.push_back("InitLimitTable"); }
    std::int32_t DecodeFrame(const std::uint8_t*, std::int32_t size) override {
        calls.push_back("DecodeFrame");
        sizeSeen = size;
        return decodeResult;
    }
    std::int32_t ProcessCalcul() override {
        calls.push_back("ProcessCalcul");
        return calculResult;
    }
    std::int32_t CheckLimits(const char* RefCalibration, const char* Vehicule, const char* ECU) override {
        // The three texts are recorded in the order received, so swapped arguments would change
        // the recorded line.
        calls.push_back(std::string("CheckLimits ") + RefCalibration + " " + Vehicule + " " + ECU);
        return checkResult;
    }
    // The byte and the status are set independently, which lets a test combine a written code with
    // a failure status.
    std::int32_t GetCode(std::uint8_t* code) override {
        calls.push_back("GetCode");
        if (codeToWrite) {
            *code = *codeToWrite;
        }
        return getCodeResult;
    }
};

// The recording operations never read these bytes; only the pointer and the size matter.
const std::uint8_t kFrame[4] = {1, 2, 3, 4};
int g_reserved = 0;

// All arguments are valid here, so a 255 can only come from the steps and not from a refused
// pointer.
ResultCode RunWithValidArguments(RecordingTest& test) {
    return test.RunTest(kFrame, 4, &g_reserved, "01", "P12", "KR5M");
}

TEST(RunTest, CallsTheFiveOperationsInOrderAndReturnsTheCode) {
    RecordingTest test;
    EXPECT_EQ(RunWithValidArguments(test), 0x10);
    const std::vector<std::string> expected = {"InitLimitTable", "DecodeFrame", "ProcessCalcul",
                                               "CheckLimits 01 P12 KR5M", "GetCode"};
    EXPECT_EQ(test.calls, expected);
    EXPECT_EQ(test.sizeSeen, 4);
}

// A negative size must reach DecodeFrame as it is: judging the size is that operation's task, not
// the driver's.
TEST(RunTest, PassesTheSizeUncheckedToDecodeFrame) {
    RecordingTest test;
    test.RunTest(kFrame, -7, &g_reserved, "01", "P12", "KR5M");
    EXPECT_EQ(test.sizeSeen, -7);
}

struct FailingStep {
    const char* name;
    std::int32_t status;
    // A pointer to the status member to change, so that one test body serves all three steps.
    std::int32_t RecordingTest::*field;
    std::size_t callsMade;  // operations called, the failing one included
};

class RunTestStopsAtFailingStep : public ::testing::TestWithParam<FailingStep> {};

TEST_P(RunTestStopsAtFailingStep, Returns255AndCallsNothingAfterIt) {
    const FailingStep& step = GetParam();
    RecordingTest test;
    // The other statuses keep kSuccess, so the run must end exactly at this step.
    test.*step.field = step.status;
    EXPECT_EQ(RunWithValidArguments(test), kNoVerdict);
    EXPECT_EQ(test.calls.size(), step.callsMade) << step.name << " returned " << step.status;
}

// Only kSuccess lets the run go on: 0, 2 and -1 stop it alike, so a test for nonzero or for
// nonnegative would not do. The counts include InitLimitTable: a failing DecodeFrame makes 2
// calls, ProcessCalcul 3 and CheckLimits 4. GetCode has no row because its status doesn't decide
// the result.
INSTANTIATE_TEST_SUITE_P(AnyStatusButOne, RunTestStopsAtFailingStep,
                         ::testing::Values(FailingStep{"DecodeFrame", 0, &RecordingTest::decodeResult, 2},
                                           FailingStep{"DecodeFrame", 2, &RecordingTest::decodeResult, 2},
                                           FailingStep{"DecodeFrame", -1, &RecordingTest::decodeResult, 2},
                                           FailingStep{"ProcessCalcul", 0, &RecordingTest::calculResult, 3},
                                           FailingStep{"ProcessCalcul", 2, &RecordingTest::calculResult, 3},
                                           FailingStep{"ProcessCalcul", -1, &RecordingTest::calculResult, 3},
                                           FailingStep{"CheckLimits", 0, &RecordingTest::checkResult, 4},
                                           FailingStep{"CheckLimits", 2, &RecordingTest::checkResult, 4},
                                           FailingStep{"CheckLimits", -1, &RecordingTest::checkResult, 4}));

// The code 0x13 differs from the default 0x10 and from every status tried, so the result can only
// be the byte that GetCode wrote.
TEST(RunTest, ReturnsTheByteOfGetCodeWhateverGetCodeReturns) {
    for (const std::int32_t status : {kSuccess, kFailure, 0, 42}) {
        RecordingTest test;
        test.getCodeResult = status;
        test.codeToWrite = 0x13;
        EXPECT_EQ(RunWithValidArguments(test), 0x13) << "GetCode returned " << status;
    }
}

// All steps succeed here, yet without a written byte the result must be 255 and not an
// indeterminate value.
TEST(RunTest, Returns255WhenGetCodeWritesNothing) {
    RecordingTest test;
    test.codeToWrite.reset();
    EXPECT_EQ(RunWithValidArguments(test), kNoVerdict);
}

// A flag set to true means that this pointer is passed as null.
struct NullArgument {
    const char* name;
    bool frame, reserved, calibration, vehicle, ecu;
};

class RunTestRefusesNull : public ::testing::TestWithParam<NullArgument> {};

TEST_P(RunTestRefusesNull, Returns255WithoutCallingAnyOperation) {
    const NullArgument& a = GetParam();
    RecordingTest test;
    const ResultCode code =
        test.RunTest(a.frame ? nullptr : kFrame, 4, a.reserved ? nullptr : &g_reserved,
                     a.calibration ? nullptr : "01", a.vehicle ? nullptr : "P12", a.ecu ? nullptr : "KR5M");
    EXPECT_EQ(code, kNoVerdict) << a.name;
    // The refusal must come before InitLimitTable, so not even the table is filled for a null
    // argument.
    EXPECT_TRUE(test.calls.empty()) << a.name;
}

// One pointer is null per row, so each check has to work alone; with two nulls at once, one check
// could hide the absence of the other.
INSTANTIATE_TEST_SUITE_P(EachPointer, RunTestRefusesNull,
                         ::testing::Values(NullArgument{"frame", true, false, false, false, false},
                                           NullArgument{"Reserved", false, true, false, false, false},
                                           NullArgument{"RefCalibration", false, false, true, false, false},
                                           NullArgument{"Vehicule", false, false, false, true, false},
                                           NullArgument{"ECU", false, false, false, false, true}));

}  // namespace
}  // namespace qrv
