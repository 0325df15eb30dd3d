#include "judging/meanings.h"

#include <array>
#include <cstdio>
#include <span>

#include "qrv/qrv.h"

namespace qrv::tool {

namespace {

struct CodeMeaningRow {
    Code code;
    std::string_view meaning;
};

constexpr CodeMeaningRow kCompressionMeanings[] = {
    {QRV_COMPRESSION_WITHIN_LIMITS, "every cylinder within its limits"},
    {QRV_COMPRESSION_CYLINDER_1_OUT, "cylinder 1 out of limits"},
    {QRV_COMPRESSION_CYLINDER_2_OUT, "cylinder 2 out of limits"},
    {QRV_COMPRESSION_CYLINDER_3_OUT, "cylinder 3 out of limits"},
    {QRV_COMPRESSION_CYLINDER_4_OUT, "cylinder 4 out of limits"},
    {QRV_COMPRESSION_SEVERAL_OUT, "two or more cylinders out of limits"},
};

constexpr CodeMeaningRow kHighPressureMeanings[] = {
    {QRV_HIGH_PRESSURE_WITHIN_LIMITS, "all values within their limits"},
    {QRV_HIGH_PRESSURE_UP_ABOVE, "down values within their windows, some up value above its limit"},
    {QRV_HIGH_PRESSURE_UP4_SPECIAL_DOWN_BELOW,
     "up value 4 at its special value 5000 with down values below their windows"},
    {QRV_HIGH_PRESSURE_DOWN_BELOW, "some down value below its window"},
    {QRV_HIGH_PRESSURE_STATE_UP_WITHIN, "state 4 and every up value within its limit"},
    {QRV_HIGH_PRESSURE_STATE_UP_ABOVE, "state 4 and some up value above its limit"},
    {QRV_HIGH_PRESSURE_DOWN_ABOVE, "some down value above its window, none below"},
};

constexpr CodeMeaningRow kRunUpMeanings[] = {
    {QRV_RUN_UP_WITHIN_LIMITS, "all four deviations within their limits"},
    {QRV_RUN_UP_CYLINDER_1_LARGEST, "cylinder 1 has the largest deviation and is out of limits"},
    {QRV_RUN_UP_CYLINDER_2_LARGEST, "cylinder 2 has the largest deviation and is out of limits"},
    {QRV_RUN_UP_CYLINDER_3_LARGEST, "cylinder 3 has the largest deviation and is out of limits"},
    {QRV_RUN_UP_CYLINDER_4_LARGEST, "cylinder 4 has the largest deviation and is out of limits"},
    {QRV_RUN_UP_NO_SINGLE_LARGEST,
     "no single cylinder stands out: a tie for the largest deviation, or cylinders out of limits none of "
     "which has the largest deviation"},
};

// The meanings of each test's codes, in the order of kAllTestKinds.
constexpr std::array<std::span<const CodeMeaningRow>, kTestKindCount> kMeanings = {
    kCompressionMeanings, kHighPressureMeanings, kRunUpMeanings};

// The library compares the calibration exactly: "1" is not "01". The two-digit form of a one-digit
// calibration when that form has limits in the configuration, else "".
std::string TwoDigitCalibration(TestKind kind, const Configuration& configuration) {
    const std::string& calibration = configuration.calibration;
    if (calibration.size() != 1 || calibration[0] < '0' || calibration[0] > '9') {
        return {};
    }
    Configuration padded = configuration;
    padded.calibration = "0" + calibration;
    return IsSupported(kind, padded) ? padded.calibration : std::string();
}

}  // namespace

std::string_view CodeMeaning(TestKind kind, Code code) {
    if (code == kNoVerdictCode) {
        return "no verdict";
    }
    for (const CodeMeaningRow& row : kMeanings[static_cast<std::size_t>(kind)]) {
        if (row.code == code) {
            return row.meaning;
        }
    }
    return "not a code of this test";
}

std::string ExplainedMeaning(TestKind kind, Code code, const Configuration& configuration) {
    std::string meaning(CodeMeaning(kind, code));
    if (code != kNoVerdictCode) {
        return meaning;
    }
    if (!IsSupported(kind, configuration)) {
        const std::string padded = TwoDigitCalibration(kind, configuration);
        meaning += ": the " + std::string(Title(kind)) + " test has no limits for ECU " + configuration.ecu +
                   ", vehicle " + configuration.vehicle + ", calibration " + configuration.calibration +
                   (padded.empty() ? " (see qrv configs " + std::string(CommandName(kind)) + ")"
                                   : " (calibrations are two digits: " + padded + ")");
    } else {
        meaning += ": the library refused the call (see its log)";
    }
    return meaning;
}

std::string CodeNumbers(Code code) {
    char text[16];
    std::snprintf(text, sizeof text, "%u (0x%02x)", static_cast<unsigned>(code), static_cast<unsigned>(code));
    return text;
}

std::string DescribeCode(TestKind kind, Code code, const Configuration& configuration) {
    return CodeNumbers(code) + ": " + ExplainedMeaning(kind, code, configuration);
}

}  // namespace qrv::tool
