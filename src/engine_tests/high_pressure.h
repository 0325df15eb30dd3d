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
#include "engine_tests/limit_lookup.h"
#include "engine_tests/limit_parameter_names.h"
#include "qrv/qrv.h"

namespace qrv {

class C_QRVHighPressureTest : public C_QRV {
  public:
    // Seven big-endian 16-bit fields (ten per count): TiUp1..TiUp4, TiDown5a, TiDown5b, TiDown5c;
    // the state byte between the last two.
    static constexpr std::int32_t kFrameSize = 31;
    static_assert(kFrameSize == QRV_HIGH_PRESSURE_FRAME_SIZE, "the size that the public header gives");
    static constexpr std::array<std::int32_t, 7> kValueOffsets = {1, 7, 13, 19, 24, 26, 29};
    static constexpr std::int32_t kValueSize = 2;
    static constexpr std::int32_t kStateOffset = 28;
    static_assert(kValueOffsets.back() + kValueSize == kFrameSize, "the frame ends with TiDown5c");
    static_assert(kStateOffset < kFrameSize);

    // The fourth Up value's special value, with a verdict of its own.
    static constexpr double kTiUp4Special = 5000.0;
    // A Down value below its window and at most this is set apart from one merely low.
    static constexpr double kTiDownFloor = 10.0;
    // The state byte value under which the code depends on the Up verdicts alone.
    static constexpr std::uint8_t kExpectedState = 4;

    // Verdict values. Up: within, above. TiUp4 also: at its special value. Down: within, above,
    // below, below and at most the floor. State: as expected, or not.
    static constexpr std::uint8_t kWithinLimits = 0;
    static constexpr std::uint8_t kAboveMax = 1;
    static constexpr std::uint8_t kBelowMin = 2;
    static constexpr std::uint8_t kAtFloor = 3;
    static constexpr std::uint8_t kAtSpecialValue = 255;
    static constexpr std::uint8_t kUnexpectedState = 255;

    // Supported with every engine/vehicle pair of kSupportedPairs.
    static constexpr const auto& kCalibrations = kCalibrationsOneToThree;

    // The limits, the same in every supported configuration, in the order they are looked up.
    static constexpr std::array<LimitParameter, 10> kLimitParameters = {{
        {limit_names::TiUp1Max_CA, 300},
        {limit_names::TiUp2Max_CA, 260},
        {limit_names::TiUp3Max_CA, 240},
        {limit_names::TiUp4Max_CA, 230},
        {limit_names::TiDown5aMin_CA, 110},
        {limit_names::TiDown5bMin_CA, 350},
        {limit_names::TiDown5cMin_CA, 430},
        {limit_names::TiDown5aMax_CA, 600},
        {limit_names::TiDown5bMax_CA, 1860},
        {limit_names::TiDown5cMax_CA, 3600},
    }};
    // Where each limit stands in kLimitParameters and in the limits looked up.
    static constexpr std::size_t kUp1Max = IndexOfLimit(kLimitParameters, limit_names::TiUp1Max_CA);
    static constexpr std::size_t kUp2Max = IndexOfLimit(kLimitParameters, limit_names::TiUp2Max_CA);
    static constexpr std::size_t kUp3Max = IndexOfLimit(kLimitParameters, limit_names::TiUp3Max_CA);
    static constexpr std::size_t kUp4Max = IndexOfLimit(kLimitParameters, limit_names::TiUp4Max_CA);
    static constexpr std::size_t kDown5aMin = IndexOfLimit(kLimitParameters, limit_names::TiDown5aMin_CA);
    static constexpr std::size_t kDown5bMin = IndexOfLimit(kLimitParameters, limit_names::TiDown5bMin_CA);
    static constexpr std::size_t kDown5cMin = IndexOfLimit(kLimitParameters, limit_names::TiDown5cMin_CA);
    static constexpr std::size_t kDown5aMax = IndexOfLimit(kLimitParameters, limit_names::TiDown5aMax_CA);
    static constexpr std::size_t kDown5bMax = IndexOfLimit(kLimitParameters, limit_names::TiDown5bMax_CA);
    static constexpr std::size_t kDown5cMax = IndexOfLimit(kLimitParameters, limit_names::TiDown5cMax_CA);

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

  private:
    EngineLog& log_;
};

}  // namespace qrv
