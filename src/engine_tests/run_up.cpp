#include "engine_tests/run_up.h"

#include <cmath>

#include "engine_tests/frame_reader.h"
#include "engine_tests/limit_lookup.h"

namespace qrv {

namespace {

using Test = C_QRVRunUpTest;

constexpr std::array<int, 4> kValueOffsets = {26, 42, 58, 74};
constexpr double kCountScale = 0.5;

std::uint8_t Judge(double deviation, double min, double max, double largestMagnitude) {
    if (min <= deviation && deviation <= max) {
        return Test::kWithinLimits;
    }
    return std::fabs(deviation) == largestMagnitude ? Test::kLargestOutOfLimits : Test::kOutOfLimits;
}

}  // namespace

void C_QRVRunUpTest::InitLimitTable() {
    FillLimitTable(LimitTable, kCalibrationsOneToFour, kLimitParameters);
}

std::int32_t C_QRVRunUpTest::DecodeFrame(const std::uint8_t* frame, std::int32_t size) {
    if (size != kFrameSize || frame == nullptr) {
        log_.Message("QRVRunUpTest::Error Size Vector", kErrorLevel);
        return kFailure;
    }
    double* const values[4] = {&N1, &N2, &N3, &N4};
    for (std::size_t i = 0; i < kValueOffsets.size(); ++i) {
        *values[i] = static_cast<double>(ReadBigEndian16(frame + kValueOffsets[i])) * kCountScale;
    }
    return kSuccess;
}

// Every value is a multiple of 0.5 below 32768, so the sums of three are exact and only the
// division and the subtraction round: the deviations are the same to the last bit everywhere.
std::int32_t C_QRVRunUpTest::ProcessCalcul() {
    DeltaN1 = N1 - (N2 + N3 + N4) / 3.0;
    DeltaN2 = N2 - (N1 + N3 + N4) / 3.0;
    DeltaN3 = N3 - (N1 + N2 + N4) / 3.0;
    DeltaN4 = N4 - (N1 + N2 + N3) / 3.0;
    return kSuccess;
}

std::int32_t C_QRVRunUpTest::CheckLimits(const char* RefCalibration, const char* Vehicule, const char* ECU) {
    double limits[kLimitParameters.size()];
    if (!LookUpLimits(*this, RefCalibration, Vehicule, ECU, kLimitParameters, limits)) {
        return kFailure;
    }
    const double min = limits[0];
    const double max = limits[1];
    // The largest magnitude over all four deviations, within the limits or not.
    const double largest = std::fmax(std::fmax(std::fabs(DeltaN1), std::fabs(DeltaN2)),
                                     std::fmax(std::fabs(DeltaN3), std::fabs(DeltaN4)));
    Verdict1 = Judge(DeltaN1, min, max, largest);
    Verdict2 = Judge(DeltaN2, min, max, largest);
    Verdict3 = Judge(DeltaN3, min, max, largest);
    Verdict4 = Judge(DeltaN4, min, max, largest);
    return kSuccess;
}

std::int32_t C_QRVRunUpTest::GetCode(std::uint8_t* code) {
    if (code == nullptr) {
        return kFailure;
    }
    // 16 when every cylinder is within its limits; 17 to 20 when cylinder 1 to 4 alone holds the
    // largest out-of-limit deviation, whatever the others out of limits; 21 otherwise.
    const std::array<std::uint8_t, 4> verdicts = {Verdict1, Verdict2, Verdict3, Verdict4};
    int within = 0;
    int outOfLimits = 0;
    int largest = 0;
    int largestAt = -1;
    for (int n = 0; n < 4; ++n) {
        if (verdicts[n] == kWithinLimits) {
            ++within;
        } else if (verdicts[n] == kOutOfLimits) {
            ++outOfLimits;
        } else if (verdicts[n] == kLargestOutOfLimits) {
            ++largest;
            largestAt = n;
        }
    }
    if (within == 4) {
        *code = 16;
    } else if (largest == 1 && within + outOfLimits == 3) {
        *code = static_cast<std::uint8_t>(17 + largestAt);
    } else {
        *code = 21;
    }
    return kSuccess;
}

}  // namespace qrv
