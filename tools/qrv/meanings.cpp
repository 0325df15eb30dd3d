/*
 * Puts the codes of the tests into words. CodeMeaning looks a code up in the table of its test,
 * ExplainedMeaning adds the likely cause when there was no verdict, and DescribeCode puts the
 * number in front. The tables are indexed by the code less 16, so the order of their texts is the
 * meaning of the codes.
 */
#include "meanings.h"

#include <array>
#include <cstdio>

namespace qrv::tool {

namespace {

constexpr Code kFirstVerdictCode = 16;

// Meanings of the codes 16 upwards, by test; an empty text ends a test's list.
constexpr std::array<std::string_view, 7> kCompressionMeanings = {"every cylinder within its limits",
                                                                  "cylinder 1 out of limits",
                                                                  "cylinder 2 out of limits",
                                                                  "cylinder 3 out of limits",
                                                                  "cylinder 4 out of limits",
                                                                  "two or more cylinders out of limits",
                                                                  ""};

// All seven places are used here, so this test's codes run to 22, while the lists of the other two
// end at 21.
constexpr std::array<std::string_view, 7> kHighPressureMeanings = {
    "all values within their limits",
    "down values within their windows, some up value above its limit",
    "up value 4 at its special value 5000 with down values below their windows",
    "some down value below its window",
    "state 4 and every up value within its limit",
    "state 4 and some up value above its limit",
    "some down value above its window, none below"};

constexpr std::array<std::string_view, 7> kRunUpMeanings = {
    "all four deviations within their limits",
    "cylinder 1 has the largest deviation and is out of limits",
    "cylinder 2 has the largest deviation and is out of limits",
    "cylinder 3 has the largest deviation and is out of limits",
    "cylinder 4 has the largest deviation and is out of limits",
    "no single cylinder stands out: a tie for the largest deviation, or cylinders out of limits none of "
    "which has the largest deviation",
    ""};

const std::array<std::string_view, 7>& MeaningsOf(TestKind kind) {
    switch (kind) {
        case TestKind::Compression:
            return kCompressionMeanings;
        case TestKind::HighPressure:
            return kHighPressureMeanings;
        case TestKind::RunUp:
            break;
    }
    return kRunUpMeanings;
}

}  // namespace

// For Compression, code 18 has index 2 and gives "cylinder 2 out of limits".
std::string_view CodeMeaning(TestKind kind, Code code) {
    if (code == kNoVerdictCode) {
        return "no verdict";
    }
    const auto& meanings = MeaningsOf(kind);
    // The bounds are checked before the table is touched: a code below 16 would give a negative
    // index, and 23 gives 7, one past the end. Code 22 of Compression or RunUp is inside the table
    // but meets the empty text, so it counts as unknown.
    if (code >= kFirstVerdictCode && code - kFirstVerdictCode < static_cast<int>(meanings.size()) &&
        !meanings[code - kFirstVerdictCode].empty()) {
        return meanings[code - kFirstVerdictCode];
    }
    return "not a code of this test";
}

std::string ExplainedMeaning(TestKind kind, Code code, const Configuration& configuration) {
    std::string meaning(CodeMeaning(kind, code));
    if (code != kNoVerdictCode) {
        return meaning;
    }
    // Asked only when there is no verdict. An unsupported configuration explains it by itself;
    // with a supported one the cause must lie in the call, and the library's log has the details.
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
    // Code 16 gives "16 (0x10)". The size passed to snprintf keeps the text within the buffer, its
    // closing zero included.
    char text[16];
    std::snprintf(text, sizeof text, "%u (0x%02x)", static_cast<unsigned>(code), static_cast<unsigned>(code));
    return text;
}

std::string DescribeCode(TestKind kind, Code code, const Configuration& configuration) {
    return CodeNumbers(code) + ": " + ExplainedMeaning(kind, code, configuration);
}

}  // namespace qrv::tool
