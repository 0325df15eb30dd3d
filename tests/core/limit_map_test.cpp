// The limit table's container against std::map, and the filling of the table against the plain
// rule (every pair, calibration and parameter set by assignment, in the order of the lists).
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/configurations.h"

namespace qrv {
namespace {

using Reference = std::map<std::string, std::int32_t>;
using Entries = std::vector<std::pair<std::string, std::int32_t>>;

Entries EntriesOf(const LimitMap& table) {
    Entries entries;
    for (const auto& [key, value] : table) {
        entries.emplace_back(std::string(key), value);
    }
    return entries;
}

Entries EntriesOf(const Reference& table) {
    return Entries(table.begin(), table.end());
}

// Keys that share starts, end in or hold the separator, or hold bytes above 0x7f (which order
// after every ASCII byte, as std::string orders them).
const std::vector<std::string> kTrickyKeys = {"KR5M_P3_01_A",
                                              "KR5M_P35_01_A",
                                              "KR5M_P3_01_AB",
                                              "KR5M_P3_01_",
                                              "KR5M_P3_01",
                                              "KR5M_P3",
                                              "KR5M__01_A",
                                              "_",
                                              "__",
                                              "a_\x80",
                                              "a_\x7f",
                                              "a_\xff_b",
                                              "",
                                              "KR5M_P3_01_B",
                                              "K",
                                              "KR5M_P3_0",
                                              "KR5M_P3_01_A_"};

class LimitMapAgainstStdMap : public ::testing::Test {
  protected:
    void SetUp() override {
        // Inserted in a scrambled order, some twice, so that insertion in the middle is covered.
        std::int32_t value = 1;
        for (std::size_t step = 0; step < 2 * kTrickyKeys.size(); ++step) {
            const std::string& key = kTrickyKeys[(step * 7) % kTrickyKeys.size()];
            table[key] = value;
            reference[key] = value;
            ++value;
        }
    }
    LimitMap table;
    Reference reference;
};

TEST_F(LimitMapAgainstStdMap, HoldsTheSameEntriesInTheSameOrder) {
    EXPECT_EQ(EntriesOf(table), EntriesOf(reference));
}

TEST_F(LimitMapAgainstStdMap, FindsEveryKeyWholeAndJoinedAtEverySeparator) {
    for (const std::string& key : kTrickyKeys) {
        const auto found = table.find(key);
        ASSERT_NE(found, table.end()) << key;
        EXPECT_EQ(found->second, reference.at(key));
        for (std::size_t at = key.find('_'); at != std::string::npos; at = key.find('_', at + 1)) {
            const JoinedKey joined{std::string_view(key).substr(0, at), std::string_view(key).substr(at + 1)};
            EXPECT_EQ(table.find(joined), found) << key << " split at " << at;
        }
    }
}

TEST_F(LimitMapAgainstStdMap, FindsNoAbsentKeyAndAddsNothing) {
    const std::vector<JoinedKey> absent = {{"KR5M", "P4"},     {"KR5M_P3_01", "C"}, {"KR5M_P3_01_B", ""},
                                           {"KR5M_P", "_01"},  {"a", "\x80\x80"},   {"", "__"},
                                           {"KR5N", "P3_01_A"}};
    for (const JoinedKey& key : absent) {
        const std::string joined = std::string(key.head) + "_" + std::string(key.tail);
        ASSERT_EQ(reference.count(joined), 0u) << joined;
        EXPECT_EQ(table.find(key), table.end()) << joined;
        EXPECT_EQ(table.find(joined), table.end()) << joined;
    }
    EXPECT_EQ(table.count("KR5M_P3_01_C"), 0u);
    EXPECT_THROW(table.at("KR5M_P3_01_C"), std::out_of_range);
    EXPECT_EQ(table.size(), reference.size());
}

TEST_F(LimitMapAgainstStdMap, IndexingAPresentKeyOverwritesInPlace) {
    table["KR5M_P3_01_A"] = -7;
    reference["KR5M_P3_01_A"] = -7;
    EXPECT_EQ(EntriesOf(table), EntriesOf(reference));
    table.clear();
    EXPECT_TRUE(table.empty());
    table["x"] = 3;
    EXPECT_EQ(table.at("x"), 3);
}

// ---- FillLimitTable --------------------------------------------------------------------------

struct FillCase {
    const char* label;
    std::vector<std::string_view> calibrations;
    std::vector<LimitParameter> parameters;
    int fills;  // times the same table is filled
};

class FillAgainstPlainRule : public ::testing::TestWithParam<FillCase> {};

// What filling means: every entry set by assignment, in the order of the lists.
Reference PlainFill(const FillCase& c) {
    Reference table;
    for (const EngineVehiclePair& pair : kSupportedPairs) {
        for (const std::string_view calibration : c.calibrations) {
            for (const LimitParameter& parameter : c.parameters) {
                table[std::string(pair.ecu) + "_" + std::string(pair.vehicle) + "_" +
                      std::string(calibration) + "_" + std::string(parameter.name)] = parameter.value;
            }
        }
    }
    return table;
}

TEST_P(FillAgainstPlainRule, GivesTheSameEntries) {
    const FillCase& c = GetParam();
    LimitMap table;
    for (int fill = 0; fill < c.fills; ++fill) {
        FillLimitTable(table, ConstSpan<std::string_view>(c.calibrations.data(), c.calibrations.size()),
                       ConstSpan<LimitParameter>(c.parameters.data(), c.parameters.size()));
    }
    EXPECT_EQ(EntriesOf(table), EntriesOf(PlainFill(c)));
}

// Names of 32 characters, the longest that a name slot holds, and of one more.
constexpr char kLongName[] = "ThirtyTwoCharactersOfName_____CA";
constexpr char kLongerName[] = "ThirtyThreeCharactersOfName____CA";
static_assert(sizeof kLongName - 1 == 32 && sizeof kLongerName - 1 == 33);

TEST(FillLimitTable, LeavesATableThatTakesFurtherKeys) {
    const FillCase filled{"", {"01", "02"}, {{"TiUp1Max_CA", 300}, {"TiDown5aMin_CA", 110}}, 1};
    LimitMap table;
    FillLimitTable(table, ConstSpan<std::string_view>(filled.calibrations.data(), filled.calibrations.size()),
                   ConstSpan<LimitParameter>(filled.parameters.data(), filled.parameters.size()));
    Reference reference = PlainFill(filled);
    for (const char* key : {"A", "zzz", "KR5M_P12_01_TiUp1Max_CB", "KR5M_P12_01_TiUp1Max_CA", "KR5M_P12_0"}) {
        table[key] = 7;
        reference[key] = 7;
    }
    EXPECT_EQ(EntriesOf(table), EntriesOf(reference));
}

// More parameters than the filling orders at once, named in descending order.
std::vector<LimitParameter> FortyParameters() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (int i = 40; i > 0; --i) {
            made.push_back("P" + std::to_string(i) + "_CA");
        }
        return made;
    }();
    std::vector<LimitParameter> parameters;
    for (const std::string& name : names) {
        parameters.push_back({name, static_cast<std::int32_t>(parameters.size())});
    }
    return parameters;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillAgainstPlainRule,
    ::testing::Values(
        FillCase{"FourCalibrationsTwoLimits",
                 {"01", "02", "03", "04"},
                 {{"DeviTotLimCx_Min_CA", -7}, {"DeviTotLimCx_Max_CA", 100}},
                 1},
        FillCase{"ThreeCalibrationsTenLimits",
                 {"01", "02", "03"},
                 {{"TiUp1Max_CA", 300},
                  {"TiUp2Max_CA", 260},
                  {"TiUp3Max_CA", 240},
                  {"TiUp4Max_CA", 230},
                  {"TiDown5aMin_CA", 110},
                  {"TiDown5bMin_CA", 350},
                  {"TiDown5cMin_CA", 430},
                  {"TiDown5aMax_CA", 600},
                  {"TiDown5bMax_CA", 1860},
                  {"TiDown5cMax_CA", 3600}},
                 1},
        FillCase{"FilledTwice", {"02", "01"}, {{"B", 2}, {"A", 1}}, 2},
        FillCase{"SameNameTwiceLastValueWins", {"01"}, {{"A", 1}, {"B", 2}, {"A", 3}}, 1},
        FillCase{"NameThatStartsAnother", {"01", "02"}, {{"AB", 1}, {"A", 2}, {"", 3}}, 1},
        FillCase{"CalibrationThatStartsAnotherKey", {"0_1", "0", "1"}, {{"A", 1}, {"1_A", 2}}, 1},
        FillCase{"SameCalibrationTwice", {"01", "01"}, {{"A", 1}}, 1},
        FillCase{"NoCalibration", {}, {{"A", 1}}, 1}, FillCase{"NoParameter", {"01"}, {}, 1},
        FillCase{"MoreNamesThanOrderedAtOnce", {"01"}, FortyParameters(), 1},
        FillCase{"NamesOfEveryLength",
                 {"01", "02"},
                 {{"ShortName", 1},
                  {"NameOfSixteen_CA", 2},
                  {"NameOfSeventeen_C", 3},
                  {std::string_view(kLongName), 4}},
                 1},
        FillCase{"NameLongerThanAnySlot", {"01"}, {{std::string_view(kLongerName), 1}, {"A", 2}}, 1},
        FillCase{"LongCalibration", {"0123456789ABCDEF", "01"}, {{"A", 1}}, 1}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qrv
