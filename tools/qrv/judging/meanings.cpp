#include "judging/meanings.h"

#include <cstdio>

namespace qrv::tool {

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
        meaning += ": the " + std::string(Title(kind)) + " test has no limits for ECU " + configuration.ecu +
                   ", vehicle " + configuration.vehicle + ", calibration " + configuration.calibration +
                   " (see qrv configs " + std::string(CommandName(kind)) + ")";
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
