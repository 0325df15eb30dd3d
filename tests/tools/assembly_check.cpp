/*
 * Puts calls together from log lines and compares them with the calls known to have written the
 * log. Assemble feeds the lines in order to one assembler; LogMistakes pairs each written call
 * with a found one by line number and has Mistakes compare the two. A field that the assembler
 * leaves unknown is no mistake, a wrong claim is. The findings are text, empty when nothing is
 * wrong.
 */
#include "assembly_check.h"

#include <algorithm>
#include <map>

#include "logs/call_assembler.h"
#include "logs/log_line_reader.h"

namespace qrv::test {

using namespace tool;

// The lines to the assembler, as the replay hands them over.
std::vector<LoggedCall> Assemble(const std::vector<std::string>& lines, std::size_t* work) {
    CallAssembler assembler;
    std::size_t number = 0;
    for (const std::string& line : lines) {
        const LogLineEntry entry = ReadLogLine(line);
        // Counted before use, so the first line is 1; LogMistakes relies on these numbers matching
        // WrittenCall::nameLine.
        ++number;
        assembler.Read(entry, {0, number});
    }
    std::vector<LoggedCall> calls = assembler.TakeCalls({true});
    if (work != nullptr) {
        *work = assembler.Work();
    }
    return calls;
}

// What is wrong with what the assembler knows of the call; empty when nothing is.
std::string Mistakes(const LoggedCall& found, const WrittenCall& written) {
    std::string wrong;
    const auto check = [&wrong](bool right, const char* field) {
        if (!right) {
            wrong += std::string(wrong.empty() ? "" : ", ") + field;
        }
    };
    // The written test is an index, so it has to follow the order of kAllTestKinds.
    const TestKind test = kAllTestKinds[static_cast<std::size_t>(written.test)];
    if (found.Knows(CallField::Test)) {
        check(found.test == test, "test");
    }
    if (found.Knows(CallField::Frame)) {
        check(found.hasFrame == written.frame.has_value(), "frame given");
        if (found.hasFrame && written.frame) {
            // The size a call was given may be negative or too large: -1 compares with an empty
            // frame, anything above FrameSize with exactly FrameSize bytes.
            const auto listed = static_cast<std::size_t>(std::clamp(written.size, 0, FrameSize(test)));
            check(found.frame == Frame(written.frame->begin(),
                                       written.frame->begin() + static_cast<std::ptrdiff_t>(listed)),
                  "frame");
        }
    }
    if (found.Knows(CallField::Size)) {
        check(found.size == written.size, "size");
    }
    // Both arrays must keep the order of written.texts: calibration, vehicle, ecu.
    const std::optional<std::string>* texts[] = {&found.calibration, &found.vehicle, &found.ecu};
    const CallField fields[] = {CallField::Calibration, CallField::Vehicle, CallField::Ecu};
    for (std::size_t i = 0; i < 3; ++i) {
        if (found.Knows(fields[i])) {
            check(*texts[i] == written.texts[i], "a text");
        }
    }
    if (found.Knows(CallField::End)) {
        check(found.end == (written.refused ? CallEnd::ParameterError : CallEnd::ReturnValue), "end");
    }
    if (found.Knows(CallField::CodeThen)) {
        // An exact code must match; otherwise the true code must be among the candidates, and an
        // empty set claims nothing.
        check(found.code == written.code, "code then");
    } else if (found.possibleCodes.any()) {
        check(found.possibleCodes.test(written.code), "possible codes");
    }
    return wrong;
}

std::string LogMistakes(const InterleavedLog& log, const std::vector<LoggedCall>& found) {
    std::map<std::size_t, const LoggedCall*> byLine;
    for (const LoggedCall& call : found) {
        // Calls without their start are left out, so a written call found only in that form counts
        // as not found. The map points into found and copies nothing.
        if (!call.startLost) {
            byLine[call.place.line] = &call;
        }
    }
    std::string mistakes;
    for (const WrittenCall& written : log.calls) {
        const auto call = byLine.find(written.nameLine);
        const std::string wrong = call == byLine.end() ? "not found" : Mistakes(*call->second, written);
        if (!wrong.empty()) {
            mistakes += "call at line " + std::to_string(written.nameLine) + ": " + wrong + "\n";
        }
    }
    return mistakes;
}

}  // namespace qrv::test
