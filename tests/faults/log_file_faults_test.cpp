// Log files that a hostile or unlucky file system puts in the library's way: a pipe, a socket or a
// device in a log file's place, symbolic and hard links that lead elsewhere, something at a copy's
// temporary name, a nearly full disk. Every call
// gives its normal result within a bounded wait (in a helper process, so that a hang fails the
// test and no more), what is not a regular file is left as it is, nothing outside the library's
// directory changes, and every log file holds whole lines, no copy empty or cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "fault_checks.h"
#include "library_copy.h"
#include "log_lines.h"
#include "small_file_system.h"
#include "special_files.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kEntriesOfOneRound = 3 * 7 + 2;
constexpr int kRounds = 3;

void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class LogFileFaults : public ::testing::Test {
  protected:
    // The library with an ini of level, three files in all, and a limit of 0 (rotation once
    // log.txt holds 1000 bytes); log.txt holds earlier entries of more than that when asked.
    void Install(const std::string& level, bool rotationDue) {
        libraryPath_ = InstallLibraryCopy(directory_.Path(), IniText(level, 3, 0));
        if (rotationDue) {
            earlier_ = EarlierEntries(1500, earlierCount_);
            WriteFile(directory_ / "log.txt", earlier_);
        }
    }

    bool CallsGiveTheirResults() const {
        return CallsInHelperGiveTheirResults(libraryPath_, kRounds, QRV_VERSION_TEXT);
    }

    // The earlier entries are still at the start of some log file: nothing whose copy did not
    // complete was deleted.
    void ExpectEarlierEntriesKept() const {
        bool kept = false;
        for (const fs::path& file : RegularLogFiles(directory_.Path())) {
            kept = kept || ReadWholeFile(file).substr(0, earlier_.size()) == earlier_;
        }
        EXPECT_TRUE(kept) << "the earlier entries are gone";
    }

    TempDirectory directory_;
    TempDirectory outside_;  // another user's files, which the library must never touch
    std::string libraryPath_;
    std::string earlier_;
    std::size_t earlierCount_ = 0;
};

// ---- A pipe, a socket or a device in a log file's place ----------------------------------------

struct SpecialCase {
    const char* label;
    SpecialKind kind;
    const char* fileName;  // the log file whose place it takes
    const char* level;     // TRACE, or UNDEFINED for logging off
};

void PrintTo(const SpecialCase& row, std::ostream* out) {
    *out << row.label;
}

class SpecialLogFiles : public LogFileFaults, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialLogFiles, HoldNoCallUpAndAreLeftAsTheyAre) {
    const SpecialCase& row = GetParam();
    const bool current = std::string(row.fileName) == "log.txt";
    Install(row.level, !current);
    const SpecialFile special(directory_ / row.fileName, row.kind);
    if (!special.Made()) {
        GTEST_SKIP() << "this platform or user cannot put such a file in a log file's place";
    }

