// What a test's description must be, checked when the library is compiled: each rule a
// static_assert whose message says what to mend.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine_tests/engine_test_description.h"

namespace qrv::engine_test_checks {

// Codes of a verdict: from 16 upwards, not the no-verdict code, each one once.
constexpr bool CodesAreVerdicts(std::span<const CodeDescription> codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i].value < 16 || codes[i].value == kNoVerdict || codes[i].meaning.empty()) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (codes[j].value == codes[i].value) {
                return false;
            }
        }
    }
    return !codes.empty();
}

// Fields of 1, 2 or 4 bytes inside the frame, in ascending order, none over another.
constexpr bool FieldsLieInTheFrame(std::span<const FrameField> fields, std::int32_t frameSize) {
    std::int32_t end = 0;
    for (const FrameField& field : fields) {
        if ((field.size != 1 && field.size != 2 && field.size != 4) || field.offset < end ||
            field.offset + field.size > frameSize || field.name.empty()) {
            return false;
        }
        end = field.offset + field.size;
    }
    return !fields.empty();
}

constexpr bool IsLimit(std::span<const LimitParameter> limits, std::string_view name) {
    for (const LimitParameter& limit : limits) {
        if (limit.name == name) {
            return true;
        }
    }
    return false;
}

// Each judged value names limits of the test (an upper one at least) and has a verdict within
// its limits, each verdict value once.
constexpr bool JudgedValuesAreSound(std::span<const JudgedValue> judged,
                                    std::span<const LimitParameter> limits) {
    for (const JudgedValue& value : judged) {
        if (!IsLimit(limits, value.maxLimit) ||
            (!value.minLimit.empty() && !IsLimit(limits, value.minLimit))) {
            return false;
        }
        bool within = false;
        for (std::size_t i = 0; i < value.verdicts.size(); ++i) {
            within = within || value.verdicts[i].within;
            for (std::size_t j = 0; j < i; ++j) {
                if (value.verdicts[j].value == value.verdicts[i].value) {
                    return false;
                }
            }
        }
        if (!within) {
            return false;
        }
    }
    return !judged.empty();
}

// qrv's name of a test: lower-case letters and digits, as in batch files and example frame names.
constexpr bool IsCommandName(std::string_view name) {
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return !name.empty();
}

template <typename Test>
struct SoundTest {
    static constexpr const EngineTestDescription& kDescription = Test::kDescription;

    static_assert(
        kDescription.className.size() > 0 && IsCommandName(kDescription.commandName) &&
            !kDescription.title.empty(),
        "a test needs its class name, a command name of lower-case letters and digits, and a title");
    static_assert(CodesAreVerdicts(kDescription.codes),
                  "a test's codes are 16 or more, not 255, each once, each with its meaning");
    static_assert(kDescription.frameSize.value > 0 &&
                      FieldsLieInTheFrame(kDescription.fields, kDescription.frameSize.value),
                  "the fields of the frame lie inside it in ascending order, each of 1, 2 or 4 bytes");
    static_assert(!kDescription.calibrations.empty() && !kDescription.limits.empty(),
                  "a test has calibration references and limits");
    static_assert(JudgedValuesAreSound(kDescription.judged, kDescription.limits),
                  "each judged value names limits of the test and has a verdict within them");
    static_assert(
        !kDescription.exportFunction.name.empty() && !kDescription.exportFunction.parameterError.empty() &&
            (kDescription.exportFunction.parameterErrorLevel == kErrorLevel ||
             kDescription.exportFunction.parameterErrorLevel == kInfoLevel) &&
            !kDescription.sizeError.empty(),
        "the export has its name, its parameter error at ERROR or INFO, and the test its size error");
    static_assert(Test::kFrameSize == kDescription.frameSize.value,
                  "the class reads frames of the described size");
    static_assert(
        std::tuple_size_v<decltype(std::declval<const Test&>().JudgedValues())> ==
                kDescription.judged.size() &&
            std::tuple_size_v<decltype(std::declval<const Test&>().JudgedVerdicts())> ==
                kDescription.judged.size(),
        "JudgedValues() and JudgedVerdicts() of the class give one value per judged value described");
    static constexpr bool kChecked = true;
};

// No two tests with the same command name, export name or ordinal, and none with fnGetVersion's.
template <std::size_t Count>
constexpr bool TestsKeepApart(const std::array<const EngineTestDescription*, Count>& tests,
                              std::uint16_t versionOrdinal) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (tests[i]->exportFunction.ordinal == versionOrdinal) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (tests[i]->commandName == tests[j]->commandName ||
                tests[i]->exportFunction.name == tests[j]->exportFunction.name ||
                tests[i]->exportFunction.ordinal == tests[j]->exportFunction.ordinal) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace qrv::engine_test_checks
