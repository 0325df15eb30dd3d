// The high-pressure test, described: its export, frame, limits, codes, special values and the
// words of its verdicts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine_tests/engine_test_description.h"
#include "qrv/qrv.h"

namespace qrv::high_pressure {

// Seven big-endian 16-bit fields (ten per count) and the state byte between the last two.
inline constexpr std::array<FrameField, 8> kFields = {{
    {"TiUp1", 1, 2},
    {"TiUp2", 7, 2},
    {"TiUp3", 13, 2},
    {"TiUp4", 19, 2},
    {"TiDown5a", 24, 2},
    {"TiDown5b", 26, 2},
    {"state byte", 28, 1},
    {"TiDown5c", 29, 2},
}};

// Supported with every engine/vehicle pair of kSupportedPairs.
inline constexpr const auto& kCalibrations = kCalibrationsOneToThree;

// The limits, the same in every supported configuration, in the order they are looked up.
inline constexpr std::array<LimitParameter, 10> kLimitParameters = {{
    {"TiUp1Max_CA", 300},
    {"TiUp2Max_CA", 260},
    {"TiUp3Max_CA", 240},
    {"TiUp4Max_CA", 230},
    {"TiDown5aMin_CA", 110},
    {"TiDown5bMin_CA", 350},
    {"TiDown5cMin_CA", 430},
    {"TiDown5aMax_CA", 600},
    {"TiDown5bMax_CA", 1860},
    {"TiDown5cMax_CA", 3600},
}};

// In the order in which the rules are tried: the first rule that holds gives the code.
inline constexpr std::array<CodeDescription, 7> kCodes = {{
    QRV_DESCRIBED_CODE(QRV_HIGH_PRESSURE_STATE_UP_WITHIN, "state byte 4 and every Up value within its limit",
                       true),
    QRV_DESCRIBED_CODE(QRV_HIGH_PRESSURE_STATE_UP_ABOVE, "state byte 4 and some Up value above its limit",
                       false),
    QRV_DESCRIBED_CODE(QRV_HIGH_PRESSURE_WITHIN_LIMITS, "all values within their limits", true),
    QRV_DESCRIBED_CODE(QRV_HIGH_PRESSURE_UP_ABOVE,
                       "Down values within their windows, some Up value above its limit", false),
    QRV_DESCRIBED_CODE(QRV_HIGH_PRESSURE_DOWN_ABOVE, "some Down value above its window, none below", false),
    QRV_DESCRIBED_CODE(QRV_HIGH_PRESSURE_DOWN_BELOW,
                       "some Down value below its window (and the fourth Up value not at 5000, or one of the "
                       "particular combinations of low Down values)",
                       false),
    QRV_DESCRIBED_CODE(QRV_HIGH_PRESSURE_UP4_SPECIAL_DOWN_BELOW,
                       "the fourth Up value at its special value 5000, with Down values below their windows",
                       false),
}};

inline constexpr std::array<SpecialValue, 3> kSpecialValues = {{
    {"TiUp4Special", 5000.0, "the fourth Up value's special value, with a verdict of its own"},
    {"TiDownFloor", 10.0, "a Down value below its window and at most this is set apart from one merely low"},
    {"ExpectedState", 4.0, "the state byte under which the code depends on the Up verdicts alone"},
}};

// Verdict values. Up: within, above. TiUp4 also: at its special value. Down: within, above,
// below, below and at most the floor. State: as expected, or not.
inline constexpr std::uint8_t kWithinLimits = 0;
inline constexpr std::uint8_t kAboveMax = 1;
inline constexpr std::uint8_t kBelowMin = 2;
inline constexpr std::uint8_t kAtFloor = 3;
inline constexpr std::uint8_t kAtSpecialValue = 255;
inline constexpr std::uint8_t kUnexpectedState = 255;

inline constexpr std::array<VerdictWords, 2> kUpVerdicts = {{
    {kWithinLimits, true, "within", ""},
    {kAboveMax, false, "ABOVE its limit", "above"},
}};
inline constexpr std::array<VerdictWords, 3> kUp4Verdicts = {{
    {kWithinLimits, true, "within", ""},
    {kAboveMax, false, "ABOVE its limit", "above"},
    {kAtSpecialValue, false, "AT the special value 5000", "at 5000"},
}};
inline constexpr std::array<VerdictWords, 4> kDownVerdicts = {{
    {kWithinLimits, true, "within", ""},
    {kAboveMax, false, "ABOVE its window", "above"},
    {kBelowMin, false, "BELOW its window", "below"},
    {kAtFloor, false, "BELOW its window, at most 10", "below, <= 10"},
}};

// The Up values against their upper limits, the Down values against their windows.
inline constexpr std::array<JudgedValue, 7> kJudged = {{
    {"TiUp1", "", "TiUp1Max_CA", kUpVerdicts},
    {"TiUp2", "", "TiUp2Max_CA", kUpVerdicts},
    {"TiUp3", "", "TiUp3Max_CA", kUpVerdicts},
    {"TiUp4", "", "TiUp4Max_CA", kUp4Verdicts},
    {"TiDown5a", "TiDown5aMin_CA", "TiDown5aMax_CA", kDownVerdicts},
    {"TiDown5b", "TiDown5bMin_CA", "TiDown5bMax_CA", kDownVerdicts},
    {"TiDown5c", "TiDown5cMin_CA", "TiDown5cMax_CA", kDownVerdicts},
}};

inline constexpr EngineTestDescription kDescription = {
    .className = "C_QRVHighPressureTest",
    .commandName = "hp",
    .title = "high-pressure",
    .exportFunction = {"fnGetCodeForQRVHighPressureTest", 2, "fnGetCodeForQRVHighPressureTest: Param Error",
                       kInfoLevel},
    .frameSize = QRV_HEADER_CONSTANT(QRV_HIGH_PRESSURE_FRAME_SIZE),
    .sizeError = "QRVHighPressureTest::Error Size Vector",
    .fields = kFields,
    .scaling = "ten per count",
    .calibrations = kCalibrations,
    .limits = kLimitParameters,
    .codes = kCodes,
    .specialValues = kSpecialValues,
    .judged = kJudged,
    .quantity = "values, ten per count",
    .rule = "each against its own limits, a limit itself is within",
};

}  // namespace qrv::high_pressure
