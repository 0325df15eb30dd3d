// The calls put together from logs that several threads wrote at once, checked against the calls
// that wrote them: a field that the assembler gives as known is the call's own, whatever the
// interleaving, with lines added, entries lost to lines that are not entries, or entries damaged.
// And the work it does stays within a bound per line, however many calls are open at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>

#include "interleaved_log.h"
#include "log/log_entry.h"
#include "logs/call_assembler.h"
#include "logs/log_line_reader.h"

namespace qrv::tool {
namespace {

using test::Draws;
using test::InterleavedLog;
using test::LogShape;
using test::WrittenCall;

// The lines to the assembler, as the replay hands them over.
std::vector<LoggedCall> Assemble(const std::vector<std::string>& lines, std::size_t* work = nullptr) {
    CallAssembler assembler;
    std::size_t number = 0;
    for (const std::string& line : lines) {
        const LogLineEntry entry = ReadLogLine(line);
        ++number;
        switch (entry.kind) {
            case EntryKind::NotAnEntry:
                assembler.Damage();
                break;
            case EntryKind::TestCall:
            case EntryKind::Frame:
            case EntryKind::SizeBuffer:
            case EntryKind::Parameter:
            case EntryKind::ReturnValue:
            case EntryKind::ParameterError:
            case EntryKind::Damaged:
                assembler.Take(entry, {0, number});
                break;
            default:
                break;
        }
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
    const TestKind test = kAllTestKinds[static_cast<std::size_t>(written.test)];
    if (found.Knows(CallField::Test)) {
        check(found.test == test, "test");
    }
    if (found.Knows(CallField::Frame)) {
        check(found.hasFrame == written.frame.has_value(), "frame given");
        if (found.hasFrame && written.frame) {
            const auto listed = static_cast<std::size_t>(std::clamp(written.size, 0, FrameSize(test)));
            check(found.frame == Frame(written.frame->begin(),
                                       written.frame->begin() + static_cast<std::ptrdiff_t>(listed)),
                  "frame");
        }
    }
    if (found.Knows(CallField::Size)) {
        check(found.size == written.size, "size");
    }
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
        check(found.code == written.code, "code then");
    } else if (found.possibleCodes.any()) {
        check(found.possibleCodes.test(written.code), "possible codes");
    }
    return wrong;
}

struct SoundnessCase {
    const char* name;
    LogShape shape;
    int logs;
};

void PrintTo(const SoundnessCase& c, std::ostream* os) {
    *os << c.name;
}

class Soundness : public ::testing::TestWithParam<SoundnessCase> {};

TEST_P(Soundness, NoKnownFieldIsAnotherCallsAndEveryCallIsFound) {
    const SoundnessCase& c = GetParam();
    std::size_t known = 0;
    for (int seed = 1; seed <= c.logs; ++seed) {
        Draws draws(static_cast<std::uint64_t>(seed));
        const InterleavedLog log = test::MakeInterleavedLog(draws, c.shape);
        const std::vector<LoggedCall> found = Assemble(log.lines);
        std::map<std::size_t, const LoggedCall*> byLine;
        for (const LoggedCall& call : found) {
            if (!call.startLost) {
                byLine[call.place.line] = &call;
            }
        }
        for (const WrittenCall& written : log.calls) {
            const auto call = byLine.find(written.nameLine);
            ASSERT_NE(call, byLine.end()) << "seed " << seed << ": the call at line " << written.nameLine;
            EXPECT_EQ(Mistakes(*call->second, written), "")
                << "seed " << seed << ", call at line " << written.nameLine;
            known += call->second->KnowsArguments() ? 1 : 0;
        }
    }
    // Not every call is left uncertain: the check above is not empty.
    EXPECT_GT(known, 0U);
}

INSTANTIATE_TEST_SUITE_P(InterleavedLogs, Soundness,
                         ::testing::Values(SoundnessCase{"OneThread", {1, 30, 0, 0, 0, 3}, 40},
                                           SoundnessCase{"TwoThreads", {2, 30, 0, 0, 0, 3}, 200},
                                           SoundnessCase{"TwoThreadsOfAlikeCalls", {2, 30, 0, 0, 0, 1}, 200},
                                           SoundnessCase{"FourThreads", {4, 40, 0, 0, 0, 2}, 150},
                                           SoundnessCase{"EightThreads", {8, 60, 0, 0, 0, 3}, 60},
                                           SoundnessCase{"AddedLines", {3, 30, 4, 0, 0, 2}, 150},
                                           SoundnessCase{"LostEntries", {3, 30, 0, 3, 0, 2}, 150},
                                           SoundnessCase{"DamagedEntries", {3, 30, 0, 0, 3, 2}, 150},
                                           SoundnessCase{"AllAtOnce", {5, 50, 3, 2, 2, 2}, 100}),
                         [](const ::testing::TestParamInfo<SoundnessCase>& info) {
                             return std::string(info.param.name);
                         });

// A log with open calls by the thousand: every name first, then every frame, and so on. Each
// entry could be any open call's; past the bound, the calls are followed by their positions only,
// and the work stays within a few readings per line, as for a log of calls one after another.
std::vector<std::string> OpenAtOnce(int calls, bool sequential) {
    std::vector<std::vector<std::string>> entries;
    Draws draws(7);
    test::LogShape shape;
    shape.threads = 1;
    shape.calls = calls;
    shape.variety = 3;
    const InterleavedLog one = test::MakeInterleavedLog(draws, shape);
    // Cut into calls at their names, then dealt position by position.
    for (const std::string& line : one.lines) {
        if (ReadLogLine(line).kind == EntryKind::TestCall) {
            entries.emplace_back();
        }
        entries.back().push_back(line);
    }
    std::vector<std::string> lines;
    if (sequential) {
        return one.lines;
    }
    for (std::size_t position = 0; position < 7; ++position) {
        for (const std::vector<std::string>& call : entries) {
            if (position < call.size()) {
                lines.push_back(call[position]);
            }
        }
    }
    return lines;
}

TEST(OpenCalls, FiveThousandAtOnceTakeNoMoreWorkPerLineThanABound) {
    constexpr int kCalls = 5000;
    constexpr std::size_t kMostWorkPerLine = 16;
    for (const bool sequential : {true, false}) {
        const std::vector<std::string> lines = OpenAtOnce(kCalls, sequential);
        std::size_t work = 0;
        const std::vector<LoggedCall> calls = Assemble(lines, &work);
        ASSERT_EQ(calls.size(), static_cast<std::size_t>(kCalls));
        EXPECT_LE(work, kMostWorkPerLine * lines.size())
            << (sequential ? "one after another" : "all at once");
        const auto rejudgeable = std::count_if(calls.begin(), calls.end(), [](const LoggedCall& call) {
            return call.status != CallStatus::CutOff && call.KnowsArguments();
        });
        if (sequential) {
            EXPECT_EQ(rejudgeable, kCalls);
        } else {
            // Nothing can be told of which entry is whose, and nothing is guessed.
            EXPECT_EQ(rejudgeable, 0);
        }
    }
}

}  // namespace
}  // namespace qrv::tool
