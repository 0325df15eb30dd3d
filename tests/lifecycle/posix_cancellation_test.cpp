// A host cancels its threads (pthread_cancel) while they are inside calls of the library, at every
// log level, with no ini file too: each cancelled thread ends, after its call, at its next
// cancellation point; the host lives, its other threads' calls all complete with their normal
// results, and the log's mutex is free for the next call at once (a hang fails the test).
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "export_round.h"
#include "host_thread.h"
#include "library_copy.h"
#include "log_lines.h"
#include "posix_forked_child.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kCancelledThreads = 20;
constexpr int kCancelledAtOnce = 4;
constexpr int kSteadyThreads = 2;
constexpr int kSteadyRounds = 60;
constexpr std::chrono::seconds kHangBound{240};

enum ChildFailure {
    kLoadFailed = 10,
    kNotCancelled,
    kSteadyCallFailed,
    kCallAfterwardsFailed,
};

// Calls every export until cancelled; the only cancellation point outside the calls is the test
// of it between two rounds.
void* CallUntilCancelled(void* exports) {
    for (;;) {
        (void)CallEveryExport(*static_cast<const Exports*>(exports));
        pthread_testcancel();
    }
}

// Cancels threads that are calling, a few at a time, each after a few rounds of its own: it is
// inside a call nearly all the time. The number of them that ended cancelled.
int CancelCallingThreads(const Exports& exports) {
    int cancelled = 0;
    for (int group = 0; group < kCancelledThreads / kCancelledAtOnce; ++group) {
        std::vector<pthread_t> threads(kCancelledAtOnce);
        for (pthread_t& thread : threads) {
            if (pthread_create(&thread, nullptr, &CallUntilCancelled, const_cast<Exports*>(&exports)) != 0) {
                return cancelled;
            }
        }
        for (std::size_t i = 0; i < threads.size(); ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(300 * (i + 1)));
            pthread_cancel(threads[i]);
        }
        for (const pthread_t thread : threads) {
            void* result = nullptr;
            pthread_join(thread, &result);
            cancelled += result == PTHREAD_CANCELED ? 1 : 0;
        }
    }
    return cancelled;
}

int HostThatCancelsItsThreads(const std::string& libraryPath) {
    const LoadedLibrary loaded(libraryPath);
    if (!loaded.Complete()) {
        return kLoadFailed;
    }
    std::atomic<bool> steadyOk{true};
    std::vector<HostThread> steady;
    for (int t = 0; t < kSteadyThreads; ++t) {
        steady.emplace_back([&] {
            for (int round = 0; round < kSteadyRounds; ++round) {
                if (!CallEveryExport(loaded.exports()).empty()) {
                    steadyOk = false;
                }
            }
        });
    }
    const int cancelled = CancelCallingThreads(loaded.exports());
    for (HostThread& thread : steady) {
        thread.Join();
    }
    if (cancelled != kCancelledThreads) {
        return kNotCancelled;
    }
    if (!steadyOk) {
        return kSteadyCallFailed;
    }
    return CallEveryExport(loaded.exports()).empty() ? 0 : kCallAfterwardsFailed;
}

struct LevelCase {
    const char* label;
    std::string iniText;  // empty: no ini file
};

void PrintTo(const LevelCase& level, std::ostream* out) {
    *out << level.label;
}

class Cancellation : public testing::TestWithParam<LevelCase> {};

TEST_P(Cancellation, EndsTheCancelledThreadsAfterTheirCallsAndNoOtherCall) {
    const TempDirectory directory;
    const std::string library = InstallLibraryCopy(directory.Path(), GetParam().iniText);
    const std::optional<int> status =
        RunInForkedChild([&] { return HostThatCancelsItsThreads(library); }, kHangBound);
    ASSERT_TRUE(status.has_value()) << "the host hung: the log's mutex was left held";
    EXPECT_EQ(*status, 0) << "-1: the host was ended by a signal; 10: no load; 11: a thread was not "
                             "cancelled; 12: another thread's call failed; 13: a call afterwards failed";
    for (const fs::path& file : LogFiles(directory.Path())) {
        const LogEntries entries = SplitEntries(ReadWholeFile(file));
        EXPECT_EQ(entries.malformed, 0u) << file;
        EXPECT_FALSE(entries.unterminated) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Cancellation,
                         testing::Values(LevelCase{"NoIniFile", ""},
                                         LevelCase{"Errors", IniText("ERROR", 3, 10)},
                                         LevelCase{"TraceWithRotation", IniText("TRACE", 3, 2)}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qrv::test
