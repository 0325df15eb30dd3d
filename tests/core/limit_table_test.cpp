// Limit keys, GetLimit and the supported configurations.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/c_qrv.h"
#include "core/configurations.h"
#include "core/limit_image.h"
#include "sample_limit_parameters.h"

namespace qrv {
namespace {

using test::kTenLimits;
using test::kTwoLimits;

// A test with the limit table of the compression test (four calibrations, two parameters) or of
// the high-pressure test (three calibrations, ten parameters) and no behaviour of its own.
class TableOnlyTest final : public C_QRV {
  public:
    explicit TableOnlyTest(bool highPressure = false) : highPressure_(highPressure) {}
    // Chooses one of two prepared images. The assignment replaces whatever the table held, so a
    // repeated call starts again from the image alone.
    void InitLimitTable() override {
        if (highPressure_) {
            LimitTable.assign(LimitImage<kSupportedPairs, kCalibrationsOneToThree, kTenLimits>::kEntries);
        } else {
            LimitTable.assign(LimitImage<kSupportedPairs, kCalibrationsOneToFour, kTwoLimits>::kEntries);
        }
    }
    std::int32_t DecodeFrame(const std::uint8_t*, std::int32_t) override { return kSuccess; }
    std::int32_t ProcessCalcul() override { return kSuccess; }
    std::int32_t CheckLimits(const char*, const char*, const char*) override { return kSuccess; }
    std::int32_t GetCode(std::uint8_t*) override { return kSuccess; }

