// What every test shares: a frame of the wrong size or none, an unsupported configuration,
// missing texts, and the size of the limit table.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <memory>
#include <ostream>

#include "case_names.h"
#include "engine_test_support.h"
#include "engine_tests/engine_tests.h"

namespace qrv {
namespace {

using test::Frame;

struct EngineTestKind {
    const char* name;
    // Builds a new engine test that reports to the given log, so the log must outlive the object.
    std::unique_ptr<C_QRV> (*make)(EngineLog& log);
    std::int32_t frameSize;
    const char* sizeMessage;
    // For compression, equal readings give deviations of 0. For high pressure each count is 0x0101
    // = 257, a value of 2570: above 600 for TiDown5a and 1860 for TiDown5b, within 430 to 3600 for
    // TiDown5c. The state byte is 1, not 4, so the Down values decide.
    ResultCode codeOfOnes;  // the code of a frame whose every byte is 1
    bool withCalibration04;
    std::size_t limitTableSize;
};

void PrintTo(const EngineTestKind& kind, std::ostream* os) {
    *os << kind.name;
}

// Gives every engine test the same signature, so that a table row can hold its constructor as a
// plain function pointer.
template <typename EngineTest>
std::unique_ptr<C_QRV> Make(EngineLog& log) {
    return std::make_unique<EngineTest>(log);
}

const EngineTestKind kKinds[] = {
    {"compression", Make<C_QRVCompTestII>, C_QRVCompTestII::kFrameSize, "QRVCompTestII::Error Size Vector",
     QRV_COMPRESSION_WITHIN_LIMITS, true, 232},
    {"high-pressure", Make<C_QRVHighPressureTest>, C_QRVHighPressureTest::kFrameSize,
     "QRVHighPressureTest::Error Size Vector", QRV_HIGH_PRESSURE_DOWN_ABOVE, false, 870},
    {"run-up", Make<C_QRVRunUpTest>, C_QRVRunUpTest::kFrameSize, "QRVRunUpTest::Error Size Vector",
     QRV_RUN_UP_WITHIN_LIMITS, true, 232},
};
// A new engine test without a row here stops the build instead of going untested.
static_assert(std::size(kKinds) == EngineTests::kCount, "a row for every engine test");

class EachTest : public ::testing::TestWithParam<EngineTestKind> {
  protected:
    Frame Ones() const { return Frame(GetParam().frameSize, 1); }
    // Must stay declared before test: members are built in this order and destroyed in reverse, so
    // the log exists for as long as the object that writes to it.
    test::RecordingEngineLog log;
    std::unique_ptr<C_QRV> test = GetParam().make(log);
};

TEST_P(EachTest, RefusesAnyOtherFrameSizeWithItsMessage) {
    const Frame big(100, 1);
    const int reserved = 0;
    const std::int32_t size = GetParam().frameSize;
    // Some of these sizes exceed the 100 bytes of the buffer, so the size has to be refused before
    // any byte is read.
    for (const std::int32_t wrong :
         {0, -1, size - 1, size + 1, 31, 44, 80, std::numeric_limits<std::int32_t>::min(),
          std::numeric_limits<std::int32_t>::max()}) {
        // A fixed size in the list may be the right one for the kind under test, and is then left
        // out.
        if (wrong == size) {
            continue;
        }
        // A log for each size keeps the expected count at one message; the fixture's log would add
        // them up.
        test::RecordingEngineLog ownLog;
        const std::unique_ptr<C_QRV> sized = GetParam().make(ownLog);
        EXPECT_EQ(sized->RunTest(big.data(), wrong, &reserved, "01", "P12", "KR5M"), kNoVerdict) << wrong;
        ASSERT_EQ(ownLog.entries.size(), 1u) << wrong;
        EXPECT_EQ(ownLog.Count(GetParam().sizeMessage, kErrorLevel), 1u) << wrong;
    }
}

TEST_P(EachTest, RefusesANullFrameWithItsMessage) {
    // The size is right, so the null pointer alone causes the refusal. It shares the message of a
    // wrong size.
    EXPECT_EQ(test->DecodeFrame(nullptr, GetParam().frameSize), kFailure);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.Count(GetParam().sizeMessage, kErrorLevel), 1u);
}

TEST_P(EachTest, FindsNothingWhenATextIsMissing) {
    // The steps before CheckLimits are carried out in order with a good frame, which leaves the
    // missing text as the reason for each failure below. Unlike a bad frame, it is not logged.
    test->InitLimitTable();
    ASSERT_EQ(test->DecodeFrame(Ones().data(), GetParam().frameSize), kSuccess);
    ASSERT_EQ(test->ProcessCalcul(), kSuccess);
    EXPECT_EQ(test->CheckLimits(nullptr, "P12", "KR5M"), kFailure);
    EXPECT_EQ(test->CheckLimits("01", nullptr, "KR5M"), kFailure);
    EXPECT_EQ(test->CheckLimits("01", "P12", nullptr), kFailure);
    EXPECT_TRUE(log.entries.empty());
}

TEST_P(EachTest, WritesNoCodeThroughANullPointer) {
    EXPECT_EQ(test->GetCode(nullptr), kFailure);
}

TEST_P(EachTest, FillsTheLimitsOfEverySupportedConfiguration) {
    test->InitLimitTable();
    EXPECT_EQ(test->GetLimitTable().size(), GetParam().limitTableSize);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachTest, ::testing::ValuesIn(kKinds), test::CaseNames());

struct ConfigurationCase {
    test::Configuration configuration;
    bool withFourCalibrations;   // supported by the compression and run-up tests
    bool withThreeCalibrations;  // supported by the high-pressure test
};

// The quotes make an empty text or a trailing space visible in a failure message. The order is
// ECU, Vehicule, RefCalibration, the reverse of the struct.
void PrintTo(const ConfigurationCase& c, std::ostream* os) {
    *os << '"' << c.configuration.ECU << "\" \"" << c.configuration.Vehicule << "\" \""
        << c.configuration.RefCalibration << '"';
}

class EachTestAndConfiguration
    : public ::testing::TestWithParam<std::tuple<EngineTestKind, ConfigurationCase>> {};

TEST_P(EachTestAndConfiguration, JudgesOnlySupportedConfigurationsAndWritesNoMessage) {
    const auto& [kind, c] = GetParam();
    test::RecordingEngineLog log;
    const std::unique_ptr<C_QRV> test = kind.make(log);
    // The two flags differ for calibration 04 alone, which the high-pressure test does not
    // support.
    const bool supported = kind.withCalibration04 ? c.withFourCalibrations : c.withThreeCalibrations;
    EXPECT_EQ(test::Run(*test, Frame(kind.frameSize, 1), c.configuration),
              supported ? kind.codeOfOnes : kNoVerdict);
    EXPECT_TRUE(log.entries.empty());
}

// The unsupported rows lie close to supported ones: "1" for "01", "kr5m" for "KR5M", "P12 " with a
// space. Texts must therefore match exactly, case and length included.
const ConfigurationCase kConfigurations[] = {
    {{"01", "P12", "KR5M"}, true, true},    {{"02", "H5", "KR5XT"}, true, true},
    {{"03", "W9", "KR3L"}, true, true},     {{"01", "N37", "KR5N"}, true, true},
    {{"04", "P12", "KR5M"}, true, false},   {{"05", "P12", "KR5M"}, false, false},
    {{"00", "P12", "KR5M"}, false, false},  {{"1", "P12", "KR5M"}, false, false},
    {{"01", "P12", "kr5m"}, false, false},  {{"01", "Q6", "KR3L"}, false, false},
    {{"01", "P12 ", "KR5M"}, false, false}, {{"", "", ""}, false, false},
};

// GoogleTest requires unique names made of letters, digits and underscores, so two configurations
// must still differ after TestNameOf.
std::string KindAndConfigurationName(
    const ::testing::TestParamInfo<std::tuple<EngineTestKind, ConfigurationCase>>& info) {
    const auto& [kind, c] = info.param;
    return test::TestNameOf(kind.name) + "_" + test::TestNameOf(c.configuration.ECU) + "_" +
           test::TestNameOf(c.configuration.Vehicule) + "_" +
           test::TestNameOf(c.configuration.RefCalibration);
}

// Every kind meets every configuration: 3 times 12 gives 36 tests.
INSTANTIATE_TEST_SUITE_P(Table, EachTestAndConfiguration,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::ValuesIn(kConfigurations)),
                         KindAndConfigurationName);

}  // namespace
}  // namespace qrv
