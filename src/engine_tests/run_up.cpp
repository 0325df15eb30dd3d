#include "engine_tests/run_up.h"

#include <cmath>

#include "core/limit_image.h"
#include "engine_tests/frame_reader.h"

namespace qrv {

namespace {

using Test = C_QRVRunUpTest;
using Image = LimitImage<kSupportedPairs, Test::kCalibrations, Test::kLimitParameters>;

constexpr double kCountScale = 0.5;

std::uint8_t Judge(double deviation, double min, double max, double largestMagnitude) {
    if (min <= deviation && deviation <= max) {
        return Test::kWithinLimits;
    }
    return std::fabs(deviation) == largestMagnitude ? Test::kLargestOutOfLimits : Test::kOutOfLimits;
}

}  // namespace

std::span<const LimitEntry> C_QRVRunUpTest::LimitImage() {
    return Image::kEntries;
}

void C_QRVRunUpTest::InitLimitTable() {
    LimitTable.assign(Image::kEntries);
}

std::int32_t C_QRVRunUpTest::DecodeFrame(const std::uint8_t* frame, std::int32_t size) {
    if (size != kFrameSize || frame == nullptr) {
        log_.Message(kSizeError, kErrorLevel);
        return kFailure;
    }
    double* const values[kValueOffsets.size()] = {&N1, &N2, &N3, &N4};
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
    std::array<double, kLimitParameters.size()> limits{};
    if (!LookUpLimits(*this, RefCalibration, Vehicule, ECU, kLimitParameters, limits)) {
        return kFailure;
    }
    const double min = limits[kMinLimit];
    const double max = limits[kMaxLimit];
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
    // Every cylinder within its limits; one cylinder alone holding the largest out-of-limit
    // deviation, whatever the others out of limits; any other case.
    const std::array<std::uint8_t, 4> verdicts = {Verdict1, Verdict2, Verdict3, Verdict4};
    std::size_t within = 0;
    std::size_t outOfLimits = 0;
    std::size_t largest = 0;
    std::size_t largestAt = verdicts.size();
    for (std::size_t n = 0; n < verdicts.size(); ++n) {
        if (verdicts[n] == kWithinLimits) {
            ++within;
        } else if (verdicts[n] == kOutOfLimits) {
            ++outOfLimits;
        } else if (verdicts[n] == kLargestOutOfLimits) {
            ++largest;
            largestAt = n;
        }
    }
    if (within == verdicts.size()) {
        *code = QRV_RUN_UP_WITHIN_LIMITS;
    } else if (largest == 1 && within + outOfLimits + 1 == verdicts.size()) {
        *code = kLargestOutCodes[largestAt];
    } else {
        *code = QRV_RUN_UP_NO_SINGLE_LARGEST;
    }
    return kSuccess;
}

}  // namespace qrv
