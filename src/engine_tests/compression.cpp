/*
 * Turns a frame of eight readings into one result code for four cylinders. DecodeFrame fills the
 * readings, ProcessCalcul derives the deviations and their A minus B differences, CheckLimits
 * judges these against two limits, and GetCode condenses the four verdicts. The steps share data
 * through the object's members, so they must run in that order, and a step that returns kFailure
 * leaves earlier results in place.
 */
#include "engine_tests/compression.h"

#include "core/limit_image.h"
#include "engine_tests/frame_reader.h"

namespace qrv {

namespace {

using Test = C_QRVCompTestII;
using Image = LimitImage<kSupportedPairs, Test::kCalibrations, Test::kLimitParameters>;

// Both bounds are excluded: a difference equal to a limit is out, and so is NaN, which fails both
// comparisons.
std::uint8_t Judge(double difference, double min, double max) {
    return (min < difference && difference < max) ? Test::kWithinLimits : Test::kOutOfLimits;
}

}  // namespace

std::span<const LimitEntry> C_QRVCompTestII::LimitImage() {
    return Image::kEntries;
}

void C_QRVCompTestII::InitLimitTable() {
    LimitTable.assign(Image::kEntries);
}

std::int32_t C_QRVCompTestII::DecodeFrame(const std::uint8_t* frame, std::int32_t size) {
    if (size != kFrameSize || frame == nullptr) {
        log_.Message(kSizeError, kErrorLevel);
        return kFailure;
    }
    // Matched to kReadingOffsets by position, so the two orders must change together.
    double* const readings[kReadingOffsets.size()] = {&ValA1, &ValA2, &ValA3, &ValA4,
                                                      &ValB1, &ValB2, &ValB3, &ValB4};
    for (std::size_t i = 0; i < kReadingOffsets.size(); ++i) {
        *readings[i] = static_cast<double>(ReadBigEndian32(frame + kReadingOffsets[i]));
    }
    return kSuccess;
}

void C_QRVCompTestII::SeriesDeviations(const Series& x, const SeriesOut& deviations) const {
    const Series sumsOfOthers = {x[1] + x[2] + x[3], x[0] + x[2] + x[3], x[0] + x[1] + x[3],
                                 x[0] + x[1] + x[2]};
    // All four sums are tested before any deviation is written, so a series is never left half
    // updated.
    for (const double sum : sumsOfOthers) {
        if (sum == 0.0) {
            log_.Message("C_QRVCompTestII::ProcessCalcul() : Division par 0 ", kErrorLevel);
            return;
        }
    }
    for (std::size_t n = 0; n < x.size(); ++n) {
        // Readings 100, 100, 100, 130 give the fourth a mean of 100 and a deviation of 30, the
        // others a mean of 110 and about -9.1.
        const double mean = sumsOfOthers[n] / 3.0;
        *deviations[n] = (x[n] - mean) * 100.0 / mean;
    }
}

std::int32_t C_QRVCompTestII::ProcessCalcul() {
    SeriesDeviations({ValA1, ValA2, ValA3, ValA4}, {&DeviA1, &DeviA2, &DeviA3, &DeviA4});
    SeriesDeviations({ValB1, ValB2, ValB3, ValB4}, {&DeviB1, &DeviB2, &DeviB3, &DeviB4});
    DeviTot1 = DeviA1 - DeviB1;
    DeviTot2 = DeviA2 - DeviB2;
    DeviTot3 = DeviA3 - DeviB3;
    DeviTot4 = DeviA4 - DeviB4;
    return kSuccess;
}

std::int32_t C_QRVCompTestII::CheckLimits(const char* RefCalibration, const char* Vehicule, const char* ECU) {
    std::array<double, kLimitParameters.size()> limits{};
    if (!LookUpLimits(*this, RefCalibration, Vehicule, ECU, kLimitParameters, limits)) {
        return kFailure;
    }
    const double min = limits[kMinLimit];
    const double max = limits[kMaxLimit];
    Verdict1 = Judge(DeviTot1, min, max);
    Verdict2 = Judge(DeviTot2, min, max);
    Verdict3 = Judge(DeviTot3, min, max);
    Verdict4 = Judge(DeviTot4, min, max);
    return kSuccess;
}

std::int32_t C_QRVCompTestII::GetCode(std::uint8_t* code) {
    if (code == nullptr) {
        return kFailure;
    }
    // Every cylinder within its limits, one cylinder alone out of them, or several.
    const std::array<std::uint8_t, 4> verdicts = {Verdict1, Verdict2, Verdict3, Verdict4};
    // Verdicts within, out, within, within give within = 3 and lastOut = 1, hence cylinder 2's
    // code. lastOut starts at 4, meaning none found, which keeps a verdict equal to neither
    // constant from indexing past kCylinderOutCodes.
    std::size_t within = 0;
    std::size_t lastOut = verdicts.size();
    for (std::size_t n = 0; n < verdicts.size(); ++n) {
        if (verdicts[n] == kWithinLimits) {
            ++within;
        } else if (verdicts[n] == kOutOfLimits) {
            lastOut = n;
        }
    }
    if (within == verdicts.size()) {
        *code = QRV_COMPRESSION_WITHIN_LIMITS;
    } else if (within + 1 == verdicts.size() && lastOut < verdicts.size()) {
        *code = kCylinderOutCodes[lastOut];
    } else {
        *code = QRV_COMPRESSION_SEVERAL_OUT;
    }
    return kSuccess;
}

}  // namespace qrv
