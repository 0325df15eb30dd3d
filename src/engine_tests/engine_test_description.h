// What an engine test is besides its calculation, as constant data: its names, its export with
// the texts that the export logs, its frame, its calibrations and limits, its result codes with
// their meanings, the special values of its rules, and the words in which reports show its
// verdicts. Each test describes itself once, in <test>_description.h beside its class; the
// library's exports, the tool's names, meanings and reports, the tests, the benchmarks and the
// fuzz targets read it there, and the checks of the docs compare the pages with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/c_qrv.h"
#include "core/configurations.h"
#include "support/log_level_numbers.h"

namespace qrv {

// A result code of the test: its value and the name of its constant in the public header, its
// meaning in one line, and whether it says that the frame's values are within their limits.
struct CodeDescription {
    ResultCode value;
    std::string_view name;
    std::string_view meaning;
    bool withinLimits;
};

// The description of the code whose constant the public header names constant. The value is the
// header's own, so the header and the description cannot disagree.
#define QRV_DESCRIBED_CODE(constant, meaning, withinLimits) \
    ::qrv::CodeDescription {                                \
        constant, #constant, meaning, withinLimits          \
    }

// A number of the public header, with the name of its constant.
struct HeaderConstant {
    std::int32_t value;
    std::string_view name;
};

#define QRV_HEADER_CONSTANT(constant) \
    ::qrv::HeaderConstant {           \
        constant, #constant           \
    }

// The export that runs the test: its name, its ordinal in the Windows export table, and the
// message that it logs, at its level, when it refuses its arguments.
struct ExportDescription {
    std::string_view name;
    std::uint16_t ordinal;
    std::string_view parameterError;
    LogLevel parameterErrorLevel;
};

// A field of the frame that the test reads: its name, the byte where it starts and its size in
// bytes (several bytes are big-endian).
struct FrameField {
    std::string_view name;
    std::int32_t offset;
    std::int32_t size;
};

// A number of the test's rules that is not a limit of its table: its name, its value and what it
// stands for.
struct SpecialValue {
    std::string_view name;
    double value;
    std::string_view meaning;
};

// A verdict that a judged value can get, in the words of the reports: whether it counts as
// within its limits, the verdict in words ("ABOVE its limit") and the short mark of a value out of
// its limits ("above").
struct VerdictWords {
    std::uint8_t value;
    bool within;
    std::string_view text;
    std::string_view mark;
};

// A value that the test judges: its name in the reports, its limits by parameter name (no lower
// limit when minLimit is empty: the value has an upper limit only), and the words of the verdicts
// it can get.
struct JudgedValue {
    std::string_view name;
    std::string_view minLimit;
    std::string_view maxLimit;
    std::span<const VerdictWords> verdicts;
};

// Every text is a string literal, so that a text the library logs ends with its NUL. The arrays
// that a description views name their element type and size: the mingw-w64 GCC defines an inline
// array whose type it deduced in every object that uses it, which the link refuses.
struct EngineTestDescription {
    std::string_view className;    // "C_QRVCompTestII"
    std::string_view commandName;  // "comp": qrv's name of the test, in batch files and example frame names
    std::string_view title;        // "compression": the test in messages and reports
    ExportDescription exportFunction;
    HeaderConstant frameSize;    // the public header's constant of the frame size
    std::string_view sizeError;  // what the test logs for a frame of another size
    std::span<const FrameField> fields;
    std::string_view scaling;  // what one count of a field is worth: "none", "ten per count"
    std::span<const std::string_view> calibrations;
    std::span<const LimitParameter> limits;  // in the order in which the test looks them up
    std::span<const CodeDescription> codes;
    std::span<const SpecialValue> specialValues;
    std::span<const JudgedValue> judged;  // in the order of the class's JudgedValues()
    std::string_view quantity;            // what the judged values are
    // How they are judged; "{min}" and "{max}" stand for the limits that every value shares.
    std::string_view rule;
};

// The offset of each field, for a class that reads the fields without holding their names.
template <std::size_t Count>
consteval std::array<std::int32_t, Count> OffsetsOf(const std::array<FrameField, Count>& fields) {
    std::array<std::int32_t, Count> offsets{};
    for (std::size_t i = 0; i < Count; ++i) {
        offsets[i] = fields[i].offset;
    }
    return offsets;
}

// Not defined: reached only when a lookup below is given a name that its list lacks, which stops
// the build there.
void NoSuchNameInTheDescription();

// The index of the limit parameter called name in limits.
consteval std::size_t IndexOfLimit(std::span<const LimitParameter> limits, std::string_view name) {
    for (std::size_t i = 0; i < limits.size(); ++i) {
        if (limits[i].name == name) {
            return i;
        }
    }
    NoSuchNameInTheDescription();
    return limits.size();
}

// The value of the special value called name.
consteval double SpecialValueOf(std::span<const SpecialValue> values, std::string_view name) {
    for (const SpecialValue& value : values) {
        if (value.name == name) {
            return value.value;
        }
    }
    NoSuchNameInTheDescription();
    return 0.0;
}

// The code whose constant is called name.
consteval ResultCode CodeNamed(std::span<const CodeDescription> codes, std::string_view name) {
    for (const CodeDescription& code : codes) {
        if (code.name == name) {
            return code.value;
        }
    }
    NoSuchNameInTheDescription();
    return kNoVerdict;
}

}  // namespace qrv
