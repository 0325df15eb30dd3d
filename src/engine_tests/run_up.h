// The run-up test: four values, one per cylinder; each value's deviation from the mean of the
// other three, judged against a closed window; the largest out-of-limit deviation is named.
#pragma once

#include <array>
#include <cstdint>

#include "core/c_qrv.h"
#include "core/configurations.h"
#include "core/engine_log.h"
#include "engine_tests/limit_parameter_names.h"

namespace qrv {

class C_QRVRunUpTest : public C_QRV {
  public:
    // Four big-endian 16-bit fields (one half per count) at 26, 42, 58 and 74.
    static constexpr std::int32_t kFrameSize = 80;

    // Verdict of a cylinder: within the window, or outside it with a magnitude below or equal to
    // the largest magnitude of the four deviations.
    static constexpr std::uint8_t kWithinLimits = 0;
    static constexpr std::uint8_t kOutOfLimits = 2;
    static constexpr std::uint8_t kLargestOutOfLimits = 4;

    // The limits, the same in every supported configuration, in the order they are looked up.
    static constexpr std::array<LimitParameter, 2> kLimitParameters = {{
        {limit_names::DeltaNx_Min_CA, -140},
        {limit_names::DeltaNx_Max_CA, 190},
    }};
    static ConstSpan<LimitParameter> LimitParameters() { return kLimitParameters; }

    explicit C_QRVRunUpTest(EngineLog& log = SilentEngineLog()) : log_(log) {}

    std::int32_t ProcessCalcul() override;
    std::int32_t CheckLimits(const char* RefCalibration, const char* Vehicule, const char* ECU) override;
    std::int32_t GetCode(std::uint8_t* code) override;
    std::int32_t DecodeFrame(const std::uint8_t* frame, std::int32_t size) override;
    void InitLimitTable() override;

    // The test's measurements and verdicts: the values, their deviations from the mean of the
    // other three, and the verdicts.
    double N1 = 0.0, N2 = 0.0, N3 = 0.0, N4 = 0.0;
    double DeltaN1 = 0.0, DeltaN2 = 0.0, DeltaN3 = 0.0, DeltaN4 = 0.0;
    std::uint8_t Verdict1 = 0, Verdict2 = 0, Verdict3 = 0, Verdict4 = 0;

  private:
    EngineLog& log_;
};

}  // namespace qrv
