// Several processes, each with several threads, call all four exports at once with everything
// traced and a small rotation limit. Afterwards every line of every log file must be one complete
// entry of a call that was made, and no entry may be missing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "library_copy.h"
#include "log_lines.h"
#include "sample_calls.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

constexpr int kProcesses = 4;
constexpr int kThreads = 4;
constexpr int kRounds = 12;
// Rotation above 9000 bytes, and copies enough to keep every entry of the run (about 400 kB).
constexpr int kMaxLogfileSize = 8;
constexpr int kMaxNbLogfiles = 99;

// How often each entry text appears when every call of the run is traced.
std::map<std::string, std::size_t> ExpectedEntryCounts() {
    std::map<std::string, std::size_t> counts;
    const std::size_t rounds = static_cast<std::size_t>(kProcesses) * kThreads * kRounds;
    for (const SampleCall& call : SampleCalls()) {
        for (const std::string& text : TraceOfValidCall(call)) {
            counts[text] += rounds;
        }
    }
    counts["fnGetVersion"] += rounds;
    counts[std::string("Version : ") + QRV_VERSION_TEXT] += rounds;
    return counts;
}

TEST(Stress, EveryEntryOfEveryProcessAndThreadIsKeptWhole) {
    const TempDirectory directory;
    const std::string library =
        InstallLibraryCopy(directory.Path(), IniText("TRACE", kMaxNbLogfiles, kMaxLogfileSize));

    std::vector<std::unique_ptr<ChildProcess>> workers;
    for (int p = 0; p < kProcesses; ++p) {
        workers.push_back(std::make_unique<ChildProcess>(
            SiblingProgram("qrv_stress_worker"),
            std::vector<std::string>{library, std::to_string(kThreads), std::to_string(kRounds)}));
        ASSERT_TRUE(workers.back()->Started());
    }
    for (auto& worker : workers) {
        EXPECT_EQ(worker->Wait(), 0) << "a worker got a wrong result or could not load the library";
    }

    const std::vector<std::filesystem::path> files = LogFiles(directory.Path());
    ASSERT_LT(files.size(), static_cast<std::size_t>(kMaxNbLogfiles)) << "the run outgrew the copies kept";
    std::map<std::string, std::size_t> counts;
    for (const std::filesystem::path& file : files) {
        const LogEntries entries = SplitEntries(ReadWholeFile(file));
        EXPECT_EQ(entries.malformed, 0u) << file;
        EXPECT_FALSE(entries.unterminated) << file;
        for (const std::string& line : entries.lines) {
            ++counts[std::string(EntryText(line))];
        }
    }
    EXPECT_GT(files.size(), 10u) << "the run should have rotated the log many times";
    EXPECT_EQ(counts, ExpectedEntryCounts());
}

}  // namespace
}  // namespace qrv::test