  private:
    bool highPressure_;
};

// Empty parts keep their separators: no vehicle leaves two underscores in a row, and three empty
// parts leave "__". A missing code therefore still shows in the prefix instead of making it look
// like a shorter one.
TEST(MakeConfigPrefix, JoinsEngineVehicleAndCalibrationWithUnderscores) {
    EXPECT_EQ(C_QRV::MakeConfigPrefix("KR5M", "P12", "01"), "KR5M_P12_01");
    EXPECT_EQ(C_QRV::MakeConfigPrefix("KR5M", "", "01"), "KR5M__01");
    EXPECT_EQ(C_QRV::MakeConfigPrefix("", "", ""), "__");
}

class GetLimitTest : public ::testing::Test {
  protected:
    // GoogleTest makes a new fixture for each test, so every test starts with a freshly filled
    // four-calibration table.
    void SetUp() override { test.InitLimitTable(); }
    TableOnlyTest test;
};

TEST_F(GetLimitTest, FindsTheLimitOfASupportedConfiguration) {
    std::int32_t value = 0;
    EXPECT_EQ(test.GetLimit("DeviTotLimCx_Min_CA", "KR5M_P12_01", value), kSuccess);
    EXPECT_EQ(value, -7);
    // The second lookup uses another pair and calibration 04, and overwrites the value left by the
    // first, so a stale -7 cannot pass for 100.
    EXPECT_EQ(test.GetLimit("DeviTotLimCx_Max_CA", "KR5XT_H5_04", value), kSuccess);
    EXPECT_EQ(value, 100);
}

struct AbsentLimit {
    const char* name;
    const char* prefix;
};

// The parameter comes through WithParamInterface because GetLimitTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class GetLimitAbsent : public GetLimitTest, public ::testing::WithParamInterface<AbsentLimit> {};

TEST_P(GetLimitAbsent, FailsAndLeavesValueAndTableUnchanged) {
    const std::size_t sizeBefore = test.GetLimitTable().size();
    // A marker that the failed lookup must leave alone; a value reset to 0 would show as a change.
    std::int32_t value = 12345;
    EXPECT_EQ(test.GetLimit(GetParam().name, GetParam().prefix, value), kFailure);
    EXPECT_EQ(value, 12345);
    // Indexing a LimitMap with an absent key inserts it with 0, so a lookup written that way would
    // make the table grow here.
    EXPECT_EQ(test.GetLimitTable().size(), sizeBefore);
}

// Each case spoils one part of a lookup: an empty prefix or name, calibration 05, a lower-case
// engine, vehicle or parameter name, a trailing space, and a prefix without its calibration.
// Matching is thus exact, with no trimming or case folding.
INSTANTIATE_TEST_SUITE_P(Cases, GetLimitAbsent,
                         ::testing::Values(AbsentLimit{"DeviTotLimCx_Min_CA", ""},
                                           AbsentLimit{"", "KR5M_P12_01"},
                                           AbsentLimit{"DeviTotLimCx_Min_CA", "KR5M_P12_05"},
                                           AbsentLimit{"DeviTotLimCx_Min_CA", "kr5m_P12_01"},
                                           AbsentLimit{"DeviTotLimCx_Min_CA", "KR5M_p12_01"},
                                           AbsentLimit{"devitotlimcx_min_ca", "KR5M_P12_01"},
                                           AbsentLimit{"DeviTotLimCx_Min_CA", "KR5M_P12_01 "},
                                           AbsentLimit{"DeviTotLimCx_Min_CA", "KR5M_P12"}));

// Codes as the callers write them: upper-case letters and digits.
bool IsCode(std::string_view text) {
    // The empty check is needed because all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

TEST(SupportedPairs, AreDistinctPairsOfUpperCaseCodes) {
    std::set<std::string> pairs;
    for (const EngineVehiclePair& pair : kSupportedPairs) {
        EXPECT_TRUE(IsCode(pair.ecu) && IsCode(pair.vehicle)) << pair.ecu << " " << pair.vehicle;
        // The slash keeps different pairs apart: "AB" with "C" and "A" with "BC" would otherwise
        // join to the same text. IsCode admits no slash.
        pairs.insert(std::string(pair.ecu) + "/" + std::string(pair.vehicle));
    }
    EXPECT_EQ(pairs.size(), kSupportedPairs.size()) << "a pair is listed twice";
}

TEST(InitLimitTable, PutsOneEntryPerConfigurationAndParameter) {
    TableOnlyTest compression;
    compression.InitLimitTable();
    EXPECT_EQ(compression.GetLimitTable().size(),
              kSupportedPairs.size() * kCalibrationsOneToFour.size() * kTwoLimits.size());
    TableOnlyTest highPressure(true);
    highPressure.InitLimitTable();
    EXPECT_EQ(highPressure.GetLimitTable().size(),
              kSupportedPairs.size() * kCalibrationsOneToThree.size() * kTenLimits.size());
    // These two spot checks also fix the form of a key: prefix, underscore, parameter name.
    EXPECT_EQ(highPressure.GetLimitTable().at("KR5XT_H5_03_TiDown5cMax_CA"), 3600);
    EXPECT_EQ(highPressure.GetLimitTable().at("KR5M_P12_01_TiUp1Max_CA"), 300);
}

TEST(InitLimitTable, FillingTwiceOverwritesInsteadOfAdding) {
    TableOnlyTest test;
    test.InitLimitTable();
    const std::size_t once = test.GetLimitTable().size();
    test.InitLimitTable();
    EXPECT_EQ(test.GetLimitTable().size(), once);
}

// The two flags differ only for calibration 04, which the compression table holds and the
// high-pressure table does not.
struct Configuration {
    const char* ecu;
    const char* vehicle;
    const char* calibration;
    bool withFourCalibrations;   // supported by the compression and run-up tests
    bool withThreeCalibrations;  // supported by the high-pressure test
};

class ConfigurationLookup : public ::testing::TestWithParam<Configuration> {};

// Every parameter of a configuration is present, or none is.
bool FindsAll(const C_QRV& test, const Configuration& c, std::span<const LimitParameter> parameters) {
    // The parameters must be the list the table was filled from, since the values found are
    // compared with it too.
    const std::string prefix = C_QRV::MakeConfigPrefix(c.ecu, c.vehicle, c.calibration);
    std::size_t found = 0;
    for (const LimitParameter& parameter : parameters) {
        std::int32_t value = 0;
        if (test.GetLimit(parameter.name, prefix, value) == kSuccess) {
            EXPECT_EQ(value, parameter.value);
            ++found;
        }
    }
    // The result is false both for none found and for some found, so a partly filled
    // configuration, such as 7 of 10 limits, has to be reported here.
    EXPECT_TRUE(found == 0 || found == parameters.size()) << prefix;
    return found == parameters.size();
}

TEST_P(ConfigurationLookup, FindsEveryLimitOfASupportedConfigurationAndNoneOtherwise) {
    const Configuration& c = GetParam();
    TableOnlyTest fourCalibrations;
    fourCalibrations.InitLimitTable();
    TableOnlyTest threeCalibrations(true);
    threeCalibrations.InitLimitTable();
    EXPECT_EQ(FindsAll(fourCalibrations, c, kTwoLimits), c.withFourCalibrations);
    EXPECT_EQ(FindsAll(threeCalibrations, c, kTenLimits), c.withThreeCalibrations);
}

// KR3L with Q6 and KR5N with P12 are unsupported although P12 is valid with other engines: the
// pair counts, not each code alone. The last rows vary the calibration's spelling, letter case, a
// trailing space and an empty vehicle.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigurationLookup,
    ::testing::Values(
        Configuration{"KR5M", "P12", "01", true, true}, Configuration{"KR5M", "P12", "04", true, false},
        Configuration{"KR3L", "P12", "03", true, true}, Configuration{"KR3L", "Q6", "01", false, false},
        Configuration{"KR5N", "N37", "02", true, true}, Configuration{"KR5N", "P12", "01", false, false},
        Configuration{"KR5XT", "H5", "02", true, true}, Configuration{"KR5XT", "H5", "04", true, false},
        Configuration{"KR5M", "P12", "1", false, false}, Configuration{"KR5M", "P12", "00", false, false},
        Configuration{"KR5M", "P12", "05", false, false}, Configuration{"kr5m", "P12", "01", false, false},
        Configuration{"KR5M", "P12 ", "01", false, false}, Configuration{"KR5M", "", "01", false, false}));

// Walks the supported pairs themselves, so a pair added to the list is covered without a new row
// in the table above.
TEST(ConfigurationLookup, EveryListedPairIsSupportedWithEveryCalibrationOfItsTest) {
    TableOnlyTest fourCalibrations;
    fourCalibrations.InitLimitTable();
    TableOnlyTest threeCalibrations(true);
    threeCalibrations.InitLimitTable();
    for (const EngineVehiclePair& pair : kSupportedPairs) {
        for (const std::string_view calibration : kCalibrationsOneToFour) {
            const bool four = true;
            // The outer list is the four-calibration one, so only this flag needs a search: it is
            // true for 01 to 03 and false for 04.
            const bool three = std::find(kCalibrationsOneToThree.begin(), kCalibrationsOneToThree.end(),
                                         calibration) != kCalibrationsOneToThree.end();
            // Configuration keeps plain pointers and a string_view need not end in a terminator,
            // so these copies supply one. They must outlive c, which points into them.
            const std::string ecu(pair.ecu), vehicle(pair.vehicle), reference(calibration);
            const Configuration c{ecu.c_str(), vehicle.c_str(), reference.c_str(), four, three};
            EXPECT_EQ(FindsAll(fourCalibrations, c, kTwoLimits), four);
            EXPECT_EQ(FindsAll(threeCalibrations, c, kTenLimits), three);
        }
    }
}

}  // namespace
}  // namespace qrv
