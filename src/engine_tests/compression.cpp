#include "engine_tests/compression.h"

#include "engine_tests/frame_reader.h"
#include "engine_tests/limit_lookup.h"

namespace qrv {

namespace {

// Offsets of A1..A4 and B1..B4; the fields at 20, 28 and 36 are not read.
constexpr std::array<int, 8> kReadingOffsets = {0, 4, 8, 12, 16, 24, 32, 40};

std::uint8_t Judge(double difference, double min, double max) {
    return (min < difference && difference < max) ? C_QRVCompTestII::kWithinLimits
                                                  : C_QRVCompTestII::kOutOfLimits;
}

}  // namespace

void C_QRVCompTestII::InitLimitTable() {
    FillLimitTable(LimitTable, kCalibrationsOneToFour, kLimitParameters);
}

std::int32_t C_QRVCompTestII::DecodeFrame(const std::uint8_t* frame, std::int32_t size) {
    if (size != kFrameSize || frame == nullptr) {
        log_.Message("QRVCompTestII::Error Size Vector", kErrorLevel);
        return kFailure;
    }
    double* const readings[8] = {&ValA1, &ValA2, &ValA3, &ValA4, &ValB1, &ValB2, &ValB3, &ValB4};
    for (std::size_t i = 0; i < kReadingOffsets.size(); ++i) {
        *readings[i] = static_cast<double>(ReadBigEndian32(frame + kReadingOffsets[i]));
    }
    return kSuccess;
}

void C_QRVCompTestII::SeriesDeviations(const Series& x, const SeriesOut& deviations) const {
    const Series sumsOfOthers = {x[1] + x[2] + x[3], x[0] + x[2] + x[3], x[0] + x[1] + x[3],
                                 x[0] + x[1] + x[2]};
    for (const double sum : sumsOfOthers) {
        if (sum == 0.0) {
            log_.Message("C_QRVCompTestII::ProcessCalcul() : Division par 0 ", kErrorLevel);
            return;
        }
    }
    for (std::size_t n = 0; n < x.size(); ++n) {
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
    double limits[kLimitParameters.size()];
    if (!LookUpLimits(*this, RefCalibration, Vehicule, ECU, kLimitParameters, limits)) {
        return kFailure;
    }
    const double min = limits[0];
    const double max = limits[1];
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
    const std::array<std::uint8_t, 4> verdicts = {Verdict1, Verdict2, Verdict3, Verdict4};
    // 16 when every cylinder is within its limits, 17 to 20 when cylinder 1 to 4 alone is out of
    // them, 21 for any other combination.
    int within = 0;
    int lastOut = -1;
    for (int n = 0; n < 4; ++n) {
        if (verdicts[n] == kWithinLimits) {
            ++within;
        } else if (verdicts[n] == kOutOfLimits) {
            lastOut = n;
        }
    }
    if (within == 4) {
        *code = 16;
    } else if (within == 3 && lastOut >= 0) {
        *code = static_cast<std::uint8_t>(17 + lastOut);
    } else {
        *code = 21;
    }
    return kSuccess;
}

}  // namespace qrv
