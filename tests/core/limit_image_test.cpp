// The constant image of a limit table against the plain rule: the keys of every pair, calibration
// and parameter, inserted one by one into a std::map, give exactly the image's entries, in its
// order, with its values, whatever the order of the lists and the lengths of their texts.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/configurations.h"
#include "core/limit_image.h"
#include "plain_limit_table.h"
#include "sample_limit_parameters.h"

namespace qrv {
namespace {

// One row of the suite: the three input lists and the image built from them. The spans copy
// nothing, so what they view must outlive the test run; the constexpr arrays at namespace scope
// do.
struct ImageCase {
    const char* name;
    std::span<const EngineVehiclePair> pairs;
    std::span<const std::string_view> calibrations;
    std::span<const LimitParameter> parameters;
    std::span<const LimitEntry> image;
};

// The lists are template arguments taken by reference, since LimitImage needs them as constants.
// The same three lists fill the spans, so the plain rule and the image can't be given different
// input.
template <const auto& Pairs, const auto& Calibrations, const auto& Parameters>
ImageCase Case(const char* name) {
    return {name, Pairs, Calibrations, Parameters, LimitImage<Pairs, Calibrations, Parameters>::kEntries};
}

class ImageAgainstPlainRule : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageAgainstPlainRule, HoldsEveryKeyOnceInOrderWithItsValue) {
    const ImageCase& c = GetParam();
    const test::PlainLimitTable plain = test::PlainLimitTableOf(c.pairs, c.calibrations, c.parameters);
    // Two combinations that joined to the same key would leave the map smaller than the product.
    // PairsOutOfOrder, for example, needs 7 * 4 * 2 = 56 distinct keys.
    EXPECT_EQ(plain.size(), c.pairs.size() * c.calibrations.size() * c.parameters.size());
    // Comparing whole sequences checks keys, values and order at once; a missing, repeated or
    // misplaced entry makes them differ.
    EXPECT_EQ(test::EntriesOf(c.image), test::EntriesOf(plain));
}

// ---- The lists of the cases ---------------------------------------------------------------------

using test::kTenLimits;
using test::kTwoLimits;

// Listed against key order, so an image that kept the list order would fail.
constexpr std::array<std::string_view, 2> kTwoDescending = {"02", "01"};
// The separator takes part in the ordering: "0123456789ABCDEF" comes before "01" in the keys,
// because after the shared "01" the digit '2' is less than '_'.
constexpr std::array<std::string_view, 2> kLongCalibration = {"0123456789ABCDEF", "01"};
// An empty list makes the product 0, so the image must be empty too.
constexpr std::array<std::string_view, 0> kNoCalibration = {};

// Each value has to move with its name when the entries are sorted: A keeps 1, B keeps 2.
constexpr std::array<LimitParameter, 2> kDescendingNames = {{{"B", 2}, {"A", 1}}};
// The empty name gives a key that ends in the separator and sorts before the "A" and "AB" keys of
// its configuration.
constexpr std::array<LimitParameter, 3> kNameThatStartsAnother = {{{"AB", 1}, {"A", 2}, {"", 3}}};
// Bytes above 0x7f order after every ASCII byte, as std::string orders them.
constexpr std::array<LimitParameter, 3> kBytesAboveAscii = {
    {{"\xC3\xA9t\xC3\xA9", 1}, {"Z", 2}, {"\x7f", 3}}};
// The names are 9, 16, 17, 32 and 33 characters long, so lengths just at and just above 16 and 32
// are covered.
constexpr std::array<LimitParameter, 5> kNamesOfEveryLength = {{{"ShortName", 1},
                                                                {"NameOfSixteen_CA", 2},
                                                                {"NameOfSeventeen_C", 3},
                                                                {"ThirtyTwoCharactersOfName_____CA", 4},
                                                                {"ThirtyThreeCharactersOfName____CA", 5}}};
// Reversing this list doesn't give key order: "P1_CA" sorts after "P19_CA", because '_' is greater
// than any digit.
constexpr std::array<LimitParameter, 40> kFortyDescendingNames = {{
    {"P40_CA", 0},  {"P39_CA", 1},  {"P38_CA", 2},  {"P37_CA", 3},  {"P36_CA", 4},  {"P35_CA", 5},
    {"P34_CA", 6},  {"P33_CA", 7},  {"P32_CA", 8},  {"P31_CA", 9},  {"P30_CA", 10}, {"P29_CA", 11},
    {"P28_CA", 12}, {"P27_CA", 13}, {"P26_CA", 14}, {"P25_CA", 15}, {"P24_CA", 16}, {"P23_CA", 17},
    {"P22_CA", 18}, {"P21_CA", 19}, {"P20_CA", 20}, {"P19_CA", 21}, {"P18_CA", 22}, {"P17_CA", 23},
    {"P16_CA", 24}, {"P15_CA", 25}, {"P14_CA", 26}, {"P13_CA", 27}, {"P12_CA", 28}, {"P11_CA", 29},
    {"P10_CA", 30}, {"P9_CA", 31},  {"P8_CA", 32},  {"P7_CA", 33},  {"P6_CA", 34},  {"P5_CA", 35},
    {"P4_CA", 36},  {"P3_CA", 37},  {"P2_CA", 38},  {"P1_CA", 39},
}};
constexpr std::array<LimitParameter, 0> kNoParameter = {};

// Pairs out of key order, vehicles that start others, an engine type that starts another.
constexpr std::array<EngineVehiclePair, 7> kPairsOutOfOrder = {{{"KR5M", "P12"},
                                                                {"KR5M", "P1"},
                                                                {"KR5M", "P120"},
                                                                {"KR3L", "P1"},
                                                                {"KR5", "MP1"},
                                                                {"KR5MX", "P1"},
                                                                {"A", "Z"}}};

// In the out-of-order pairs, the KR5M keys of P120 come first, then P12, then P1, again because
// '0' and '2' are less than '_'. The text given to each Case becomes part of the test's name, so
// it must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageAgainstPlainRule,
    ::testing::Values(
        Case<kSupportedPairs, kCalibrationsOneToFour, kTwoLimits>("FourCalibrationsTwoLimits"),
        Case<kSupportedPairs, kCalibrationsOneToThree, kTenLimits>("ThreeCalibrationsTenLimits"),
        Case<kSupportedPairs, kTwoDescending, kDescendingNames>("ListsInDescendingOrder"),
        Case<kPairsOutOfOrder, kCalibrationsOneToFour, kTwoLimits>("PairsOutOfOrder"),
        Case<kPairsOutOfOrder, kTwoDescending, kNameThatStartsAnother>("NameThatStartsAnother"),
        Case<kSupportedPairs, kCalibrationsOneToThree, kBytesAboveAscii>("BytesAboveAscii"),
        Case<kSupportedPairs, kTwoDescending, kNamesOfEveryLength>("NamesOfEveryLength"),
        Case<kPairsOutOfOrder, kTwoDescending, kFortyDescendingNames>("FortyNamesInDescendingOrder"),
        Case<kSupportedPairs, kLongCalibration, kTwoLimits>("LongCalibration"),
        Case<kSupportedPairs, kNoCalibration, kTwoLimits>("NoCalibration"),
        Case<kSupportedPairs, kCalibrationsOneToFour, kNoParameter>("NoParameter")),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qrv
