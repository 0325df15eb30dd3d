/*
 * Provides what the explain reports have in common: one run of an engine test, the formatting of
 * numbers and columns, and the heading, limits and ending of the text. A report calls RunEngine
 * first and passes the resulting EngineRun to WriteLimits and WriteEnding. The judged values are
 * not in it; the report reads them from the test object when decoded is set. Limits and parameters
 * are matched by index, so RunEngine and WriteLimits must get the same parameter list.
 */
#include "explain_report.h"

#include <charconv>
#include <cstdio>

namespace qrv::tool {

namespace {

std::string LevelName(std::int32_t level) {
    if (level == kErrorLevel) {
        return "ERROR";
    }
    if (level == kInfoLevel) {
        return "INFO";
    }
    return "level " + std::to_string(level);
}

}  // namespace

void RecordingEngineLog::Message(const char* text, std::int32_t level) {
    // A null text is recorded as an empty message, since appending a null pointer to a std::string
    // is undefined.
    messages_.push_back(LevelName(level) + ": " + (text != nullptr ? text : ""));
}

// The log must be the one the test was constructed with, or the messages of the run are missing
// from the result.
EngineRun RunEngine(C_QRV& test, const RecordingEngineLog& log, TestKind kind,
                    std::span<const LimitParameter> parameters, const Frame& frame,
                    const Configuration& configuration) {
    EngineRun run;
    int reserved = 0;
    const char* const calibration = configuration.calibration.c_str();
    const char* const vehicle = configuration.vehicle.c_str();
    const char* const ecu = configuration.ecu.c_str();
    run.code = test.RunTest(frame.data(), static_cast<std::int32_t>(frame.size()), &reserved, calibration,
                            vehicle, ecu);
    // Decided by the frame's size alone, whatever code RunTest returned: a decoded frame may still
    // have ended in an error code.
    run.decoded = frame.size() == static_cast<std::size_t>(FrameSize(kind));
    // The lookup fills existing elements, so the size must be right beforehand. It also keeps
    // indexing by parameter valid when the lookup fails.
    run.limits.resize(parameters.size());
    run.limitsFound = LookUpLimits(test, calibration, vehicle, ecu, parameters, run.limits);
    // Copied last, so that the result holds what was logged up to here and does not depend on the
    // log afterwards.
    run.messages = log.Messages();
    return run;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    // Rounds to the given decimals: 12.34567 with 4 gives "12.3457". snprintf cuts a text of more
    // than 63 characters instead of writing past the buffer.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Exact(double value) {
    char text[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // such as "0.1". It writes no terminating zero, so the string is built from the two ends.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

std::string RightAligned(std::string_view text, std::size_t width) {
    // The comparison comes first because the sizes are unsigned: a text wider than the column
    // would make the difference wrap to a huge count. Such a text is returned whole.
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

std::string LeftAligned(std::string_view text, std::size_t width) {
    return std::string(text) + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

void WriteHeading(TestKind kind, const Configuration& configuration, const Frame& frame, std::ostream& out) {
    std::string title(Title(kind));
    // Capitalises by ASCII offset, so the title must not be empty and must start with a lowercase
    // letter.
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
    out << title << " test, ECU " << configuration.ecu << ", vehicle " << configuration.vehicle
        << ", calibration " << configuration.calibration << ": " << frame.size() << "-byte frame\n\n";
}

void WriteLimits(std::span<const LimitParameter> parameters, const EngineRun& run,
                 const Configuration& configuration, std::ostream& out) {
    const std::string prefix =
        C_QRV::MakeConfigPrefix(configuration.ecu, configuration.vehicle, configuration.calibration);
    if (!run.limitsFound) {
        out << "Limits: none under " << prefix << " (not a supported configuration), so no verdicts\n\n";
        return;
    }
    out << "Limits under " << prefix << ":";
    // The characters already on the line: 13 for "Limits under ", the prefix, and 1 for the colon.
    std::size_t column = 14 + prefix.size();
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        const std::string item = " " + std::string(parameters[index].name) + " = " +
                                 Fixed(run.limits[index], 0) + (index + 1 < parameters.size() ? "," : "");
        // Wraps before an item that would take the line past 100 characters: at column 90 an item
        // of 11 moves down, one of 10 stays. The item's leading space and comma are counted, and
        // the new line starts at column 1 for its indent.
        if (column + item.size() > 100) {
            out << "\n ";
            column = 1;
        }
        out << item;
        column += item.size();
    }
    out << "\n\n";
}

void WriteEnding(TestKind kind, const EngineRun& run, const Configuration& configuration, std::ostream& out) {
    if (!run.messages.empty()) {
        out << "Messages of the test:\n";
        for (const std::string& message : run.messages) {
            out << "  " << message << "\n";
        }
        out << "\n";
    }
    out << "Code: " << DescribeCode(kind, run.code, configuration) << "\n";
}

}  // namespace qrv::tool
