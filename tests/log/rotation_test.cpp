// Rotation of the log file against a real directory: when it happens, how the copies move, and
// that a rotation that cannot go through whole changes nothing, however often it is tried, and
// goes through as soon as nothing is in its way any more.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "deletion_blocker.h"
#include "log/log_file_names.h"
#include "log/log_rotation.h"
#include "log_test_support.h"

namespace qrv {
namespace {

// The current file counts as number 1, so there is no "log1.txt": 1 gives "log.txt" and 2 gives
// "log2.txt".
std::string CopyName(int n) {
    return n == 1 ? "log.txt" : "log" + std::to_string(n) + ".txt";
}

// Calls RotateLogFiles directly, without a logger or an ini file, so the two limits are just the
// arguments of Rotate.
class Rotation : public testing::Test {
  protected:
    void Rotate(std::int32_t maxFiles, std::int32_t maxSize) const {
        RotateLogFiles(directory_.PathOf("log.txt"), maxFiles, maxSize);
    }

    test::LogDirectory directory_;
};

struct SizeCase {
    std::size_t bytes;
    std::int32_t maxSize;
    bool rotated;
};

class RotationSize : public Rotation, public testing::WithParamInterface<SizeCase> {};

// Two files allow one copy, so the content must turn up whole in log2.txt after a rotation and
// stay in log.txt otherwise.
TEST_P(RotationSize, StartsOnceTheFileHoldsTheLimitPlusOneThousandBytes) {
    const std::string content(GetParam().bytes, 'x');
    directory_.Write("log.txt", content);
    Rotate(2, GetParam().maxSize);
    EXPECT_EQ(directory_.Exists("log.txt"), !GetParam().rotated);
    EXPECT_EQ(directory_.Read(GetParam().rotated ? "log2.txt" : "log.txt"), content);
}

// The limit is maxSize * 1000 + 1000 bytes, and reaching it is enough. The pairs sit on both sides
// of it: 1999 and 2000 for 1, 999 and 1000 for 0, 10000999 and 10001000 for 10000.
INSTANTIATE_TEST_SUITE_P(Sizes, RotationSize,
                         testing::Values(SizeCase{1999, 1, false}, SizeCase{2000, 1, true},
                                         SizeCase{999, 0, false}, SizeCase{1000, 0, true},
                                         SizeCase{0, 0, false}, SizeCase{10000999, 10000, false},
                                         SizeCase{10001000, 10000, true}));

TEST_F(Rotation, AMissingLogFileIsNotRotated) {
    directory_.Write("log2.txt", "copy 2");
    // Even with the lowest limit, 0, a missing current file must not shift the copies, or copy 2
    // would wander to log3.txt.
    Rotate(3, 0);
    EXPECT_EQ(directory_.Read("log2.txt"), "copy 2");
    EXPECT_FALSE(directory_.Exists("log3.txt"));
}

struct CountCase {
    std::int32_t maxFiles;
    std::vector<int> copiesBefore;     // numbers of the copies that exist before the rotation
    std::map<int, std::string> after;  // every log file afterwards (1 = log.txt) and its content
};

// Exactly the limit for a maxSize of 1, so each case that uses it is due for rotation.
const std::string kCurrent(2000, 'c');

const CountCase kCountCases[] = {
    {0, {2, 3}, {{2, "copy 2"}, {3, "copy 3"}}},
    {1, {2, 3}, {{2, "copy 2"}, {3, "copy 3"}}},
    {2, {}, {{2, kCurrent}}},
    {2, {2, 3}, {{2, kCurrent}, {3, "copy 3"}}},
    {3, {2, 3}, {{2, kCurrent}, {3, "copy 2"}}},
    {3, {2, 3, 4}, {{2, kCurrent}, {3, "copy 2"}, {4, "copy 4"}}},
    {10, {}, {{2, kCurrent}}},
    {10, {2, 3}, {{2, kCurrent}, {3, "copy 2"}, {4, "copy 3"}}},
    {10, {2, 9, 10}, {{2, kCurrent}, {3, "copy 2"}, {10, "copy 9"}}},
    {99, {2, 98, 99}, {{2, kCurrent}, {3, "copy 2"}, {99, "copy 98"}}},
    {150, {2, 98, 99}, {{2, kCurrent}, {3, "copy 2"}, {99, "copy 98"}}},
};

class RotationCount : public Rotation, public testing::WithParamInterface<CountCase> {};

TEST_P(RotationCount, ShiftsTheCopiesAndKeepsAtMostTheConfiguredNumberOfFiles) {
    directory_.Write("log.txt", kCurrent);
    for (const int n : GetParam().copiesBefore) {
        directory_.Write(CopyName(n), "copy " + std::to_string(n));
    }
    Rotate(GetParam().maxFiles, 1);
    std::map<int, std::string> after;
    // Looks well past the largest setting, 150, so that a copy with too high a number shows up as
    // an extra entry in the map.
    for (int n = 1; n <= 200; ++n) {
        if (directory_.Exists(CopyName(n))) {
            after[n] = directory_.Read(CopyName(n));
        }
    }
    EXPECT_EQ(after, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Counts, RotationCount, testing::ValuesIn(kCountCases));

TEST_F(Rotation, ADirectoryInPlaceOfTheLogFileLeavesTheCopiesAlone) {
    std::filesystem::create_directory(directory_.Path() / "log.txt");
    directory_.Write("log2.txt", "copy 2");
    // A limit of 0 rules out the size as the reason for doing nothing.
    Rotate(3, 0);
    EXPECT_EQ(directory_.Read("log2.txt"), "copy 2");
    EXPECT_FALSE(directory_.Exists("log3.txt"));
}

// Every log file of the directory (1 = log.txt) and its content, up to copy 9.
std::map<int, std::string> RegularFilesOf(const test::LogDirectory& directory) {
    std::map<int, std::string> files;
    for (int n = 1; n <= 9; ++n) {
        if (std::filesystem::is_regular_file(directory.Path() / CopyName(n))) {
            files[n] = directory.Read(CopyName(n));
        }
    }
    return files;
}

// Copy 3 could move up to copy 4, but then the disk has no room for copy 2: nothing changes, not
// even copy 4. The next rotation, with room again, goes through as if nothing had happened.
TEST_F(Rotation, ACopyThatDoesNotFitChangesNothing) {
    directory_.Write("log.txt", kCurrent);
    for (const int n : {2, 3, 4}) {
        directory_.Write(CopyName(n), "copy " + std::to_string(n));
    }
    const std::map<int, std::string> before = RegularFilesOf(directory_);
    for (const std::int64_t room : {0, 6, 11}) {
        const test::FreeSpace space(room);
        Rotate(4, 1);
        EXPECT_EQ(RegularFilesOf(directory_), before) << room;
    }
    for (const auto& entry : std::filesystem::directory_iterator(directory_.Path())) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path().filename();
    }

    Rotate(4, 1);
    EXPECT_EQ(RegularFilesOf(directory_),
              (std::map<int, std::string>{{2, kCurrent}, {3, "copy 2"}, {4, "copy 3"}}));
}

struct BlockedCase {
    const char* label;
    int blocked;                    // the log file whose place a directory takes (1 = log.txt)
    std::vector<int> copiesBefore;  // the copies that exist besides it
};

class RotationBlocked : public Rotation, public testing::WithParamInterface<BlockedCase> {};

// Something that is not the library's own file in the place of a file that the rotation would
// replace or delete: the rotation changes nothing, however often it is tried. Once it is gone, the
// next rotation moves every file up by one.
TEST_P(RotationBlocked, ByADirectoryChangesNothingUntilItIsGone) {
    const BlockedCase& row = GetParam();
    const std::filesystem::path blocked = directory_.Path() / CopyName(row.blocked);
    directory_.Write("log.txt", kCurrent);
    std::filesystem::create_directory(blocked);
    directory_.Write(CopyName(row.blocked) + "/kept", "kept");
    for (const int n : row.copiesBefore) {
        directory_.Write(CopyName(n), "copy " + std::to_string(n));
    }
    const std::map<int, std::string> before = RegularFilesOf(directory_);
    for (int round = 0; round < 7; ++round) {
        Rotate(4, 1);
    }
    EXPECT_EQ(RegularFilesOf(directory_), before);
    EXPECT_EQ(directory_.Read(CopyName(row.blocked) + "/kept"), "kept");

    std::filesystem::remove_all(blocked);
    Rotate(4, 1);
    std::map<int, std::string> shifted;
    for (const auto& [n, content] : before) {
        if (n < 4) {
            shifted[n + 1] = content;
        }
    }
    EXPECT_EQ(RegularFilesOf(directory_), shifted);
}

INSTANTIATE_TEST_SUITE_P(Places, RotationBlocked,
                         testing::Values(BlockedCase{"CopyTwo", 2, {3}}, BlockedCase{"CopyThree", 3, {2}},
                                         BlockedCase{"CopyThreeBetweenCopies", 3, {2, 4}},
                                         BlockedCase{"OldestCopy", 4, {2, 3}}),
                         [](const auto& info) { return std::string(info.param.label); });

// Something that is not the library's own file at a copy's temporary name: the copy takes another
// temporary name of the library's, and the rotation goes through; what was there stays.
TEST_F(Rotation, ATemporaryNameThatIsTakenIsPassedOver) {
    directory_.Write("log.txt", kCurrent);
    directory_.Write("log2.txt", "copy 2");
    for (const char* taken : {"log2.tmp", "log3.tmp", "log3.tm1"}) {
        std::filesystem::create_directory(directory_.Path() / taken);
        directory_.Write(std::string(taken) + "/kept", "kept");
    }
    Rotate(3, 1);
    EXPECT_EQ(RegularFilesOf(directory_), (std::map<int, std::string>{{2, kCurrent}, {3, "copy 2"}}));
    for (const char* taken : {"log2.tmp", "log3.tmp", "log3.tm1"}) {
        EXPECT_EQ(directory_.Read(std::string(taken) + "/kept"), "kept") << taken;
    }
    EXPECT_FALSE(directory_.Exists("log2.tm1"));
    EXPECT_FALSE(directory_.Exists("log3.tm2"));
}

// Every temporary name of a copy taken: that copy cannot be made, and nothing changes.
TEST_F(Rotation, EveryTemporaryNameOfACopyTakenChangesNothing) {
    directory_.Write("log.txt", kCurrent);
    directory_.Write("log2.txt", "copy 2");
    for (int choice = 0; choice < kTemporaryNamesPerCopy; ++choice) {
        std::filesystem::create_directory(directory_.Path() /
                                          ("log3.tm" + std::string(1, "p123456789"[choice])));
    }
    const std::map<int, std::string> before = RegularFilesOf(directory_);
    Rotate(3, 1);
    EXPECT_EQ(RegularFilesOf(directory_), before);
}

TEST_F(Rotation, LeavesNoTemporaryFile) {
    directory_.Write("log.txt", kCurrent);
    // The gaps make the rotation both replace existing copies and fill free places, up to 9 moving
    // to 10.
    for (const int n : {2, 3, 5, 9}) {
        directory_.Write(CopyName(n), "copy " + std::to_string(n));
    }
    Rotate(10, 1);
    for (const auto& entry : std::filesystem::directory_iterator(directory_.Path())) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path().filename();
    }
}

TEST_F(Rotation, MeasuresFilesBeyondTwoGibibytes) {
    // 2147483648 + 4096 = 2147487744 bytes, more than a signed 32-bit number can hold.
    const std::uintmax_t size = (std::uintmax_t{1} << 31) + 4096;
    directory_.Write("log.txt", "");
    std::filesystem::resize_file(directory_.Path() / "log.txt", size);
    EXPECT_EQ(MeasureLogFile(directory_.PathOf("log.txt")), static_cast<std::int64_t>(size));
    // The limit is 2147483 * 1000 + 1000 = 2147484000, itself beyond 32 signed bits and 3744 below
    // the size. One file means deletion only, which spares copying two gibibytes.
    Rotate(1, 2147483);  // just below the size in thousands
    EXPECT_FALSE(directory_.Exists("log.txt"));
}

struct HeldCase {
    const char* label;
    const char* held;  // the log file that another program holds
};

class RotationHeld : public Rotation, public testing::WithParamInterface<HeldCase> {};

// A log file that the rotation would move, replace or delete, held by another program so that it
// cannot go (Windows: open without sharing deletion; POSIX, where an open file does not stop
// that: a read-only directory): the entries stay in log.txt, which grows past its limit, and no
// copy changes, however many entries come. Once the file is let go, the next entry rotates.
TEST_P(RotationHeld, LeavesEveryFileAsItWasAndRotatesOnceLetGo) {
    test::FixedLocalTime time;
    directory_.WriteIni("INFO", 4, 1);
    const std::string full(2000, 'x');
    directory_.Write("log.txt", full);
    directory_.Write("log2.txt", "copy 2");
    directory_.Write("log3.txt", "copy 3");
    auto logger = directory_.MakeLogger();
    const std::string stamp = std::string(test::kFixedStamp) + "INFO_LOG_LEVEL - SizeBuffer : ";
    std::string current = full;
    {
        test::DeletionBlocker blocker(directory_.Path(), GetParam().held);
        if (!blocker.Active()) {
            GTEST_SKIP() << "this platform and user cannot keep the file from being deleted";
        }
        for (int n = 1; n <= 7; ++n) {
            logger->LogSizeBuffer(n);
            current += stamp + std::to_string(n) + "\r\n";
        }
        EXPECT_EQ(RegularFilesOf(directory_),
                  (std::map<int, std::string>{{1, current}, {2, "copy 2"}, {3, "copy 3"}}));
    }
    logger->LogSizeBuffer(8);
    EXPECT_EQ(RegularFilesOf(directory_),
              (std::map<int, std::string>{{1, stamp + "8\r\n"}, {2, current}, {3, "copy 2"}, {4, "copy 3"}}));
}

INSTANTIATE_TEST_SUITE_P(Files, RotationHeld,
                         testing::Values(HeldCase{"Current", "log.txt"}, HeldCase{"CopyTwo", "log2.txt"},
                                         HeldCase{"OldestCopy", "log3.txt"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qrv
