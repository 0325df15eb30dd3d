// The run-up test, described: its export, frame, limits, codes and the words of its verdicts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine_tests/engine_test_description.h"
#include "qrv/qrv.h"

namespace qrv::run_up {

// Four big-endian 16-bit fields (one half per count), N1..N4; the other bytes are not read.
inline constexpr std::array<FrameField, 4> kFields = {{
    {"N1", 26, 2},
    {"N2", 42, 2},
    {"N3", 58, 2},
    {"N4", 74, 2},
}};

// Supported with every engine/vehicle pair of kSupportedPairs.
inline constexpr const auto& kCalibrations = kCalibrationsOneToFour;

// The limits, the same in every supported configuration, in the order they are looked up.
inline constexpr std::array<LimitParameter, 2> kLimitParameters = {{
    {"DeltaNx_Min_CA", -140},
    {"DeltaNx_Max_CA", 190},
}};

inline constexpr std::array<CodeDescription, 6> kCodes = {{
    QRV_DESCRIBED_CODE(QRV_RUN_UP_WITHIN_LIMITS, "all four deviations within their limits", true),
    QRV_DESCRIBED_CODE(QRV_RUN_UP_CYLINDER_1_LARGEST,
                       "cylinder 1 has the largest deviation and is out of limits", false),
    QRV_DESCRIBED_CODE(QRV_RUN_UP_CYLINDER_2_LARGEST,
                       "cylinder 2 has the largest deviation and is out of limits", false),
    QRV_DESCRIBED_CODE(QRV_RUN_UP_CYLINDER_3_LARGEST,
                       "cylinder 3 has the largest deviation and is out of limits", false),
    QRV_DESCRIBED_CODE(QRV_RUN_UP_CYLINDER_4_LARGEST,
                       "cylinder 4 has the largest deviation and is out of limits", false),
    QRV_DESCRIBED_CODE(QRV_RUN_UP_NO_SINGLE_LARGEST,
                       "any other case: a tie for the largest deviation, or cylinders out of limits none of "
                       "which has the largest deviation",
                       false),
}};

// Verdict of a cylinder: within the window, or outside it with a magnitude below or equal to the
// largest magnitude of the four deviations.
inline constexpr std::uint8_t kWithinLimits = 0;
inline constexpr std::uint8_t kOutOfLimits = 2;
inline constexpr std::uint8_t kLargestOutOfLimits = 4;

inline constexpr std::array<VerdictWords, 3> kVerdicts = {{
    {kWithinLimits, true, "within", ""},
    {kOutOfLimits, false, "OUT of limits, not the largest", "out"},
    {kLargestOutOfLimits, false, "OUT of limits, the largest", "out, the largest"},
}};

// The deviation of each cylinder's value from the mean of the other three.
inline constexpr std::array<JudgedValue, 4> kJudged = {{
    {"cyl 1", "DeltaNx_Min_CA", "DeltaNx_Max_CA", kVerdicts},
    {"cyl 2", "DeltaNx_Min_CA", "DeltaNx_Max_CA", kVerdicts},
    {"cyl 3", "DeltaNx_Min_CA", "DeltaNx_Max_CA", kVerdicts},
    {"cyl 4", "DeltaNx_Min_CA", "DeltaNx_Max_CA", kVerdicts},
}};

inline constexpr EngineTestDescription kDescription = {
    .className = "C_QRVRunUpTest",
    .commandName = "runup",
    .title = "run-up",
    .exportFunction = {"fnGetCodeForQRVRunUpTest", 3, "fnGetCodeForQRVRunUpTest:Param Error", kErrorLevel},
    .frameSize = QRV_HEADER_CONSTANT(QRV_RUN_UP_FRAME_SIZE),
    .sizeError = "QRVRunUpTest::Error Size Vector",
    .fields = kFields,
    .scaling = "one half per count",
    .calibrations = kCalibrations,
    .limits = kLimitParameters,
    .codes = kCodes,
    .specialValues = {},
    .judged = kJudged,
    .quantity = "deviation of each value from the mean of the other three (one half per count)",
    .rule = "within from {min} to {max}, a limit itself is within",
};

}  // namespace qrv::run_up
