/*
 * Writes what the library's description says of each test, or of one chosen test. As JSON, every
 * test is one object on its own line with its whole description: fields, limits, judged values,
 * codes and special values. In the other formats a test is a heading and an aligned table of its
 * codes, and a closing line gives the code shared by all tests. WriteCodes picks the tests and the
 * form; TestObject and WriteTestText each render one description.
 */
#include "outputs/codes_output.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "judging/meanings.h"
#include "outputs/json_output.h"

namespace qrv::tool {

namespace {

std::string LevelName(std::int32_t level) {
    // A level other than these two is shown as its number, so no level is lost.
    return level == kErrorLevel ? "ERROR" : level == kInfoLevel ? "INFO" : std::to_string(level);
}

// Builds the inner lists first and hands them to the outer object at the end. The names in the
// description are views, hence the copies into strings.
JsonObject TestObject(const EngineTestDescription& test) {
    std::vector<std::string> calibrations(test.calibrations.begin(), test.calibrations.end());
    JsonObject limits;
    for (const LimitParameter& limit : test.limits) {
        // Limits become one object keyed by their names, not a list of objects like the fields and
        // codes.
        limits.Integer(limit.name, limit.value);
    }
    std::vector<JsonObject> fields;
    for (const FrameField& field : test.fields) {
        JsonObject object;
        object.Text("name", std::string(field.name))
            .Integer("offset", field.offset)
            .Integer("size", field.size);
        fields.push_back(std::move(object));
    }
    std::vector<JsonObject> codes;
    for (const CodeDescription& code : test.codes) {
        JsonObject object;
        object.Integer("code", code.value)
            .Text("name", std::string(code.name))
            .Text("meaning", std::string(code.meaning))
            .Boolean("within_limits", code.withinLimits);
        codes.push_back(std::move(object));
    }
    std::vector<JsonObject> specialValues;
    for (const SpecialValue& special : test.specialValues) {
        JsonObject object;
        object.Text("name", std::string(special.name))
            .Real("value", special.value)
            .Text("meaning", std::string(special.meaning));
        specialValues.push_back(std::move(object));
    }
    std::vector<JsonObject> judged;
    for (const JudgedValue& value : test.judged) {
        JsonObject object;
        object.Text("name", std::string(value.name))
            .Text("min_limit",
                  value.minLimit.empty() ? std::nullopt : std::optional(std::string(value.minLimit)))
            .Text("max_limit", std::string(value.maxLimit));
        judged.push_back(std::move(object));
    }
    JsonObject object;
    object.Text("test", std::string(test.commandName))
        .Text("title", std::string(test.title))
        .Text("class", std::string(test.className))
        .Text("export", std::string(test.exportFunction.name))
        .Integer("ordinal", test.exportFunction.ordinal)
        .Text("parameter_error", std::string(test.exportFunction.parameterError))
        .Text("parameter_error_level", LevelName(test.exportFunction.parameterErrorLevel))
        .Integer("frame_size", test.frameSize.value)
        .Text("frame_size_name", std::string(test.frameSize.name))
        .Objects("fields", fields)
        .Text("scaling", std::string(test.scaling))
        .Texts("calibrations", calibrations)
        .Object("limits", limits)
        .Objects("judged", judged)
        .Text("quantity", std::string(test.quantity))
        .Text("rule", std::string(test.rule))
        .Objects("codes", codes)
        .Objects("special_values", specialValues);
    return object;
}

void WriteTestText(const EngineTestDescription& test, std::ostream& out) {
    out << test.commandName << ": the " << test.title << " test, export " << test.exportFunction.name
        << " (ordinal " << test.exportFunction.ordinal << "), frames of " << test.frameSize.value
        << " bytes (" << test.frameSize.name << ")\n";
    // The longest name is found first, so the padding below cannot go under zero, which would wrap
    // in an unsigned size. With names of 5 and 8 characters, the shorter is followed by 5 spaces
    // and the longer by 2, and the meanings line up.
    std::size_t width = 0;
    for (const CodeDescription& code : test.codes) {
        width = std::max(width, code.name.size());
    }
    for (const CodeDescription& code : test.codes) {
        out << "  " << CodeNumbers(code.value) << "  " << code.name
            << std::string(width - code.name.size() + 2, ' ') << code.meaning << "\n";
    }
}

}  // namespace

void WriteCodes(std::optional<TestKind> test, OutputFormat format, std::ostream& out) {
    bool first = true;
    for (const TestKind kind : kAllTestKinds) {
        // Without a chosen test nothing is skipped and all kinds are written in the order of
        // kAllTestKinds.
        if (test && *test != kind) {
            continue;
        }
        if (format == OutputFormat::Json) {
            out << TestObject(DescriptionOf(kind)).Line() << "\n";
            continue;
        }
        // The blank line stands between tests, so none comes before the first one written,
        // whichever kind that is.
        out << (first ? "" : "\n");
        WriteTestText(DescriptionOf(kind), out);
        first = false;
    }
    // Left out of JSON, where each line must remain an object. In text it is written once, also
    // when a single test was chosen.
    if (format != OutputFormat::Json) {
        out << "\nEvery test: " << CodeNumbers(kNoVerdictCode)
            << "  QRV_NO_VERDICT  no verdict (bad arguments, a "
            << "frame the test cannot decode, an unsupported configuration)\n";
    }
}

}  // namespace qrv::tool
