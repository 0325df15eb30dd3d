// The compression test: frame layout, deviations, the open window, the zero-sum guard and the codes.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "case_names.h"
#include "engine_test_support.h"
#include "engine_tests/compression.h"

namespace qrv {
namespace {

using test::Frame;

using Readings = std::array<std::uint32_t, 4>;
// Four equal readings put every deviation of a series at 0, so in a row that pairs them with
// another series the other series alone decides the difference.
constexpr Readings kAll1000 = {1000, 1000, 1000, 1000};

Frame CompressionFrame(const Readings& a, const Readings& b) {
    Frame frame(C_QRVCompTestII::kFrameSize, 0);
    // Series A is packed, four bytes a reading. Series B starts a reading every eight bytes, which
    // leaves the gaps 20 to 23, 28 to 31 and 36 to 39; these stay zero here and are the ones
    // randomised by UnreadBytesChangeNothing.
    const std::size_t offsetsA[4] = {0, 4, 8, 12};
    const std::size_t offsetsB[4] = {16, 24, 32, 40};
    for (std::size_t n = 0; n < 4; ++n) {
        test::PutBigEndian32(frame, offsetsA[n], a[n]);
        test::PutBigEndian32(frame, offsetsB[n], b[n]);
    }
    return frame;
}

// Count compares the whole text, so the trailing space is part of the match and must stay.
constexpr const char* kDivisionMessage = "C_QRVCompTestII::ProcessCalcul() : Division par 0 ";

struct CompressionCase {
    const char* name;
    Readings a;
    Readings b;
    ResultCode code;
    // The guard reports once per series, not once per cylinder: a frame of zeros expects 2, one
    // for A and one for B. The run still ends in a code from the limits.
    std::size_t divisionMessages;
};

void PrintTo(const CompressionCase& c, std::ostream* os) {
    *os << c.name;
}

class CompressionCases : public ::testing::TestWithParam<CompressionCase> {};

TEST_P(CompressionCases, GiveTheirCode) {
    const CompressionCase& c = GetParam();
    test::RecordingEngineLog log;
    C_QRVCompTestII test(log);
    EXPECT_EQ(test::Run(test, CompressionFrame(c.a, c.b)), c.code);
    EXPECT_EQ(log.Count(kDivisionMessage, kErrorLevel), c.divisionMessages);
    // Together with the count above, this shows that nothing but the division message was logged.
    EXPECT_EQ(log.entries.size(), c.divisionMessages);
}

TEST_P(CompressionCases, UnreadBytesChangeNothing) {
    const CompressionCase& c = GetParam();
    test::ExpectUnreadBytesChangeNothing<C_QRVCompTestII>(CompressionFrame(c.a, c.b),
                                                          test::Bytes({{20, 23}, {28, 31}, {36, 39}}));
}

// The window is open, so a difference on a limit is out. B1 at 1070 gives 0 - 7 = -7 and is out,
// while 1069 gives -6.9 and is within. A1 at 2000 gives 100 and is out, and it also pulls the
// other three down to -25, hence several out. With 10000 against 9000 the difference is 900 - 800
// = 100, but the others differ by about -2.3, so cylinder 1 is out alone. A series caught by the
// guard counts as deviation 0.
INSTANTIATE_TEST_SUITE_P(
    Table, CompressionCases,
    ::testing::Values(
        CompressionCase{"all equal", kAll1000, kAll1000, QRV_COMPRESSION_WITHIN_LIMITS, 0},
        CompressionCase{"A1 low", {900, 1000, 1000, 1000}, kAll1000, QRV_COMPRESSION_CYLINDER_1_OUT, 0},
        CompressionCase{"A2 low", {1000, 900, 1000, 1000}, kAll1000, QRV_COMPRESSION_CYLINDER_2_OUT, 0},
        CompressionCase{"A3 low", {1000, 1000, 900, 1000}, kAll1000, QRV_COMPRESSION_CYLINDER_3_OUT, 0},
        CompressionCase{"A4 low", {1000, 1000, 1000, 900}, kAll1000, QRV_COMPRESSION_CYLINDER_4_OUT, 0},
        CompressionCase{"A1 and A2 low", {850, 850, 1000, 1000}, kAll1000, QRV_COMPRESSION_SEVERAL_OUT, 0},
        CompressionCase{"difference on the lower limit",
                        kAll1000,
                        {1070, 1000, 1000, 1000},
                        QRV_COMPRESSION_CYLINDER_1_OUT,
                        0},
        CompressionCase{"difference just above the lower limit",
                        kAll1000,
                        {1069, 1000, 1000, 1000},
                        QRV_COMPRESSION_WITHIN_LIMITS,
                        0},
        CompressionCase{"on the upper limit, three below",
                        {2000, 1000, 1000, 1000},
                        kAll1000,
                        QRV_COMPRESSION_SEVERAL_OUT,
                        0},
        CompressionCase{"on the upper limit alone",
                        {10000, 1000, 1000, 1000},
                        {9000, 1000, 1000, 1000},
                        QRV_COMPRESSION_CYLINDER_1_OUT,
                        0},
        CompressionCase{"just below the upper limit",
                        {10000, 1000, 1000, 1000},
                        {9001, 1000, 1000, 1000},
                        QRV_COMPRESSION_WITHIN_LIMITS,
                        0},
        CompressionCase{"A1 high", {1100, 1000, 1000, 1000}, kAll1000, QRV_COMPRESSION_WITHIN_LIMITS, 0},
        CompressionCase{
            "A1 and A2 a little low", {900, 900, 1000, 1000}, kAll1000, QRV_COMPRESSION_WITHIN_LIMITS, 0},
        CompressionCase{"series A sums to zero", {500, 0, 0, 0}, kAll1000, QRV_COMPRESSION_WITHIN_LIMITS, 1},
        CompressionCase{"series B sums to zero", kAll1000, {0, 0, 0, 500}, QRV_COMPRESSION_WITHIN_LIMITS, 1},
        CompressionCase{"series A sums to zero, B1 on the limit",
                        {0, 0, 0, 0},
                        {1070, 1000, 1000, 1000},
                        QRV_COMPRESSION_CYLINDER_1_OUT,
                        1},
        CompressionCase{"every reading zero", {0, 0, 0, 0}, {0, 0, 0, 0}, QRV_COMPRESSION_WITHIN_LIMITS, 2},
        CompressionCase{
            "byte 0 alone set", {0x01000000, 0, 0, 0}, {0, 0, 0, 0}, QRV_COMPRESSION_WITHIN_LIMITS, 2},
        CompressionCase{"largest readings",
                        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
                        kAll1000,
                        QRV_COMPRESSION_WITHIN_LIMITS,
                        0}),
    test::CaseNames());

TEST(CompressionDecodeFrame, ReadsEightBigEndianReadingsAndSkipsThreeFields) {
    Frame frame(C_QRVCompTestII::kFrameSize);
    for (std::size_t at = 0; at < frame.size(); ++at) {
        // Every byte has its own value, so a wrong offset or a swapped byte order changes the
        // decoded number.
        frame[at] = static_cast<std::uint8_t>(0xB0 + at);
    }
    C_QRVCompTestII test;
    ASSERT_EQ(test.DecodeFrame(frame.data(), C_QRVCompTestII::kFrameSize), kSuccess);
    const std::array<double, 8> decoded = {test.ValA1, test.ValA2, test.ValA3, test.ValA4,
                                           test.ValB1, test.ValB2, test.ValB3, test.ValB4};
    // The missing runs 0xC4 to 0xC7, 0xCC to 0xCF and 0xD4 to 0xD7 are the three skipped fields. A
    // double holds any 32-bit integer exactly, so plain equality works.
    const std::array<double, 8> expected = {0xB0B1B2B3, 0xB4B5B6B7, 0xB8B9BABB, 0xBCBDBEBF,
                                            0xC0C1C2C3, 0xC8C9CACB, 0xD0D1D2D3, 0xD8D9DADB};
    EXPECT_EQ(decoded, expected);
}

// The deviations are rounded step by step (subtract the mean, times 100, divided by the mean), so
// they differ from the exact quotients in the last bits; both builds give exactly these doubles.
TEST(CompressionProcessCalcul, GivesDeviationsInPercentOfTheMeanOfTheOtherThree) {
    C_QRVCompTestII test;
    // The frame is a temporary that is gone after this statement, so ProcessCalcul must work from
    // the decoded members and not from the frame.
    test.DecodeFrame(CompressionFrame({900, 1000, 1000, 1000}, {1070, 1000, 1000, 1000}).data(),
                     C_QRVCompTestII::kFrameSize);
    ASSERT_EQ(test.ProcessCalcul(), kSuccess);
    EXPECT_EQ(test.DeviA1, -10.0);
    EXPECT_EQ(test.DeviA2, 3.4482758620689697);  // 100 / 29 = 3.4482758620689653
    EXPECT_EQ(test.DeviB1, 7.0);
    EXPECT_EQ(test.DeviB2, -2.280130293159613);  // -700 / 307 = -2.2801302931596092
    // The total is A minus B: -10 - 7 = -17. For cylinder 2 it is about 3.448 + 2.280 = 5.728.
    EXPECT_EQ(test.DeviTot1, -17.0);
    EXPECT_EQ(test.DeviTot2, 5.7284061552285825);
    // Cylinders 2 and 4 have the same reading and the same three others in each series, so their
    // totals match exactly.
    EXPECT_EQ(test.DeviTot4, test.DeviTot2);
}

}  // namespace
}  // namespace qrv
