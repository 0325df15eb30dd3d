#include "judging/meanings.h"

#include <cstdio>

namespace qrv::tool {

namespace {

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
    for (const CodeDescription& described : DescriptionOf(kind).codes) {
        if (described.value == code) {
            return described.meaning;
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
