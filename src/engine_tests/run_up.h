// The run-up test: four values, one per cylinder; each value's deviation from the mean of the
// other three, judged against a closed window; the largest out-of-limit deviation is named.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/c_qrv.h"
#include "core/configurations.h"
#include "core/engine_log.h"
#include "core/limit_map.h"
#include "engine_tests/limit_lookup.h"
#include "engine_tests/run_up_description.h"
#include "qrv/qrv.h"

namespace qrv {

class C_QRVRunUpTest : public C_QRV {
  public:
    static constexpr const EngineTestDescription& kDescription = run_up::kDescription;
    // What the test logs for a frame of another size (a literal, so that it is no copy of the description).
    static constexpr const char* kSizeError = kDescription.sizeError.data();

    // Four big-endian 16-bit fields (one half per count), N1..N4; the last four bytes are not read.
    static constexpr std::int32_t kFrameSize = kDescription.frameSize.value;
    static constexpr std::array<std::int32_t, 4> kValueOffsets = OffsetsOf(run_up::kFields);
    static constexpr std::int32_t kValueSize = 2;
    static_assert(kValueOffsets.back() + kValueSize <= kFrameSize);

    // Verdict of a cylinder: within the window, or outside it with a magnitude below or equal to
    // the largest magnitude of the four deviations.
    static constexpr std::uint8_t kWithinLimits = run_up::kWithinLimits;
    static constexpr std::uint8_t kOutOfLimits = run_up::kOutOfLimits;
    static constexpr std::uint8_t kLargestOutOfLimits = run_up::kLargestOutOfLimits;

    static constexpr const auto& kCalibrations = run_up::kCalibrations;
    static constexpr const auto& kLimitParameters = run_up::kLimitParameters;
    // Where each limit stands in kLimitParameters and in the limits looked up.
    static constexpr std::size_t kMinLimit = IndexOfLimit(kLimitParameters, "DeltaNx_Min_CA");
    static constexpr std::size_t kMaxLimit = IndexOfLimit(kLimitParameters, "DeltaNx_Max_CA");

    // The code of a cylinder that alone has the largest deviation, out of limits; cylinder 1 first.
    static constexpr std::array<ResultCode, 4> kLargestOutCodes = {
        QRV_RUN_UP_CYLINDER_1_LARGEST, QRV_RUN_UP_CYLINDER_2_LARGEST, QRV_RUN_UP_CYLINDER_3_LARGEST,
        QRV_RUN_UP_CYLINDER_4_LARGEST};

    // The test's constant limit table: every supported configuration, sorted by key.
    static std::span<const LimitEntry> LimitImage();

    explicit C_QRVRunUpTest(EngineLog& log = SilentEngineLog()) : log_(log) {}

    std::int32_t ProcessCalcul() override;
    std::int32_t CheckLimits(const char* RefCalibration, const char* Vehicule, const char* ECU) override;
    std::int32_t GetCode(std::uint8_t* code) override;
    std::int32_t DecodeFrame(const std::uint8_t* frame, std::int32_t size) override;
    // The table becomes a copy of LimitImage().
    void InitLimitTable() override;

    // The test's measurements and verdicts: the values, their deviations from the mean of the
    // other three, and the verdicts.
    double N1 = 0.0, N2 = 0.0, N3 = 0.0, N4 = 0.0;
    double DeltaN1 = 0.0, DeltaN2 = 0.0, DeltaN3 = 0.0, DeltaN4 = 0.0;
    std::uint8_t Verdict1 = 0, Verdict2 = 0, Verdict3 = 0, Verdict4 = 0;

    // The judged values of the description, in its order, and their verdicts.
    std::array<double, 4> JudgedValues() const { return {DeltaN1, DeltaN2, DeltaN3, DeltaN4}; }
    std::array<std::uint8_t, 4> JudgedVerdicts() const { return {Verdict1, Verdict2, Verdict3, Verdict4}; }

  private:
    EngineLog& log_;
};

}  // namespace qrv
