// The compression test: two series of four readings, one per cylinder; each reading's deviation
// in percent from the mean of the other three of its series; the difference of the two series'
// deviations judged per cylinder against an open window.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/c_qrv.h"
#include "core/configurations.h"
#include "core/engine_log.h"
#include "core/limit_map.h"
#include "engine_tests/compression_description.h"
#include "engine_tests/limit_lookup.h"
#include "qrv/qrv.h"

namespace qrv {

class C_QRVCompTestII : public C_QRV {
  public:
    static constexpr const EngineTestDescription& kDescription = compression::kDescription;
    // What the test logs for a frame of another size (a literal, so that it is no copy of the description).
    static constexpr const char* kSizeError = kDescription.sizeError.data();

    // Eleven big-endian 32-bit fields: A1..A4, B1, -, B2, -, B3, -, B4.
    static constexpr std::int32_t kFrameSize = kDescription.frameSize.value;
    static constexpr std::array<std::int32_t, 8> kReadingOffsets = OffsetsOf(compression::kFields);
    static constexpr std::int32_t kReadingSize = 4;
    static_assert(kReadingOffsets.back() + kReadingSize == kFrameSize, "the frame ends with reading B4");

    // Verdict of a cylinder: its difference lies strictly inside the window, or not.
    static constexpr std::uint8_t kWithinLimits = compression::kWithinLimits;
    static constexpr std::uint8_t kOutOfLimits = compression::kOutOfLimits;

    static constexpr const auto& kCalibrations = compression::kCalibrations;
    static constexpr const auto& kLimitParameters = compression::kLimitParameters;
    // Where each limit stands in kLimitParameters and in the limits looked up.
    static constexpr std::size_t kMinLimit = IndexOfLimit(kLimitParameters, "DeviTotLimCx_Min_CA");
    static constexpr std::size_t kMaxLimit = IndexOfLimit(kLimitParameters, "DeviTotLimCx_Max_CA");

    // The code of a single cylinder out of limits, cylinder 1 first.
    static constexpr std::array<ResultCode, 4> kCylinderOutCodes = {
        QRV_COMPRESSION_CYLINDER_1_OUT, QRV_COMPRESSION_CYLINDER_2_OUT, QRV_COMPRESSION_CYLINDER_3_OUT,
        QRV_COMPRESSION_CYLINDER_4_OUT};

    // The test's constant limit table: every supported configuration, sorted by key.
    static std::span<const LimitEntry> LimitImage();

    explicit C_QRVCompTestII(EngineLog& log = SilentEngineLog()) : log_(log) {}

    std::int32_t ProcessCalcul() override;
    std::int32_t CheckLimits(const char* RefCalibration, const char* Vehicule, const char* ECU) override;
    std::int32_t GetCode(std::uint8_t* code) override;
    std::int32_t DecodeFrame(const std::uint8_t* frame, std::int32_t size) override;
    // The table becomes a copy of LimitImage().
    void InitLimitTable() override;

    // The test's measurements and verdicts: readings of series A and B per cylinder, their
    // deviations in percent, the judged differences (DeviA - DeviB) and the verdicts.
    double ValA1 = 0.0, ValA2 = 0.0, ValA3 = 0.0, ValA4 = 0.0;
    double ValB1 = 0.0, ValB2 = 0.0, ValB3 = 0.0, ValB4 = 0.0;
    double DeviA1 = 0.0, DeviA2 = 0.0, DeviA3 = 0.0, DeviA4 = 0.0;
    double DeviB1 = 0.0, DeviB2 = 0.0, DeviB3 = 0.0, DeviB4 = 0.0;
    double DeviTot1 = 0.0, DeviTot2 = 0.0, DeviTot3 = 0.0, DeviTot4 = 0.0;
    std::uint8_t Verdict1 = 0, Verdict2 = 0, Verdict3 = 0, Verdict4 = 0;

    // The judged values of the description, in its order, and their verdicts.
    std::array<double, 4> JudgedValues() const { return {DeviTot1, DeviTot2, DeviTot3, DeviTot4}; }
    std::array<std::uint8_t, 4> JudgedVerdicts() const { return {Verdict1, Verdict2, Verdict3, Verdict4}; }

  private:
    using Series = std::array<double, 4>;
    using SeriesOut = std::array<double*, 4>;

    // Stores the deviations of one series' readings; when a sum of three readings is 0 it logs
    // so and leaves the deviations as they are.
    void SeriesDeviations(const Series& readings, const SeriesOut& deviations) const;

    EngineLog& log_;
};

}  // namespace qrv
