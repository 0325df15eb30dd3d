// The high-pressure test: four Up values judged against upper limits, three Down values judged
// against windows, and a state byte; eight verdicts condensed by an ordered rule table.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/c_qrv.h"
#include "core/configurations.h"
#include "core/engine_log.h"
#include "core/limit_map.h"
#include "engine_tests/high_pressure_description.h"
#include "engine_tests/limit_lookup.h"
#include "qrv/qrv.h"

namespace qrv {

class C_QRVHighPressureTest : public C_QRV {
  public:
    static constexpr const EngineTestDescription& kDescription = high_pressure::kDescription;
    // What the test logs for a frame of another size (a literal, so that it is no copy of the description).
    static constexpr const char* kSizeError = kDescription.sizeError.data();

    // Seven big-endian 16-bit fields (ten per count): TiUp1..TiUp4, TiDown5a, TiDown5b, TiDown5c;
    // the state byte between the last two.
    static constexpr std::int32_t kFrameSize = kDescription.frameSize.value;
    static constexpr std::int32_t kValueSize = 2;
    static constexpr std::array<std::int32_t, 7> kValueOffsets = [] {
        std::array<std::int32_t, 7> offsets{};
        std::size_t next = 0;
        for (const FrameField& field : high_pressure::kFields) {
            if (field.size == kValueSize) {
                offsets.at(next++) = field.offset;
            }
        }
        return offsets;
    }();
    static constexpr std::int32_t kStateOffset = high_pressure::kFields[6].offset;
    static_assert(high_pressure::kFields[6].size == 1, "the state byte is the seventh field");
    static_assert(kValueOffsets.back() + kValueSize == kFrameSize, "the frame ends with TiDown5c");

    // The fourth Up value's special value, with a verdict of its own.
    static constexpr double kTiUp4Special = SpecialValueOf(high_pressure::kSpecialValues, "TiUp4Special");
    // A Down value below its window and at most this is set apart from one merely low.
    static constexpr double kTiDownFloor = SpecialValueOf(high_pressure::kSpecialValues, "TiDownFloor");
    // The state byte value under which the code depends on the Up verdicts alone.
    static constexpr auto kExpectedState =
        static_cast<std::uint8_t>(SpecialValueOf(high_pressure::kSpecialValues, "ExpectedState"));

    // Verdict values. Up: within, above. TiUp4 also: at its special value. Down: within, above,
    // below, below and at most the floor. State: as expected, or not.
    static constexpr std::uint8_t kWithinLimits = high_pressure::kWithinLimits;
    static constexpr std::uint8_t kAboveMax = high_pressure::kAboveMax;
    static constexpr std::uint8_t kBelowMin = high_pressure::kBelowMin;
    static constexpr std::uint8_t kAtFloor = high_pressure::kAtFloor;
    static constexpr std::uint8_t kAtSpecialValue = high_pressure::kAtSpecialValue;
    static constexpr std::uint8_t kUnexpectedState = high_pressure::kUnexpectedState;

    static constexpr const auto& kCalibrations = high_pressure::kCalibrations;
    static constexpr const auto& kLimitParameters = high_pressure::kLimitParameters;
    // Where each limit stands in kLimitParameters and in the limits looked up.
    static constexpr std::size_t kUp1Max = IndexOfLimit(kLimitParameters, "TiUp1Max_CA");
    static constexpr std::size_t kUp2Max = IndexOfLimit(kLimitParameters, "TiUp2Max_CA");
    static constexpr std::size_t kUp3Max = IndexOfLimit(kLimitParameters, "TiUp3Max_CA");
    static constexpr std::size_t kUp4Max = IndexOfLimit(kLimitParameters, "TiUp4Max_CA");
    static constexpr std::size_t kDown5aMin = IndexOfLimit(kLimitParameters, "TiDown5aMin_CA");
    static constexpr std::size_t kDown5bMin = IndexOfLimit(kLimitParameters, "TiDown5bMin_CA");
    static constexpr std::size_t kDown5cMin = IndexOfLimit(kLimitParameters, "TiDown5cMin_CA");
    static constexpr std::size_t kDown5aMax = IndexOfLimit(kLimitParameters, "TiDown5aMax_CA");
    static constexpr std::size_t kDown5bMax = IndexOfLimit(kLimitParameters, "TiDown5bMax_CA");
    static constexpr std::size_t kDown5cMax = IndexOfLimit(kLimitParameters, "TiDown5cMax_CA");

    // The test's constant limit table: every supported configuration, sorted by key.
    static std::span<const LimitEntry> LimitImage();

    explicit C_QRVHighPressureTest(EngineLog& log = SilentEngineLog()) : log_(log) {}

    std::int32_t ProcessCalcul() override;
    std::int32_t CheckLimits(const char* RefCalibration, const char* Vehicule, const char* ECU) override;
    std::int32_t GetCode(std::uint8_t* code) override;
    std::int32_t DecodeFrame(const std::uint8_t* frame, std::int32_t size) override;
    // The table becomes a copy of LimitImage().
    void InitLimitTable() override;

    // The test's measurements, in the order of the frame, and their verdicts in the same order.
    double TiUp1 = 0.0, TiUp2 = 0.0, TiUp3 = 0.0, TiUp4 = 0.0;
    double TiDown5a = 0.0, TiDown5b = 0.0;
    std::uint8_t StateByte = 0;
    double TiDown5c = 0.0;
    std::uint8_t TiUp1Verdict = 0, TiUp2Verdict = 0, TiUp3Verdict = 0, TiUp4Verdict = 0;
    std::uint8_t TiDown5aVerdict = 0, TiDown5bVerdict = 0;
    std::uint8_t StateVerdict = 0;
    std::uint8_t TiDown5cVerdict = 0;

    // The judged values of the description, in its order, and their verdicts.
    std::array<double, 7> JudgedValues() const {
        return {TiUp1, TiUp2, TiUp3, TiUp4, TiDown5a, TiDown5b, TiDown5c};
    }
    std::array<std::uint8_t, 7> JudgedVerdicts() const {
        return {TiUp1Verdict,    TiUp2Verdict,    TiUp3Verdict,   TiUp4Verdict,
                TiDown5aVerdict, TiDown5bVerdict, TiDown5cVerdict};
    }

  private:
    EngineLog& log_;
};

}  // namespace qrv
