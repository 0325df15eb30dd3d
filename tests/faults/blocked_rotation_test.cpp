// A rotation that something keeps from going through, while a host goes on calling: a directory in
// a copy's place (both builds), or, on Windows, another program that holds a copy or log.txt open
// so that it cannot be replaced or moved. No copy changes by a single byte, log.txt keeps every
// entry and grows past its limit, and once the blockage is gone the next entry rotates every file
// by exactly one place.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "child_process.h"
#include "fault_checks.h"
#include "library_copy.h"
#include "log_lines.h"
#include "privileges.h"
#include "sample_calls.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kEntriesOfOneRound = 3 * 7 + 2;
constexpr int kLogFilesKept = 6;
constexpr int kSizeLimitThousands = 2;  // due once log.txt holds 3000 bytes; a round writes less
constexpr int kBlockedRounds = 3;

std::string LogName(int n) {
    return n == 1 ? "log.txt" : "log" + std::to_string(n) + ".txt";
}

// Entry lines of at least 3000 bytes that tell which file they were written for.
std::string EntriesOf(int n) {
    std::string entries;
    for (int line = 0; entries.size() < 3000; ++line) {
        entries += "05/04/2017 09:03:07 - INFO_LOG_LEVEL - " + LogName(n) + " entry " + std::to_string(line) +
                   "\r\n";
    }
    return entries;
}

// Which file's entries each log file holds, and how many lines: for messages.
std::string Summary(const std::map<int, std::string>& files) {
    std::string summary;
    for (const auto& [n, content] : files) {
        const LogEntries entries = SplitEntries(content);
        const std::string first =
            entries.lines.empty() ? std::string("nothing") : std::string(EntryText(entries.lines.front()));
        summary += "\n  " + LogName(n) + ": " + std::to_string(entries.lines.size()) + " lines from \"" +
                   first + "\"";
    }
    return summary;
}

enum class Blockage { Directory, HeldForReading, HeldWithoutDeleteSharing };

struct BlockedCase {
    const char* label;
    int file;  // the log file in the way (1 = log.txt)
    Blockage blockage;
};

void PrintTo(const BlockedCase& row, std::ostream* out) {
    *out << row.label;
}

// Another process that holds a file open as a viewer would, until the object goes.
class HoldingProcess {
  public:
    HoldingProcess(const fs::path& file, const fs::path& signal, Blockage blockage)
        : process_(
              SiblingProgram("qrv_fault_helper"),
              {"hold-file", SeamPath(file),
               blockage == Blockage::HeldForReading ? "reading" : "reading-and-writing", SeamPath(signal)}) {
        for (int wait = 0; wait < 6000 && !fs::exists(signal); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        holding_ = fs::exists(signal);
    }

    bool Holding() const { return holding_; }
    void LetGo() { process_.Kill(); }

  private:
    ChildProcess process_;
    bool holding_ = false;
};

class BlockedRotation : public ::testing::TestWithParam<BlockedCase> {
  protected:
    void CallEveryExport(const LoadedLibrary& library, int rounds) {
        int reserved = 0;
        for (int round = 0; round < rounds; ++round) {
            for (const SampleCall& call : SampleCalls()) {
                EXPECT_EQ((library.exports().*call.function)(
                              call.frame.data(), static_cast<std::int32_t>(call.frame.size()), &reserved,
                              kSampleCalibration, kSampleVehicle, kSampleEcu),
                          call.code)
                    << call.exportName;
            }
            char version[16] = {};
            EXPECT_EQ(library.exports().version(version, sizeof version), 1);
        }
    }

    // Every regular log file of the directory and its bytes.
    std::map<int, std::string> LogFiles() const {
        std::map<int, std::string> files;
        for (int n = 1; n <= kLogFilesKept + 1; ++n) {
            if (fs::is_regular_file(directory_ / LogName(n))) {
                files[n] = ReadWholeFile(directory_ / LogName(n));
            }
        }
        return files;
    }

    TempDirectory directory_;
};

TEST_P(BlockedRotation, ChangesNoFileUntilClearedThenRotatesByOnePlace) {
    const BlockedCase& row = GetParam();
    const std::string libraryPath =
        InstallLibraryCopy(directory_.Path(), IniText("TRACE", kLogFilesKept, kSizeLimitThousands));
    for (int n = 1; n <= kLogFilesKept; ++n) {
        if (n != row.file || row.blockage != Blockage::Directory) {
            std::ofstream(directory_ / LogName(n), std::ios::binary) << EntriesOf(n);
        }
    }
    const fs::path blocked = directory_ / LogName(row.file);
    std::unique_ptr<HoldingProcess> holder;
    if (row.blockage == Blockage::Directory) {
        fs::create_directory(blocked);
        std::ofstream(blocked / "kept", std::ios::binary) << "kept";
    } else {
        if (!FileHolder(SeamPath(blocked)).Held()) {
            GTEST_SKIP() << "an open file does not keep a POSIX file from being replaced or moved";
        }
        holder = std::make_unique<HoldingProcess>(blocked, directory_ / "holding", row.blockage);
        ASSERT_TRUE(holder->Holding()) << "the holding process did not start holding";
    }
    const std::map<int, std::string> before = LogFiles();
    const LoadedLibrary library(libraryPath);
    ASSERT_TRUE(library.Complete()) << library.error();

    CallEveryExport(library, kBlockedRounds);
    std::map<int, std::string> during = LogFiles();
    const std::string current = during[1];
    during.erase(1);
    std::map<int, std::string> copiesBefore = before;
    copiesBefore.erase(1);
    EXPECT_TRUE(during == copiesBefore) << "a copy changed while the rotation was blocked:" << Summary(during)
                                        << "\nwhere there were:" << Summary(copiesBefore);
    EXPECT_EQ(current.substr(0, before.at(1).size()), before.at(1)) << "log.txt lost its earlier entries";
    const LogEntries entries = SplitEntries(current);
    EXPECT_EQ(entries.lines.size(),
              SplitEntries(before.at(1)).lines.size() + kBlockedRounds * kEntriesOfOneRound);
    EXPECT_EQ(entries.malformed, 0u);
    EXPECT_EQ(TemporaryFiles(directory_.Path()), std::vector<std::string>());

    if (holder != nullptr) {
        holder->LetGo();
    } else {
        fs::remove_all(blocked);
    }
    std::map<int, std::string> shifted;
    for (const auto& [n, content] : before) {
        if (n < kLogFilesKept) {
            shifted[n + 1] = n == 1 ? current : content;
        }
    }
    CallEveryExport(library, 1);
    std::map<int, std::string> after = LogFiles();
    EXPECT_EQ(SplitEntries(after[1]).lines.size(), kEntriesOfOneRound) << "log.txt did not start anew";
    after.erase(1);
    EXPECT_TRUE(after == shifted) << "the rotation once cleared did not move every file by one place:"
                                  << Summary(after) << "\nwhere there should be:" << Summary(shifted);
}

INSTANTIATE_TEST_SUITE_P(
    Blockages, BlockedRotation,
    ::testing::Values(BlockedCase{"DirectoryAtCopyThree", 3, Blockage::Directory},
                      BlockedCase{"DirectoryAtTheOldestCopy", kLogFilesKept, Blockage::Directory},
                      BlockedCase{"CopyThreeHeldForReading", 3, Blockage::HeldForReading},
                      BlockedCase{"CopyThreeHeldWithoutDeleteSharing", 3, Blockage::HeldWithoutDeleteSharing},
                      BlockedCase{"CurrentHeldWithoutDeleteSharing", 1, Blockage::HeldWithoutDeleteSharing}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qrv::test
