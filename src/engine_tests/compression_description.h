// The compression test, described: its export, frame, limits, codes and the words of its verdicts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine_tests/engine_test_description.h"
#include "qrv/qrv.h"

namespace qrv::compression {

// Eleven big-endian 32-bit fields: A1..A4, B1, -, B2, -, B3, -, B4.
inline constexpr std::array<FrameField, 8> kFields = {{
    {"A1", 0, 4},
    {"A2", 4, 4},
    {"A3", 8, 4},
    {"A4", 12, 4},
    {"B1", 16, 4},
    {"B2", 24, 4},
    {"B3", 32, 4},
    {"B4", 40, 4},
}};

// Supported with every engine/vehicle pair of kSupportedPairs.
inline constexpr const auto& kCalibrations = kCalibrationsOneToFour;

// The limits, the same in every supported configuration, in the order they are looked up.
inline constexpr std::array<LimitParameter, 2> kLimitParameters = {{
    {"DeviTotLimCx_Min_CA", -7},
    {"DeviTotLimCx_Max_CA", 100},
}};

inline constexpr std::array<CodeDescription, 6> kCodes = {{
    QRV_DESCRIBED_CODE(QRV_COMPRESSION_WITHIN_LIMITS, "every cylinder within its limits", true),
    QRV_DESCRIBED_CODE(QRV_COMPRESSION_CYLINDER_1_OUT, "cylinder 1 alone out of limits", false),
    QRV_DESCRIBED_CODE(QRV_COMPRESSION_CYLINDER_2_OUT, "cylinder 2 alone out of limits", false),
    QRV_DESCRIBED_CODE(QRV_COMPRESSION_CYLINDER_3_OUT, "cylinder 3 alone out of limits", false),
    QRV_DESCRIBED_CODE(QRV_COMPRESSION_CYLINDER_4_OUT, "cylinder 4 alone out of limits", false),
    QRV_DESCRIBED_CODE(QRV_COMPRESSION_SEVERAL_OUT, "two or more cylinders out of limits", false),
}};

// Verdict of a cylinder: its difference lies strictly inside the window, or not.
inline constexpr std::uint8_t kWithinLimits = 0;
inline constexpr std::uint8_t kOutOfLimits = 255;

inline constexpr std::array<VerdictWords, 2> kVerdicts = {{
    {kWithinLimits, true, "within", ""},
    {kOutOfLimits, false, "OUT of limits", "out"},
}};

// The difference of the two series' deviations of each cylinder.
inline constexpr std::array<JudgedValue, 4> kJudged = {{
    {"cyl 1", "DeviTotLimCx_Min_CA", "DeviTotLimCx_Max_CA", kVerdicts},
    {"cyl 2", "DeviTotLimCx_Min_CA", "DeviTotLimCx_Max_CA", kVerdicts},
    {"cyl 3", "DeviTotLimCx_Min_CA", "DeviTotLimCx_Max_CA", kVerdicts},
    {"cyl 4", "DeviTotLimCx_Min_CA", "DeviTotLimCx_Max_CA", kVerdicts},
}};

inline constexpr EngineTestDescription kDescription = {
    .className = "C_QRVCompTestII",
    .commandName = "comp",
    .title = "compression",
    .exportFunction = {"fnGetCodeForQRVCompTestII", 1, "fnGetCodeForQRVCompTestII:Param Error", kErrorLevel},
    .frameSize = QRV_HEADER_CONSTANT(QRV_COMPRESSION_FRAME_SIZE),
    .sizeError = "QRVCompTestII::Error Size Vector",
    .fields = kFields,
    .scaling = "none",
    .calibrations = kCalibrations,
    .limits = kLimitParameters,
    .codes = kCodes,
    .specialValues = {},
    .judged = kJudged,
    .quantity = "difference A - B of the deviations from the mean of the other three, in percent",
    .rule = "within only strictly between {min} and {max}",
};

}  // namespace qrv::compression
