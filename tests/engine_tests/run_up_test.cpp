// The run-up test: frame layout, deviations from the mean of the other three, the closed window,
// the largest out-of-limit deviation and the codes.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "case_names.h"
#include "engine_test_support.h"
#include "engine_tests/run_up.h"

namespace qrv {
namespace {

using test::Frame;

using Values = std::array<double, 4>;
using Verdicts = std::array<std::uint8_t, 4>;

// Each value is carried as a count of halves.
Frame RunUpFrame(const Values& values) {
    Frame frame(C_QRVRunUpTest::kFrameSize, 0);
    const std::size_t offsets[4] = {26, 42, 58, 74};
    for (std::size_t n = 0; n < 4; ++n) {
        // The doubled value must be whole and fit 16 bits: 140.5 goes in as 281 and 32767.5 as
        // 65535. The cast would cut a finer fraction, and the case would test another value than
        // its row names.
        test::PutBigEndian16(frame, offsets[n], static_cast<std::uint32_t>(values[n] * 2));
    }
    return frame;
}

// In the rows below a verdict is 0 within limits, 4 when out of limits with the largest magnitude
// of all four, and 2 when out of limits but exceeded by another. Tied cylinders both get 4.
struct RunUpCase {
    const char* name;
    Values values;
    Verdicts verdicts;
    ResultCode code;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// the struct's raw bytes.
void PrintTo(const RunUpCase& c, std::ostream* os) {
    *os << c.name;
}

class RunUpCases : public ::testing::TestWithParam<RunUpCase> {};

TEST_P(RunUpCases, GiveTheirVerdictsAndCode) {
    const RunUpCase& c = GetParam();
    test::RecordingEngineLog log;
    C_QRVRunUpTest test(log);
    EXPECT_EQ(test::Run(test, RunUpFrame(c.values)), c.code);
    EXPECT_EQ((Verdicts{test.Verdict1, test.Verdict2, test.Verdict3, test.Verdict4}), c.verdicts);
    EXPECT_TRUE(log.entries.empty());
}

TEST_P(RunUpCases, UnreadBytesChangeNothing) {
    // The ranges leave out bytes 26-27, 42-43, 58-59 and 74-75, the pairs that RunUpFrame fills,
    // so a change of layout must be made in both places.
    test::ExpectUnreadBytesChangeNothing<C_QRVRunUpTest>(
        RunUpFrame(GetParam().values), test::Bytes({{0, 25}, {28, 41}, {44, 57}, {60, 73}, {76, 79}}));
}

// The rows place the window at -140 to 190, both ends within. With 290, 540, 385 and 385 the first
// value deviates by 290 - 1310 / 3 = -146.67 and is out, while the second, at 540 - 1060 / 3 =
// 186.67, is larger but within. So the first gets 2, not 4, and no cylinder is named.
INSTANTIATE_TEST_SUITE_P(
    Table, RunUpCases,
    ::testing::Values(
        RunUpCase{"all equal", {400, 400, 400, 400}, {0, 0, 0, 0}, QRV_RUN_UP_WITHIN_LIMITS},
        RunUpCase{"all zero", {0, 0, 0, 0}, {0, 0, 0, 0}, QRV_RUN_UP_WITHIN_LIMITS},
        RunUpCase{"N4 a little high", {400, 400, 400, 500}, {0, 0, 0, 0}, QRV_RUN_UP_WITHIN_LIMITS},
        RunUpCase{"N2 high", {400, 800, 400, 400}, {0, 4, 0, 0}, QRV_RUN_UP_CYLINDER_2_LARGEST},
        RunUpCase{"N3 high", {400, 400, 800, 400}, {0, 0, 4, 0}, QRV_RUN_UP_CYLINDER_3_LARGEST},
        RunUpCase{"N4 high", {400, 400, 400, 800}, {0, 0, 0, 4}, QRV_RUN_UP_CYLINDER_4_LARGEST},
        RunUpCase{"on the lower limit", {0, 140, 140, 140}, {0, 0, 0, 0}, QRV_RUN_UP_WITHIN_LIMITS},
        RunUpCase{"just below the lower limit",
                  {0, 140.5, 140.5, 140.5},
                  {4, 0, 0, 0},
                  QRV_RUN_UP_CYLINDER_1_LARGEST},
        RunUpCase{"on the upper limit", {190, 0, 0, 0}, {0, 0, 0, 0}, QRV_RUN_UP_WITHIN_LIMITS},
        RunUpCase{
            "just above the upper limit", {190.5, 0, 0, 0}, {4, 0, 0, 0}, QRV_RUN_UP_CYLINDER_1_LARGEST},
        RunUpCase{"out of limits, a larger one within",
                  {290, 540, 385, 385},
                  {2, 0, 0, 0},
                  QRV_RUN_UP_NO_SINGLE_LARGEST},
        RunUpCase{"largest and three smaller out of limits",
                  {700, 100, 100, 100},
                  {4, 2, 2, 2},
                  QRV_RUN_UP_CYLINDER_1_LARGEST},
        RunUpCase{
            "two tie for the largest", {700, 100, 400, 400}, {4, 4, 0, 0}, QRV_RUN_UP_NO_SINGLE_LARGEST},
        RunUpCase{"nearly tied, rounding decides",
                  {500, 100, 300, 300},
                  {2, 4, 0, 0},
                  QRV_RUN_UP_CYLINDER_2_LARGEST},
        RunUpCase{"largest raw value", {32767.5, 0, 0, 0}, {4, 2, 2, 2}, QRV_RUN_UP_CYLINDER_1_LARGEST}),
    test::CaseNames());

TEST(RunUpDecodeFrame, ReadsFourBigEndianCountsOfHalves) {
    Frame frame(C_QRVRunUpTest::kFrameSize);
    for (std::size_t at = 0; at < frame.size(); ++at) {
        // Neighbouring bytes differ, so a wrong offset or byte order shows: bytes 26 and 27 hold
        // 0xCA and 0xCB, which must decode to 0xCACB * 0.5 = 25957.5.
        frame[at] = static_cast<std::uint8_t>(0xB0 + at);
    }
    C_QRVRunUpTest test;
    ASSERT_EQ(test.DecodeFrame(frame.data(), C_QRVRunUpTest::kFrameSize), kSuccess);
    EXPECT_EQ((Values{test.N1, test.N2, test.N3, test.N4}),
              (Values{0xCACB * 0.5, 0xDADB * 0.5, 0xEAEB * 0.5, 0xFAFB * 0.5}));
}

// The sums of three are exact, only the division and the subtraction round: both builds give
// exactly these doubles, and the comparison of magnitudes depends on their last bits.
TEST(RunUpProcessCalcul, GivesTheDeviationsToTheLastBit) {
    C_QRVRunUpTest test;
    test.DecodeFrame(RunUpFrame({500, 100, 300, 300}).data(), C_QRVRunUpTest::kFrameSize);
    ASSERT_EQ(test.ProcessCalcul(), kSuccess);
    // DeltaN1 is smaller in magnitude than DeltaN2 only in the last digits, which gives the nearly
    // tied row its verdicts 2 and 4. A comparison with a tolerance would not notice the two
    // becoming equal.
    EXPECT_EQ(test.DeltaN1, 266.66666666666663);
    EXPECT_EQ(test.DeltaN2, -266.6666666666667);
    EXPECT_EQ(test.DeltaN3, 0.0);
    EXPECT_EQ(test.DeltaN4, 0.0);
}

}  // namespace
}  // namespace qrv
