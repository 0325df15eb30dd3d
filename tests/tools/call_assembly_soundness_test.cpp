// The calls put together from logs that several threads wrote at once, checked against the calls
// that wrote them: a field that the assembler gives as known is the call's own, whatever the
// interleaving, with lines added, entries lost to lines that are not entries, or entries damaged.
// And the work it does stays within a bound per line, however many calls are open at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>

#include "assembly_check.h"
#include "interleaved_log.h"
#include "log/log_entry.h"
#include "logs/call_assembler.h"
#include "logs/log_line_reader.h"

namespace qrv::tool {
namespace {

#ifdef QRV_SOUNDNESS_LOG_SHARE
constexpr int kLogShare = QRV_SOUNDNESS_LOG_SHARE;
#else
constexpr int kLogShare = 1;
#endif

using test::Assemble;
using test::Draws;
using test::InterleavedLog;
using test::LogShape;
using test::WrittenCall;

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
    for (int seed = 1; seed <= c.logs / kLogShare; ++seed) {
        Draws draws(static_cast<std::uint64_t>(seed));
        const InterleavedLog log = test::MakeInterleavedLog(draws, c.shape);
        const std::vector<LoggedCall> found = Assemble(log.lines);
        EXPECT_EQ(test::LogMistakes(log, found), "") << "seed " << seed;
        known += static_cast<std::size_t>(std::count_if(
            found.begin(), found.end(), [](const LoggedCall& call) { return call.KnowsArguments(); }));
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
