/*
 * Decodes a high-pressure frame into seven scaled values and a state byte, judges each against its
 * limits, and condenses the eight verdicts into one result code. The steps share the object's
 * public members: DecodeFrame fills the measurements, CheckLimits turns them into verdicts, and
 * GetCode reads only the verdicts, so they must run in that order for a frame. ProcessCalcul has
 * nothing to add, since the decoded values are judged as they are.
 */
#include "engine_tests/high_pressure.h"

#include "core/limit_image.h"
#include "engine_tests/frame_reader.h"

namespace qrv {

namespace {

using Test = C_QRVHighPressureTest;
using Image = LimitImage<kSupportedPairs, Test::kCalibrations, Test::kLimitParameters>;

// One count is worth ten: bytes 0x01 0x2C make 300 counts, stored as 3000.0.
constexpr double kCountScale = 10.0;

std::uint8_t JudgeUp(double value, double max) {
    return value <= max ? Test::kWithinLimits : Test::kAboveMax;
}

// At its special value the fourth Up value has a verdict of its own; any other value above the
// limit, below or above the special value, is out of limits.
std::uint8_t JudgeUp4(double value, double max) {
    if (value <= max) {
        return Test::kWithinLimits;
    }
    // Exact equality works on decoded values, because a 16-bit count times ten is a whole number
    // that a double holds exactly. A special value that is not above max has already counted as
    // within.
    return value == Test::kTiUp4Special ? Test::kAtSpecialValue : Test::kAboveMax;
}

// Both ends of the window count as within. Below it, a value equal to the floor gets kAtFloor, and
// one above the floor gets kBelowMin.
std::uint8_t JudgeDown(double value, double min, double max) {
    if (min <= value && value <= max) {
        return Test::kWithinLimits;
    }
    if (value > max) {
        return Test::kAboveMax;
    }
    return value > Test::kTiDownFloor ? Test::kBelowMin : Test::kAtFloor;
}

bool IsBelowMin(std::uint8_t verdict) {
    return verdict == Test::kBelowMin;
}

}  // namespace

std::span<const LimitEntry> C_QRVHighPressureTest::LimitImage() {
    return Image::kEntries;
}

void C_QRVHighPressureTest::InitLimitTable() {
    LimitTable.assign(Image::kEntries);
}

std::int32_t C_QRVHighPressureTest::DecodeFrame(const std::uint8_t* frame, std::int32_t size) {
    // Refused before anything is written, so the members keep the values of the previous frame.
    if (size != kFrameSize || frame == nullptr) {
        log_.Message(kSizeError, kErrorLevel);
        return kFailure;
    }
    // Same order as kValueOffsets, which leaves out the state byte; the two are paired by index.
    double* const values[kValueOffsets.size()] = {&TiUp1,    &TiUp2,    &TiUp3,   &TiUp4,
                                                  &TiDown5a, &TiDown5b, &TiDown5c};
    for (std::size_t i = 0; i < kValueOffsets.size(); ++i) {
        *values[i] = static_cast<double>(ReadBigEndian16(frame + kValueOffsets[i])) * kCountScale;
    }
    StateByte = frame[kStateOffset];
    return kSuccess;
}

std::int32_t C_QRVHighPressureTest::ProcessCalcul() {
    return kSuccess;
}

std::int32_t C_QRVHighPressureTest::CheckLimits(const char* RefCalibration, const char* Vehicule,
                                                const char* ECU) {
    std::array<double, kLimitParameters.size()> limit{};
    // A failed lookup leaves the earlier verdicts in place, so GetCode would still report on
    // those.
    if (!LookUpLimits(*this, RefCalibration, Vehicule, ECU, kLimitParameters, limit)) {
        return kFailure;
    }
    TiUp1Verdict = JudgeUp(TiUp1, limit[kUp1Max]);
    TiUp2Verdict = JudgeUp(TiUp2, limit[kUp2Max]);
    TiUp3Verdict = JudgeUp(TiUp3, limit[kUp3Max]);
    TiUp4Verdict = JudgeUp4(TiUp4, limit[kUp4Max]);
    TiDown5aVerdict = JudgeDown(TiDown5a, limit[kDown5aMin], limit[kDown5aMax]);
    TiDown5bVerdict = JudgeDown(TiDown5b, limit[kDown5bMin], limit[kDown5bMax]);
    TiDown5cVerdict = JudgeDown(TiDown5c, limit[kDown5cMin], limit[kDown5cMax]);
    StateVerdict = StateByte == kExpectedState ? kWithinLimits : kUnexpectedState;
    return kSuccess;
}

std::int32_t C_QRVHighPressureTest::GetCode(std::uint8_t* code) {
    if (code == nullptr) {
        return kFailure;
    }
    const bool upWithin = TiUp1Verdict == kWithinLimits && TiUp2Verdict == kWithinLimits &&
                          TiUp3Verdict == kWithinLimits && TiUp4Verdict == kWithinLimits;
    // Only the Down verdicts are needed as a list, for the patterns below: with TiUp4 at its
    // special value, 5b below and 5c at the floor gives DOWN_BELOW, but 5b below and 5c within
    // gives UP4_SPECIAL_DOWN_BELOW.
    const std::array<std::uint8_t, 3> down = {TiDown5aVerdict, TiDown5bVerdict, TiDown5cVerdict};
    bool downWithin = true;
    // Tested after downWithin has failed, so when true at least one Down value is above its window
    // and none is below.
    bool downNotBelow = true;
    for (const std::uint8_t verdict : down) {
        downWithin = downWithin && verdict == kWithinLimits;
        downNotBelow = downNotBelow && (verdict == kWithinLimits || verdict == kAboveMax);
    }
    // Down patterns that count as low values although TiUp4 is at its special value.
    const bool lowPattern = (IsBelowMin(down[1]) && down[2] == kAtFloor) ||
                            (IsBelowMin(down[0]) && down[1] == kAtFloor) ||
                            (IsBelowMin(down[0]) && down[1] == kAboveMax && down[2] == kAtFloor);

    // The rows are tried from the top; the first that holds gives the code.
    if (StateVerdict == kWithinLimits) {
        *code = upWithin ? QRV_HIGH_PRESSURE_STATE_UP_WITHIN : QRV_HIGH_PRESSURE_STATE_UP_ABOVE;
    } else if (downWithin) {
        *code = upWithin ? QRV_HIGH_PRESSURE_WITHIN_LIMITS : QRV_HIGH_PRESSURE_UP_ABOVE;
    } else if (downNotBelow) {
        *code = QRV_HIGH_PRESSURE_DOWN_ABOVE;
    } else if (TiUp4Verdict != kAtSpecialValue || lowPattern) {
        *code = QRV_HIGH_PRESSURE_DOWN_BELOW;
    } else {
        *code = QRV_HIGH_PRESSURE_UP4_SPECIAL_DOWN_BELOW;
    }
    return kSuccess;
}

}  // namespace qrv
