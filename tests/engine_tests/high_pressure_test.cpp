// The high-pressure test: frame layout, the verdict of each value, the state byte and the ordered
// rules from verdicts to code.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "case_names.h"
#include "engine_test_support.h"
#include "engine_tests/high_pressure.h"

namespace qrv {
namespace {

using test::Frame;

// The seven values and the state byte of a frame; by default every value on one of its limits and
// the state byte 0.
struct Values {
    // TiUp1 to TiUp4, each exactly on its upper limit; a value on a limit counts as within.
    double up[4] = {300, 260, 240, 230};
    // Here 110 and 430 are lower limits and 1860 is an upper one; the opposite limits have their
    // own rows in the table.
    double down5a = 110, down5b = 1860, down5c = 430;
    std::uint8_t state = 0;

    // The setters assign, then return the object through the comma operator, so that calls chain.
    // n runs from 1 to 4, as in the names, and is not checked. On a temporary the reference is
    // valid only within the full expression, so the result has to be copied, as the table's rows
    // do.
    Values& Up(int n, double value) { return up[n - 1] = value, *this; }
    Values& Down5a(double value) { return down5a = value, *this; }
    Values& Down5b(double value) { return down5b = value, *this; }
    Values& Down5c(double value) { return down5c = value, *this; }
    Values& State(std::uint8_t value) { return state = value, *this; }
};

Values OnLimits() {
    return Values{};
}
Values AllZero() {
    // Filled by position: the four Up values, TiDown5a, TiDown5b, TiDown5c, then the state byte.
    return Values{{0, 0, 0, 0}, 0, 0, 0, 0};
}

// Each value is carried as a count of tens.
Frame HighPressureFrame(const Values& v) {
    // Bytes that no field covers stay 0; UnreadBytesChangeNothing later replaces them with random
    // values.
    Frame frame(C_QRVHighPressureTest::kFrameSize, 0);
    // Each offset is that of the field's high byte. The gap between 26 and 29 holds the low byte
    // of TiDown5b and the state byte.
    const std::pair<std::size_t, double> fields[7] = {{1, v.up[0]},  {7, v.up[1]},   {13, v.up[2]},
                                                      {19, v.up[3]}, {24, v.down5a}, {26, v.down5b},
                                                      {29, v.down5c}};
    for (const auto& [at, value] : fields) {
        // 300 becomes the count 30, written as 0x00 0x1E. The largest value that fits is 655350,
        // the count 65535; anything larger would lose its upper bits, and a value between tens is
        // cut down to the lower ten.
        test::PutBigEndian16(frame, at, static_cast<std::uint32_t>(value / 10));
    }
    frame[28] = v.state;
    return frame;
}

// In the order of the members: TiUp1..TiUp4, TiDown5a, TiDown5b, State, TiDown5c.
using Verdicts = std::array<std::uint8_t, 8>;

// The order must stay that of the expected lists in the table, with the state before TiDown5c; a
// swap would compare the wrong verdicts.
Verdicts VerdictsOf(const C_QRVHighPressureTest& t) {
    return {t.TiUp1Verdict,    t.TiUp2Verdict,    t.TiUp3Verdict, t.TiUp4Verdict,
            t.TiDown5aVerdict, t.TiDown5bVerdict, t.StateVerdict, t.TiDown5cVerdict};
}

struct HighPressureCase {
    const char* name;
    Values values;
    // In the rows below, 0 is within, 1 above, 2 below and 3 a Down value at the floor. 255 stands
    // for a state byte other than 4, or for TiUp4 at exactly 5000.
    Verdicts verdicts;
    ResultCode code;
};

void PrintTo(const HighPressureCase& c, std::ostream* os) {
    *os << c.name;
}

class HighPressureCases : public ::testing::TestWithParam<HighPressureCase> {};

// Both the code and the verdicts are compared, because many different verdicts share a code and a
// wrong one could go unnoticed. The verdicts are read after the run, which sets them.
TEST_P(HighPressureCases, GiveTheirVerdictsAndCode) {
    const HighPressureCase& c = GetParam();
    test::RecordingEngineLog log;
    C_QRVHighPressureTest test(log);
    EXPECT_EQ(test::Run(test, HighPressureFrame(c.values)), c.code);
    EXPECT_EQ(VerdictsOf(test), c.verdicts);
    EXPECT_TRUE(log.entries.empty());
}

// The ranges are the gaps between the fields of HighPressureFrame, 16 bytes in all, so each case
// is run 64 more times with changed bytes. A byte that the decoding starts to read must leave this
// list.
TEST_P(HighPressureCases, UnreadBytesChangeNothing) {
    test::ExpectUnreadBytesChangeNothing<C_QRVHighPressureTest>(
        HighPressureFrame(GetParam().values), test::Bytes({{0, 0}, {3, 6}, {9, 12}, {15, 18}, {21, 23}}));
}

constexpr std::uint8_t S = 255;  // StateVerdict of a state byte other than 4; TiUp4Verdict at 5000

// The test's codes, short enough for each case of the tables to stand on one line.
constexpr ResultCode kWithin = QRV_HIGH_PRESSURE_WITHIN_LIMITS;
constexpr ResultCode kUpAbove = QRV_HIGH_PRESSURE_UP_ABOVE;
constexpr ResultCode kUp4SpecialDownBelow = QRV_HIGH_PRESSURE_UP4_SPECIAL_DOWN_BELOW;
constexpr ResultCode kDownBelow = QRV_HIGH_PRESSURE_DOWN_BELOW;
constexpr ResultCode kStateUpWithin = QRV_HIGH_PRESSURE_STATE_UP_WITHIN;
constexpr ResultCode kStateUpAbove = QRV_HIGH_PRESSURE_STATE_UP_ABOVE;
constexpr ResultCode kDownAbove = QRV_HIGH_PRESSURE_DOWN_ABOVE;

// Rows sit on both sides of each border. TiUp4 gives 1 at 4990 and at 5010 but 255 at 5000, so the
// special value is a single point and not a threshold. TiDown5a gives 2 at 20 but 3 at 10. In the
// last row each pair of bytes reads 0x0101, which is 257 tens or 2570: above the limits of every
// value except TiDown5c, whose range of 430 to 3600 contains it.
const HighPressureCase kHighPressureCases[] = {
    {"every value on a limit", OnLimits(), {0, 0, 0, 0, 0, 0, S, 0}, kWithin},
    {"on limits, state 4", OnLimits().State(4), {0, 0, 0, 0, 0, 0, 0, 0}, kStateUpWithin},
    {"on limits, state 3", OnLimits().State(3), {0, 0, 0, 0, 0, 0, S, 0}, kWithin},
    {"on limits, state 255", OnLimits().State(255), {0, 0, 0, 0, 0, 0, S, 0}, kWithin},
    {"all zero", AllZero(), {0, 0, 0, 0, 3, 3, S, 3}, kDownBelow},
    {"all zero, state 4", AllZero().State(4), {0, 0, 0, 0, 3, 3, 0, 3}, kStateUpWithin},
    {"TiUp1 above", OnLimits().Up(1, 310), {1, 0, 0, 0, 0, 0, S, 0}, kUpAbove},
    {"TiUp1 above, state 4", OnLimits().Up(1, 310).State(4), {1, 0, 0, 0, 0, 0, 0, 0}, kStateUpAbove},
    {"TiUp2 above", OnLimits().Up(2, 270), {0, 1, 0, 0, 0, 0, S, 0}, kUpAbove},
    {"TiUp3 above", OnLimits().Up(3, 250), {0, 0, 1, 0, 0, 0, S, 0}, kUpAbove},
    {"TiUp4 above", OnLimits().Up(4, 240), {0, 0, 0, 1, 0, 0, S, 0}, kUpAbove},
    {"TiUp4 4990", OnLimits().Up(4, 4990), {0, 0, 0, 1, 0, 0, S, 0}, kUpAbove},
    {"TiUp4 5000", OnLimits().Up(4, 5000), {0, 0, 0, S, 0, 0, S, 0}, kUpAbove},
    {"TiUp4 5000, state 4", OnLimits().Up(4, 5000).State(4), {0, 0, 0, S, 0, 0, 0, 0}, kStateUpAbove},
    {"TiUp4 5010", OnLimits().Up(4, 5010), {0, 0, 0, 1, 0, 0, S, 0}, kUpAbove},
    {"TiUp4 largest", OnLimits().Up(4, 655350), {0, 0, 0, 1, 0, 0, S, 0}, kUpAbove},
    {"TiUp4 5010, state 4", OnLimits().Up(4, 5010).State(4), {0, 0, 0, 1, 0, 0, 0, 0}, kStateUpAbove},
    {"TiUp4 5010, TiDown5a below", OnLimits().Up(4, 5010).Down5a(100), {0, 0, 0, 1, 2, 0, S, 0}, kDownBelow},
    {"TiDown5a on its upper limit", OnLimits().Down5a(600), {0, 0, 0, 0, 0, 0, S, 0}, kWithin},
    {"TiDown5a above", OnLimits().Down5a(610), {0, 0, 0, 0, 1, 0, S, 0}, kDownAbove},
    {"TiDown5a below", OnLimits().Down5a(100), {0, 0, 0, 0, 2, 0, S, 0}, kDownBelow},
    {"TiDown5a 20", OnLimits().Down5a(20), {0, 0, 0, 0, 2, 0, S, 0}, kDownBelow},
    {"TiDown5a 10", OnLimits().Down5a(10), {0, 0, 0, 0, 3, 0, S, 0}, kDownBelow},
    {"TiDown5b on its lower limit", OnLimits().Down5b(350), {0, 0, 0, 0, 0, 0, S, 0}, kWithin},
    {"TiDown5b below", OnLimits().Down5b(340), {0, 0, 0, 0, 0, 2, S, 0}, kDownBelow},
    {"TiDown5b above", OnLimits().Down5b(1870), {0, 0, 0, 0, 0, 1, S, 0}, kDownAbove},
    {"TiDown5c on its upper limit", OnLimits().Down5c(3600), {0, 0, 0, 0, 0, 0, S, 0}, kWithin},
    {"TiDown5c below", OnLimits().Down5c(420), {0, 0, 0, 0, 0, 0, S, 2}, kDownBelow},
    {"TiDown5c above", OnLimits().Down5c(3610), {0, 0, 0, 0, 0, 0, S, 1}, kDownAbove},
    {"TiUp2 and TiDown5c above", OnLimits().Up(2, 270).Down5c(3610), {0, 1, 0, 0, 0, 0, S, 1}, kDownAbove},
    {"TiUp2 above, TiDown5c 0", OnLimits().Up(2, 270).Down5c(0), {0, 1, 0, 0, 0, 0, S, 3}, kDownBelow},
    {"TiUp4 5000, TiDown5a below",
     OnLimits().Up(4, 5000).Down5a(100),
     {0, 0, 0, S, 2, 0, S, 0},
     kUp4SpecialDownBelow},
    {"TiUp4 5000, TiDown5a below, TiDown5c 0",
     OnLimits().Up(4, 5000).Down5a(100).Down5c(0),
     {0, 0, 0, S, 2, 0, S, 3},
     kUp4SpecialDownBelow},
    {"TiUp4 5000, TiDown5a below, TiDown5b 0",
     OnLimits().Up(4, 5000).Down5a(100).Down5b(0),
     {0, 0, 0, S, 2, 3, S, 0},
     kDownBelow},
    {"TiUp4 5000, TiDown5b below, TiDown5c 0",
     OnLimits().Up(4, 5000).Down5b(100).Down5c(0),
     {0, 0, 0, S, 0, 2, S, 3},
     kDownBelow},
    {"TiUp4 5000, TiDown5a below, TiDown5b above, TiDown5c 0",
     OnLimits().Up(4, 5000).Down5a(100).Down5b(1870).Down5c(0),
     {0, 0, 0, S, 2, 1, S, 3},
     kDownBelow},
    {"state 4, TiDown5b 0", OnLimits().Down5b(0).State(4), {0, 0, 0, 0, 0, 3, 0, 0}, kStateUpWithin},
    {"state 4, every Down value out",
     OnLimits().Down5a(0).Down5b(1870).Down5c(100).State(4),
     {0, 0, 0, 0, 3, 1, 0, 2},
     kStateUpWithin},
    {"every byte 1",
     Values{{2570, 2570, 2570, 2570}, 2570, 2570, 2570, 1},
     {1, 1, 1, 1, 1, 1, S, 0},
     kDownAbove},
};

INSTANTIATE_TEST_SUITE_P(Table, HighPressureCases, ::testing::ValuesIn(kHighPressureCases),
                         test::CaseNames());

TEST(HighPressureDecodeFrame, ReadsSevenBigEndianCountsOfTenAndTheStateByte) {
    Frame frame(C_QRVHighPressureTest::kFrameSize);
    // Every byte differs from the others, so a wrong offset or swapped bytes would change a
    // decoded number. Bytes 1 and 2 hold 0xB1 and 0xB2, giving 45490 tens, or 454900.
    for (std::size_t at = 0; at < frame.size(); ++at) {
        frame[at] = static_cast<std::uint8_t>(0xB0 + at);
    }
    // Only the decoding is called, so neither a limit table nor a configuration is needed.
    C_QRVHighPressureTest test;
    ASSERT_EQ(test.DecodeFrame(frame.data(), C_QRVHighPressureTest::kFrameSize), kSuccess);
    const std::array<double, 7> decoded = {test.TiUp1,    test.TiUp2,    test.TiUp3,   test.TiUp4,
                                           test.TiDown5a, test.TiDown5b, test.TiDown5c};
    // The jump from 0xCACB to 0xCDCE leaves out 0xCC, the state byte at offset 28.
    const std::array<double, 7> expected = {0xB1B2 * 10.0, 0xB7B8 * 10.0, 0xBDBE * 10.0, 0xC3C4 * 10.0,
                                            0xC8C9 * 10.0, 0xCACB * 10.0, 0xCDCE * 10.0};
    // Exact comparison of doubles is sound here, since whole numbers of this size are represented
    // exactly.
    EXPECT_EQ(decoded, expected);
    EXPECT_EQ(test.StateByte, 0xCC);
}

// The rules from verdicts to code, reached with the verdicts set directly. Up and Down verdicts
// in the order TiUp1..TiUp4 and TiDown5a, TiDown5b, TiDown5c.
struct CodeRule {
    // The number before the colon is that of the rule the row exercises; several rows may share a
    // rule, so the rest of the text tells them apart.
    const char* name;
    // This is the verdict and not the state byte: 0 stands for state 4, 255 for any other state.
    std::uint8_t state;
    std::array<std::uint8_t, 4> up;
    std::array<std::uint8_t, 3> down;
    ResultCode code;
};

void PrintTo(const CodeRule& c, std::ostream* os) {
    *os << c.name;
}

class HighPressureCodeRules : public ::testing::TestWithParam<CodeRule> {};

// Sets all eight verdicts and calls GetCode alone, which reaches combinations without a frame to
// produce them. None may be left out, or the code would depend on the object's initial verdicts.
TEST_P(HighPressureCodeRules, GiveTheirCode) {
    const CodeRule& r = GetParam();
    C_QRVHighPressureTest test;
    test.StateVerdict = r.state;
    test.TiUp1Verdict = r.up[0];
    test.TiUp2Verdict = r.up[1];
    test.TiUp3Verdict = r.up[2];
    test.TiUp4Verdict = r.up[3];
    test.TiDown5aVerdict = r.down[0];
    test.TiDown5bVerdict = r.down[1];
    test.TiDown5cVerdict = r.down[2];
    std::uint8_t code = 0;
    // The return value only tells whether a code was written; the code itself comes through the
    // pointer.
    EXPECT_EQ(test.GetCode(&code), kSuccess);
    EXPECT_EQ(code, r.code);
}

// With state 4 only the Up verdicts count. Otherwise a Down value below or at the floor outweighs
// one that is above, and either outweighs the Up verdicts, unless TiUp4 is 255. In that case a low
// Down value usually gives the special code, except for the patterns of rule 7. For example, Down
// verdicts 2, 1, 3 give kDownBelow, while 2, 0, 3 and 2, 1, 2 give kUp4SpecialDownBelow, so the
// position of each verdict matters and not just its presence.
const CodeRule kCodeRules[] = {
    {"1: state 4, Up within, Down ignored", 0, {0, 0, 0, 0}, {3, 1, 2}, kStateUpWithin},
    {"2: state 4, TiUp4 at 5000", 0, {0, 0, 0, S}, {0, 0, 0}, kStateUpAbove},
    {"2: state 4, TiUp1 above", 0, {1, 0, 0, 0}, {2, 2, 2}, kStateUpAbove},
    {"3: all within", S, {0, 0, 0, 0}, {0, 0, 0}, kWithin},
    {"4: Down within, TiUp3 above", S, {0, 0, 1, 0}, {0, 0, 0}, kUpAbove},
    {"4: Down within, TiUp4 at 5000", S, {0, 0, 0, S}, {0, 0, 0}, kUpAbove},
    {"5: one Down above", S, {0, 0, 0, 0}, {1, 0, 0}, kDownAbove},
    {"5: every Down above, TiUp4 at 5000", S, {0, 0, 0, S}, {1, 1, 1}, kDownAbove},
    {"6: Down below", S, {0, 0, 0, 0}, {2, 0, 0}, kDownBelow},
    {"6: Down at floor, TiUp4 above", S, {0, 0, 0, 1}, {0, 0, 3}, kDownBelow},
    {"7: TiDown5b below, TiDown5c at floor", S, {0, 0, 0, S}, {0, 2, 3}, kDownBelow},
    {"7: the same, TiDown5a above", S, {0, 0, 0, S}, {1, 2, 3}, kDownBelow},
    {"7: TiDown5a below, TiDown5b at floor", S, {0, 0, 0, S}, {2, 3, 0}, kDownBelow},
    {"7: the same, TiDown5c above", S, {0, 0, 0, S}, {2, 3, 1}, kDownBelow},
    {"7: TiDown5a below, 5b above, 5c at floor", S, {0, 0, 0, S}, {2, 1, 3}, kDownBelow},
    {"8: TiDown5b at floor, TiDown5c below", S, {0, 0, 0, S}, {0, 3, 2}, kUp4SpecialDownBelow},
    {"8: TiDown5a at floor, TiDown5b below", S, {0, 0, 0, S}, {3, 2, 0}, kUp4SpecialDownBelow},
    {"8: TiDown5a below, 5b above, 5c below", S, {0, 0, 0, S}, {2, 1, 2}, kUp4SpecialDownBelow},
    {"8: TiDown5a at floor, 5b above, 5c at floor", S, {0, 0, 0, S}, {3, 1, 3}, kUp4SpecialDownBelow},
    {"8: TiDown5a below, TiDown5c at floor", S, {0, 0, 0, S}, {2, 0, 3}, kUp4SpecialDownBelow},
    {"8: TiDown5b and TiDown5c below", S, {0, 0, 0, S}, {0, 2, 2}, kUp4SpecialDownBelow},
    {"8: every Down below", S, {0, 0, 0, S}, {2, 2, 2}, kUp4SpecialDownBelow},
    {"8: every Down at floor", S, {1, 1, 1, S}, {3, 3, 3}, kUp4SpecialDownBelow},
};

// Each row is a separate test, so a changed rule shows at once which combinations it affects.
INSTANTIATE_TEST_SUITE_P(EachRow, HighPressureCodeRules, ::testing::ValuesIn(kCodeRules), test::CaseNames());

}  // namespace
}  // namespace qrv
