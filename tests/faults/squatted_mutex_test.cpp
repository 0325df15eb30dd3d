// The log's named mutex cannot be had: another program holds its name (Windows) or another user
// planted its lock file in both of its places (POSIX). The threads of the process still write one entry at a
// time under a lock of the process's own: eight threads with rotation keep every line, whole.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "host_thread.h"
#include "library_copy.h"
#include "log_lines.h"
#include "mutex_squatter.h"
#include "sample_calls.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kThreads = 8;
constexpr int kRounds = 30;
constexpr std::size_t kEntriesOfOneRound = 3 * 7 + 2;

bool CallEveryExport(const Exports& exports) {
    int reserved = 0;
    bool ok = true;
    for (const SampleCall& call : SampleCalls()) {
        ok = ok &&
             (exports.*call.function)(call.frame.data(), static_cast<std::int32_t>(call.frame.size()),
                                      &reserved, kSampleCalibration, kSampleVehicle, kSampleEcu) == call.code;
    }
    char version[16] = {};
    return ok && exports.version(version, sizeof version) == 1;
}

TEST(SquattedMutex, EightThreadsOfOneProcessKeepEveryLineWithRotation) {
    const MutexSquatter squatter;
    if (!squatter.Problem().empty()) {
        GTEST_SKIP() << squatter.Problem();
    }
    const TempDirectory scratch;
    const fs::path directory = scratch / "plugins";
    fs::create_directory(directory);
    // Enough copies of small files that rotation loses nothing.
    const LoadedLibrary loaded(InstallLibraryCopy(directory, IniText("TRACE", 99, 10)));
    ASSERT_TRUE(loaded.Complete()) << loaded.error();

    std::atomic<bool> allOk{true};
    std::vector<HostThread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                if (!CallEveryExport(loaded.exports())) {
                    allOk = false;
                }
            }
        });
    }
    for (HostThread& thread : threads) {
        thread.Join();
    }

    EXPECT_TRUE(allOk) << "a call gave a wrong result";
    std::size_t lines = 0;
    const std::vector<fs::path> files = LogFiles(directory);
    for (const fs::path& file : files) {
        const LogEntries entries = SplitEntries(ReadWholeFile(file));
        EXPECT_EQ(entries.malformed, 0u) << file;
        EXPECT_FALSE(entries.unterminated) << file;
        lines += entries.lines.size();
    }
    EXPECT_GT(files.size(), 1u) << "the log should have been rotated";
    EXPECT_EQ(lines, kThreads * kRounds * kEntriesOfOneRound);
    EXPECT_TRUE(squatter.Untouched()) << "what held the name was changed";
}

}  // namespace
}  // namespace qrv::test
