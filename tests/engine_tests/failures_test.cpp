// What every test shares: a frame of the wrong size or none, an unsupported configuration,
// missing texts, and the size of the limit table.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "case_names.h"
#include "engine_test_support.h"
#include "engine_tests/engine_tests.h"

namespace qrv {
namespace {

using test::Frame;

// An engine test of the engine's list, as these cases need it: its description and a maker of its
// object.
struct EngineTestKind {
    // The title in camel case; it becomes part of the generated test names.
    std::string name;
    // Points at the static kDescription of the test's class, so it stays valid for the whole run.
    const EngineTestDescription* description;
    // The object is built with a reference to the log, so the caller keeps the log alive for
    // longer.
    std::unique_ptr<C_QRV> (*make)(EngineLog& log);

    std::int32_t FrameSize() const { return description->frameSize.value; }
    // The length is dropped here, so the description's text must end with a null character for the
    // comparison in the log's Count.
    const char* SizeMessage() const { return description->sizeError.data(); }
    // Looks for the whole text, so "1" does not match "01". The argument must come from a non-null
    // pointer.
    bool Supports(std::string_view calibration) const {
        const auto& calibrations = description->calibrations;
        return std::find(calibrations.begin(), calibrations.end(), calibration) != calibrations.end();
    }
};

// GoogleTest finds this overload by its name and prints the kind's name in failure messages, not
// the object's raw bytes.
void PrintTo(const EngineTestKind& kind, std::ostream* os) {
    *os << kind.name;
}

// Gives each class a plain function of the same signature, whose address fits
// EngineTestKind::make.
template <typename EngineTest>
std::unique_ptr<C_QRV> Make(EngineLog& log) {
    return std::make_unique<EngineTest>(log);
}

template <typename... Tests>
struct KindsOf {
    static std::vector<EngineTestKind> Made() {
        return {EngineTestKind{test::CamelCaseOf(Tests::kDescription.title), &Tests::kDescription,
                               Make<Tests>}...};
    }
};

// Every test of the engine's list.
const std::vector<EngineTestKind>& Kinds() {
    // Built on the first call, which happens while the test suites below are being registered, and
    // then shared by every later call.
    static const std::vector<EngineTestKind> kinds = EngineTests::Apply<KindsOf>::Made();
    return kinds;
}

// The order of the members matters: log is initialized before test, whose maker takes it, and is
// destroyed after it.
class EachTest : public ::testing::TestWithParam<EngineTestKind> {
  protected:
    Frame Ones() const { return Frame(static_cast<std::size_t>(GetParam().FrameSize()), 1); }
    test::RecordingEngineLog log;
    std::unique_ptr<C_QRV> test = GetParam().make(log);
};

TEST_P(EachTest, RefusesAnyOtherFrameSizeWithItsMessage) {
    // The buffer keeps its 100 bytes whatever size is announced, so the largest sizes below are
    // refused correctly only if the size is checked before any byte is read.
    const Frame big(100, 1);
    const int reserved = 0;
    const std::int32_t size = GetParam().FrameSize();
    for (const std::int32_t wrong :
         {0, -1, size - 1, size + 1, 31, 44, 80, std::numeric_limits<std::int32_t>::min(),
          std::numeric_limits<std::int32_t>::max()}) {
        // A fixed size in the list may be this test's own, which would be accepted.
        if (wrong == size) {
            continue;
        }
        // A fresh log and object for each size, so that the single message counted below belongs
        // to this size.
        test::RecordingEngineLog ownLog;
        const std::unique_ptr<C_QRV> sized = GetParam().make(ownLog);
        EXPECT_EQ(sized->RunTest(big.data(), wrong, &reserved, "01", "P12", "KR5M"), kNoVerdict) << wrong;
        ASSERT_EQ(ownLog.entries.size(), 1u) << wrong;
        EXPECT_EQ(ownLog.Count(GetParam().SizeMessage(), kErrorLevel), 1u) << wrong;
    }
}

TEST_P(EachTest, RefusesANullFrameWithItsMessage) {
    // The size is the right one, so only the null pointer can cause the failure; it is reported
    // with the same message as a wrong size.
    EXPECT_EQ(test->DecodeFrame(nullptr, GetParam().FrameSize()), kFailure);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.Count(GetParam().SizeMessage(), kErrorLevel), 1u);
}

TEST_P(EachTest, FindsNothingWhenATextIsMissing) {
    // The steps run one by one, and each must succeed first, so that a failure of CheckLimits can
    // come only from the missing text.
    test->InitLimitTable();
    // The temporary frame lives until the end of this statement, long enough for the decoding.
    ASSERT_EQ(test->DecodeFrame(Ones().data(), GetParam().FrameSize()), kSuccess);
    ASSERT_EQ(test->ProcessCalcul(), kSuccess);
    EXPECT_EQ(test->CheckLimits(nullptr, "P12", "KR5M"), kFailure);
    EXPECT_EQ(test->CheckLimits("01", nullptr, "KR5M"), kFailure);
    EXPECT_EQ(test->CheckLimits("01", "P12", nullptr), kFailure);
    // Unlike a wrong size, a missing text is reported by the return value alone.
    EXPECT_TRUE(log.entries.empty());
}

TEST_P(EachTest, WritesNoCodeThroughANullPointer) {
    EXPECT_EQ(test->GetCode(nullptr), kFailure);
}

// One entry per supported pair, calibration of the test and limit parameter of the test.
TEST_P(EachTest, FillsTheLimitsOfEverySupportedConfiguration) {
    test->InitLimitTable();
    const EngineTestDescription& described = *GetParam().description;
    // For example, two calibrations and ten limits need twenty entries for each supported pair.
    EXPECT_EQ(test->GetLimitTable().size(),
              kSupportedPairs.size() * described.calibrations.size() * described.limits.size());
}

// A frame of the test's size gives one of the codes that its description lists.
TEST_P(EachTest, GivesOnlyDescribedCodes) {
    // Repeated bytes make every 16-bit field 0, 257, 32639 or 65535, which covers both ends of its
    // range.
    for (const std::uint8_t byte : {0x00, 0x01, 0x7f, 0xff}) {
        // A new object each time, so that no verdict is left over from the previous byte.
        const std::unique_ptr<C_QRV> made = GetParam().make(log);
        const ResultCode code =
            test::Run(*made, Frame(static_cast<std::size_t>(GetParam().FrameSize()), byte));
        const auto& codes = GetParam().description->codes;
        EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [&](const auto& c) { return c.value == code; }))
            << "every byte " << int{byte} << ": code " << int{code};
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachTest, ::testing::ValuesIn(Kinds()), test::CaseNames());