    EXPECT_TRUE(CallsGiveTheirResults());
    EXPECT_TRUE(special.Intact()) << row.fileName << " was replaced or removed";
    EXPECT_EQ(special.Received(), "") << "entries went into the pipe";
    ExpectWholeLogFiles(directory_.Path());
    EXPECT_EQ(TemporaryFiles(directory_.Path()), std::vector<std::string>());
    if (!current) {
        ExpectEarlierEntriesKept();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialLogFiles,
    ::testing::Values(SpecialCase{"CurrentFifo", SpecialKind::Fifo, "log.txt", "TRACE"},
                      SpecialCase{"CurrentFifoWithAReader", SpecialKind::FifoWithReader, "log.txt", "TRACE"},
                      SpecialCase{"CurrentSocket", SpecialKind::Socket, "log.txt", "TRACE"},
                      SpecialCase{"CurrentZeroDevice", SpecialKind::ZeroDevice, "log.txt", "TRACE"},
                      SpecialCase{"CopyFifoLoggingOff", SpecialKind::Fifo, "log2.txt", "UNDEFINED"},
                      SpecialCase{"CopyFifo", SpecialKind::Fifo, "log2.txt", "TRACE"},
                      SpecialCase{"CopyFifoWithAReader", SpecialKind::FifoWithReader, "log2.txt", "TRACE"},
                      SpecialCase{"CopySocket", SpecialKind::Socket, "log2.txt", "TRACE"},
                      SpecialCase{"CopyZeroDevice", SpecialKind::ZeroDevice, "log2.txt", "UNDEFINED"},
                      SpecialCase{"OldestCopyFifo", SpecialKind::Fifo, "log3.txt", "TRACE"},
                      SpecialCase{"OldestCopyZeroDevice", SpecialKind::ZeroDevice, "log3.txt", "TRACE"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Symbolic links -----------------------------------------------------------------------------

struct LinkCase {
    const char* label;
    const char* link;    // the name in the library's directory
    const char* target;  // the file outside it that the link names
    bool targetExists;   // a private file there, or nothing (a dangling link)
    const char* level;
    bool blocksRotation;  // the link takes the place of a copy that rotation must not replace
};

void PrintTo(const LinkCase& row, std::ostream* out) {
    *out << row.label;
}

class LinkedLogFiles : public LogFileFaults, public ::testing::WithParamInterface<LinkCase> {};

constexpr const char* kPrivateText = "private entry";

// Entry lines of another user's private file, more than 1000 bytes of them.
std::string PrivateEntries() {
    std::string entries;
    while (entries.size() < 3000) {
        entries += std::string("05/04/2017 09:03:07 - INFO_LOG_LEVEL - ") + kPrivateText + "\r\n";
    }
    return entries;
}

TEST_P(LinkedLogFiles, AreNeverFollowed) {
    const LinkCase& row = GetParam();
    Install(row.level, true);
    const fs::path target = outside_ / row.target;
    if (row.targetExists) {
        WriteFile(target, PrivateEntries());
        SetPermissionBits(target, 0600);
    }
    if (std::string(row.link) == "log.txt") {
        fs::remove(directory_ / "log.txt");
    }
    if (!MakeSymbolicLink(target, directory_ / row.link)) {
        GTEST_SKIP() << "this platform or user cannot make symbolic links";
    }
    const Snapshot outsideBefore = TakeSnapshot(outside_.Path());

    EXPECT_TRUE(CallsGiveTheirResults());
    EXPECT_EQ(TakeSnapshot(outside_.Path()), outsideBefore)
        << "a file outside the library's directory changed";
    for (const auto& [name, state] : TakeSnapshot(directory_.Path())) {
        EXPECT_EQ(state.bytes.find(kPrivateText), std::string::npos)
            << "the private file was copied into " << name;
    }
    ExpectWholeLogFiles(directory_.Path());
    const bool temporaryName = std::string(row.link).find(".tmp") != std::string::npos;
    EXPECT_TRUE(temporaryName || IsSymbolicLink(directory_ / row.link)) << row.link << " was replaced";
    if (row.blocksRotation) {
        ExpectEarlierEntriesKept();
    } else if (temporaryName) {
        // A link at a temporary name is only a stale name: the copy is made anew in its place.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(directory_ / "log2.txt")))
            << "no rotation took place";
        EXPECT_EQ(TemporaryFiles(directory_.Path()), std::vector<std::string>());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, LinkedLogFiles,
    ::testing::Values(
        LinkCase{"CurrentToAPrivateFileLoggingOff", "log.txt", "private.txt", true, "UNDEFINED", false},
        LinkCase{"CurrentToAPrivateFile", "log.txt", "private.txt", true, "TRACE", false},
        LinkCase{"CurrentDangling", "log.txt", "planted.txt", false, "TRACE", false},
        LinkCase{"CopyToAPrivateFile", "log2.txt", "private.txt", true, "TRACE", true},
        LinkCase{"CopyDangling", "log2.txt", "planted.txt", false, "TRACE", true},
        LinkCase{"OldestCopyToAPrivateFile", "log3.txt", "private.txt", true, "TRACE", true},
        LinkCase{"OldestCopyDangling", "log3.txt", "planted.txt", false, "TRACE", true},
        LinkCase{"TemporaryNameToAPrivateFile", "log3.tmp", "private.txt", true, "TRACE", false},
        LinkCase{"TemporaryNameDangling", "log3.tmp", "planted.txt", false, "TRACE", false}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Hard links ---------------------------------------------------------------------------------

struct HardLinkCase {
    const char* label;
    const char* link;  // the name in the library's directory of another user's file outside it
    bool large;        // that file holds more than the limit of 1000 bytes, or one line
    const char* level;
    bool blocksRotation;  // the link takes the place of a copy that rotation must not replace
};

void PrintTo(const HardLinkCase& row, std::ostream* out) {
    *out << row.label;
}

class HardLinkedLogFiles : public LogFileFaults, public ::testing::WithParamInterface<HardLinkCase> {};

// A second name of a private file elsewhere is no log file of the library's: nothing is written to
// it, copied from it or over it, and the file elsewhere stays as it was, byte for byte.
TEST_P(HardLinkedLogFiles, LeaveTheFileElsewhereAsItIs) {
    const HardLinkCase& row = GetParam();
    Install(row.level, true);
    const fs::path target = outside_ / "private.txt";
    const std::string entries = PrivateEntries();
    WriteFile(target, row.large ? entries : entries.substr(0, entries.find('\n') + 1));
    SetPermissionBits(target, 0600);
    if (std::string(row.link) == "log.txt") {
        fs::remove(directory_ / "log.txt");
    }
    std::error_code error;
    fs::create_hard_link(target, directory_ / row.link, error);
    if (error) {
        GTEST_SKIP() << "this platform or file system cannot make hard links: " << error.message();
    }
    const Snapshot outsideBefore = TakeSnapshot(outside_.Path());

    EXPECT_TRUE(CallsGiveTheirResults());
    EXPECT_EQ(TakeSnapshot(outside_.Path()), outsideBefore)
        << "the file outside the library's directory changed";
    EXPECT_EQ(HardLinkCount(target), 2u) << row.link << " was removed or replaced";
    for (const auto& [name, state] : TakeSnapshot(directory_.Path())) {
        if (name != row.link) {
            EXPECT_EQ(state.bytes.find(kPrivateText), std::string::npos)
                << "the private file was copied into " << name;
        }
    }
    ExpectWholeLogFiles(directory_.Path());
    if (row.blocksRotation) {
        ExpectEarlierEntriesKept();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, HardLinkedLogFiles,
    ::testing::Values(HardLinkCase{"CurrentToAOneLineFileLoggingOff", "log.txt", false, "UNDEFINED", false},
                      HardLinkCase{"CurrentToAOneLineFile", "log.txt", false, "TRACE", false},
                      HardLinkCase{"CurrentToALargeFile", "log.txt", true, "TRACE", false},
                      HardLinkCase{"CopyToALargeFile", "log2.txt", true, "TRACE", true},
                      HardLinkCase{"OldestCopyToALargeFile", "log3.txt", true, "TRACE", true}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Something at a copy's temporary name ------------------------------------------------------

// Directories that nobody may remove at the temporary names of copies 2 and 3: each copy takes
// another temporary name of the library's, so rotation goes on and log.txt stays near its limit;
// the directories stay as they are.
TEST_F(LogFileFaults, TemporaryNamesThatAreTakenLeaveRotationWorking) {
    Install("TRACE", true);
    for (const char* taken : {"log2.tmp", "log3.tmp"}) {
        fs::create_directory(directory_ / taken);
        WriteFile(directory_ / taken / "kept", "kept");
    }

    EXPECT_TRUE(CallsGiveTheirResults());
    EXPECT_TRUE(fs::is_regular_file(directory_ / "log3.txt")) << "the copies did not move up";
    // Below the limit of 1000 bytes before the last entry, which is no longer than a run-up frame.
    EXPECT_LT(fs::file_size(directory_ / "log.txt"), 2000u) << "log.txt was never rotated";
    for (const char* taken : {"log2.tmp", "log3.tmp"}) {
        EXPECT_EQ(ReadWholeFile(directory_ / taken / "kept"), "kept") << taken;
    }
    EXPECT_EQ(TemporaryFiles(directory_.Path()), (std::vector<std::string>{"log2.tmp", "log3.tmp"}));
    ExpectWholeLogFiles(directory_.Path());
}

// ---- A file size limit --------------------------------------------------------------------------

// The host runs under a file size limit (ulimit -f) below what log.txt already holds: no write or
// copy that would cross it is attempted, so the host never gets the limit's signal (which would end
// it), an entry that does not fit is dropped whole, and every file keeps whole lines.
TEST_F(LogFileFaults, AFileSizeLimitBelowTheLogsSizeEndsNoHost) {
    Install("TRACE", true);
    constexpr std::uint64_t kLimit = 1200;
    ASSERT_GT(earlier_.size(), kLimit);
    const std::optional<bool> normal =
        CallsUnderFileSizeLimitGiveTheirResults(libraryPath_, kLimit, kRounds, QRV_VERSION_TEXT);
    if (!normal.has_value()) {
        GTEST_SKIP() << "this platform has no file size limit";
    }
    EXPECT_TRUE(*normal) << "a call failed, or the file size limit's signal ended the host";
    ExpectWholeLogFiles(directory_.Path());
    ExpectEarlierEntriesKept();
    EXPECT_LE(fs::file_size(directory_ / "log.txt"), kLimit) << "log.txt grew beyond the limit";
    EXPECT_EQ(TemporaryFiles(directory_.Path()), std::vector<std::string>());
}

// ---- A nearly full disk -------------------------------------------------------------------------

// The library on a small file system with a few pages left, rotating at 2000 bytes among four
// files: entries and copies that do not fit are given up whole, and nothing else is lost.
TEST(FullDisk, LeavesWholeLinesAndNoCutOrEmptyCopy) {
    const TempDirectory directory;
    const SmallFileSystem disk(directory.Path());
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Reason();
    }
    const std::string libraryPath = InstallLibraryCopy(disk.Path(), IniText("TRACE", 4, 1));
    ASSERT_TRUE(disk.FillLeaving(12 * 1024)) << "the file system could not be filled";

    EXPECT_TRUE(CallsInHelperGiveTheirResults(libraryPath, 77, QRV_VERSION_TEXT));
    ExpectWholeLogFiles(disk.Path());
    EXPECT_EQ(TemporaryFiles(disk.Path()), std::vector<std::string>());
    std::size_t kept = 0;
    for (const fs::path& file : RegularLogFiles(disk.Path())) {
        kept += SplitEntries(ReadWholeFile(file)).lines.size();
    }
    EXPECT_GT(kept, kEntriesOfOneRound) << "the log should hold what fitted";
    EXPECT_LT(kept, 77 * kEntriesOfOneRound) << "the disk was not full enough to show anything";
}

// Two writer processes of one directory on a small file system with a few pages left: every
// writer of the directory takes the log's mutex, so the undo of a write that did not go through
// whole (the file cut back to its size before that write) never cuts another process's line.
TEST(FullDisk, TwoWritersLeaveWholeLinesAndNoCutOrEmptyCopy) {
    constexpr int kWriterRounds = 25;  // some 50 kB each, for a disk with 12 kB left
    const TempDirectory directory;
    const SmallFileSystem disk(directory.Path());
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Reason();
    }
    const std::string libraryPath = InstallLibraryCopy(disk.Path(), IniText("TRACE", 4, 1));
    ASSERT_TRUE(disk.FillLeaving(12 * 1024)) << "the file system could not be filled";

    EXPECT_TRUE(CallsInHelpersGiveTheirResults(libraryPath, 2, kWriterRounds, QRV_VERSION_TEXT));
    ExpectWholeLogFiles(disk.Path());
    EXPECT_EQ(TemporaryFiles(disk.Path()), std::vector<std::string>());
    std::size_t kept = 0;
    for (const fs::path& file : RegularLogFiles(disk.Path())) {
        kept += SplitEntries(ReadWholeFile(file)).lines.size();
    }
    EXPECT_GT(kept, kEntriesOfOneRound) << "the log should hold what fitted";
    EXPECT_LT(kept, 2 * kWriterRounds * kEntriesOfOneRound)
        << "the disk was not full enough to show anything";
}

}  // namespace
}  // namespace qrv::test
