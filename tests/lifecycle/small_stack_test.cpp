// A host may call the library on a thread with a small stack. A thread with a 64 KiB stack makes
// the first call of the process (the logger made, the ini file read) and then calls every export,
// at each kind of level, with a rotation due at nearly every call: every call gives its normal
// result and the log files hold whole lines only.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "export_round.h"
#include "host_thread.h"
#include "library_copy.h"
#include "log_lines.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

constexpr std::size_t kStackBytes = 64 * 1024;
constexpr int kRounds = 20;

struct LevelCase {
    const char* level;
    bool writesEntries;
};

class SmallStack : public ::testing::TestWithParam<LevelCase> {};

TEST_P(SmallStack, EveryExportWithRotationOnA64KiBStack) {
    const TempDirectory directory;
    // A size limit of 0: log.txt is rotated as soon as it holds 1000 bytes. It starts above that,
    // so even a level that writes nothing rotates at the first call.
    const std::string library = InstallLibraryCopy(directory.Path(), IniText(GetParam().level, 3, 0));
    const std::string oldLine = "05/04/2017 09:03:07 - INFO_LOG_LEVEL - SizeBuffer : 44\r\n";
    {
        std::ofstream log(directory / "log.txt", std::ios::binary);
        for (int i = 0; i < 30; ++i) {
            log << oldLine;
        }
    }
    const LoadedLibrary loaded(library);
    ASSERT_TRUE(loaded.Complete()) << loaded.error();

    std::string failure;
    HostThread caller(
        [&] {
            for (int round = 0; round < kRounds && failure.empty(); ++round) {
                failure = CallEveryExport(loaded.exports());
            }
        },
        kStackBytes);
    ASSERT_TRUE(caller.Started());
    caller.Join();

    EXPECT_EQ(failure, "");
    if (caller.MeasuredStackUse() != 0) {
        // The platform gave the thread more than asked for (Wine): the use itself must fit.
        EXPECT_LT(caller.MeasuredStackUse(), kStackBytes) << "bytes of stack used";
        std::cout << "stack used by the calls: " << caller.MeasuredStackUse() << " bytes\n";
    }
    EXPECT_TRUE(std::filesystem::exists(directory / "log2.txt")) << "the log should have been rotated";
    for (const std::filesystem::path& file : LogFiles(directory.Path())) {
        const LogEntries entries = SplitEntries(ReadWholeFile(file));
        EXPECT_EQ(entries.malformed, 0u) << file;
        EXPECT_FALSE(entries.unterminated) << file;
    }
    if (GetParam().writesEntries) {
        EXPECT_GT(SplitEntries(ReadWholeFile(directory / "log.txt")).lines.size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SmallStack,
                         ::testing::Values(LevelCase{"TRACE", true}, LevelCase{"ERROR", false},
                                           LevelCase{"UNDEFINED", false}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace qrv::test