// A configuration, and whether its engine/vehicle pair is supported; whether the test supports
// it then depends on its calibration references.
struct ConfigurationCase {
    test::Configuration configuration;
    bool pairSupported;
};

// The quotes make an empty text or a trailing space, as in "P12 ", visible in the output.
void PrintTo(const ConfigurationCase& c, std::ostream* os) {
    *os << '"' << c.configuration.ECU << "\" \"" << c.configuration.Vehicule << "\" \""
        << c.configuration.RefCalibration << '"';
}

class EachTestAndConfiguration
    : public ::testing::TestWithParam<std::tuple<EngineTestKind, ConfigurationCase>> {};

// A supported configuration gives the code of the supported sample configuration; any other gives
// no verdict.
TEST_P(EachTestAndConfiguration, JudgesOnlySupportedConfigurationsAndWritesNoMessage) {
    const auto& [kind, c] = GetParam();
    const Frame ones(static_cast<std::size_t>(kind.FrameSize()), 1);
    test::RecordingEngineLog sampleLog;
    const std::unique_ptr<C_QRV> sample = kind.make(sampleLog);
    // The expected code is taken from a run with the sample configuration, so the table needs no
    // code for each test.
    const ResultCode codeOfOnes = test::Run(*sample, ones);
    // If the sample itself gave no verdict, supported and unsupported configurations could not be
    // told apart below.
    ASSERT_NE(codeOfOnes, kNoVerdict);
    test::RecordingEngineLog log;
    const std::unique_ptr<C_QRV> test = kind.make(log);
    // Both parts must hold: "05" with P12 and KR5M has a supported pair, yet gets a code only from
    // tests that list "05".
    const bool supported = c.pairSupported && kind.Supports(c.configuration.RefCalibration);
    EXPECT_EQ(test::Run(*test, ones, c.configuration), supported ? codeOfOnes : kNoVerdict);
    EXPECT_TRUE(log.entries.empty());
}

// The flag ignores the calibration, so the row with "1" is true although its support depends on
// the test. The false rows show that the pair must match exactly: lower case, a trailing space and
// empty texts are all refused.
const ConfigurationCase kConfigurations[] = {
    {{"01", "P12", "KR5M"}, true}, {{"02", "H5", "KR5XT"}, true},   {{"03", "W9", "KR3L"}, true},
    {{"01", "N37", "KR5N"}, true}, {{"04", "P12", "KR5M"}, true},   {{"05", "P12", "KR5M"}, true},
    {{"00", "P12", "KR5M"}, true}, {{"1", "P12", "KR5M"}, true},    {{"01", "P12", "kr5m"}, false},
    {{"01", "Q6", "KR3L"}, false}, {{"01", "P12 ", "KR5M"}, false}, {{"", "", ""}, false},
};

// Joins the test, engine, vehicle and calibration. GoogleTest needs distinct names, so TestNameOf
// must keep rows such as "P12" and "P12 " apart.
std::string KindAndConfigurationName(
    const ::testing::TestParamInfo<std::tuple<EngineTestKind, ConfigurationCase>>& info) {
    const auto& [kind, c] = info.param;
    return test::TestNameOf(kind.name) + "_" + test::TestNameOf(c.configuration.ECU) + "_" +
           test::TestNameOf(c.configuration.Vehicule) + "_" +
           test::TestNameOf(c.configuration.RefCalibration);
}

// Every test of the list is paired with every configuration, so a new test is covered without a
// change here.
INSTANTIATE_TEST_SUITE_P(Table, EachTestAndConfiguration,
                         ::testing::Combine(::testing::ValuesIn(Kinds()),
                                            ::testing::ValuesIn(kConfigurations)),
                         KindAndConfigurationName);

}  // namespace
}  // namespace qrv
