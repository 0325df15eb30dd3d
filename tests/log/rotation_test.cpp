// Rotation of the log file against a real directory: when it happens, how the copies move, and
// what a file that cannot be deleted does.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "deletion_blocker.h"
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

// Copy 3 moves up to copy 4, and then the disk is full: copy 2 cannot move up, so neither it nor
// the current file may be replaced or deleted. The next rotation, with room again, goes through as
// if nothing had happened.
TEST_F(Rotation, AFailedCopyStopsTheRotationWhereItFailed) {
    directory_.Write("log.txt", kCurrent);
    for (const int n : {2, 3, 4}) {
        directory_.Write(CopyName(n), "copy " + std::to_string(n));
    }
    {
        // Room for the 6 bytes of one copy: the rotation starts at the top, so copy 3 uses it up
        // on its way to log4.txt and copy 2 finds none. The room is given back at the end of the
        // block, before the second rotation.
        const test::FreeSpace space(static_cast<std::int64_t>(std::string("copy 3").size()));
        Rotate(4, 1);
    }
    EXPECT_EQ(directory_.Read("log.txt"), kCurrent);
    EXPECT_EQ(directory_.Read("log2.txt"), "copy 2");
    EXPECT_EQ(directory_.Read("log3.txt"), "copy 3");
    // The text "copy 3" now stands in two places. That loses nothing, since log3.txt is given up
    // only once copy 2 can take its place.
    EXPECT_EQ(directory_.Read("log4.txt"), "copy 3");
    // Neither the finished copy nor the failed one may leave its temporary file.
    EXPECT_FALSE(directory_.Exists("log3.tmp"));
    EXPECT_FALSE(directory_.Exists("log4.tmp"));

    // Copy 3 goes to log4.txt again, over the same text, then copy 2 and the current file follow.
    Rotate(4, 1);
    EXPECT_FALSE(directory_.Exists("log.txt"));
    EXPECT_EQ(directory_.Read("log2.txt"), kCurrent);
    EXPECT_EQ(directory_.Read("log3.txt"), "copy 2");
    EXPECT_EQ(directory_.Read("log4.txt"), "copy 3");
}

// One place taken by a directory. The map leaves that directory out, as only regular files are
// collected.
struct BlockedCase {
    const char* label;
    int blocked;                       // the copy whose place a directory takes
    std::vector<int> copiesBefore;     // the copies that exist besides it
    std::map<int, std::string> after;  // every regular log file afterwards (1 = log.txt)
};

class RotationBlocked : public Rotation, public testing::WithParamInterface<BlockedCase> {};

// Something that is not a regular file in a copy's place can neither move up nor be replaced:
// the rotation stops there, and everything below it stays.
TEST_P(RotationBlocked, ByADirectoryInACopysPlaceKeepsEverythingBelowIt) {
    directory_.Write("log.txt", kCurrent);
    std::filesystem::create_directory(directory_.Path() / CopyName(GetParam().blocked));
    for (const int n : GetParam().copiesBefore) {
        directory_.Write(CopyName(n), "copy " + std::to_string(n));
    }
    Rotate(4, 1);
    std::map<int, std::string> after;
    for (int n = 1; n <= 5; ++n) {
        // Exists would also be true for the blocking directory. The loop goes one past the maximum
        // of 4, to catch a copy moved too far.
        if (std::filesystem::is_regular_file(directory_.Path() / CopyName(n))) {
            after[n] = directory_.Read(CopyName(n));
        }
    }
    EXPECT_EQ(after, GetParam().after);
    EXPECT_TRUE(std::filesystem::is_directory(directory_.Path() / CopyName(GetParam().blocked)));
}

// The work runs from the highest number down. With the directory at 2, copy 3 has already reached
// log4.txt when the rotation stops, so it exists twice. At 3 the directory itself cannot move to
// 4, and at 4 it cannot be replaced by copy 3, so nothing moves in either case.
INSTANTIATE_TEST_SUITE_P(
    Places, RotationBlocked,
    testing::Values(BlockedCase{"CopyTwo", 2, {3}, {{1, kCurrent}, {3, "copy 3"}, {4, "copy 3"}}},
                    BlockedCase{"CopyThree", 3, {2}, {{1, kCurrent}, {2, "copy 2"}}},
                    BlockedCase{"OldestCopy", 4, {2, 3}, {{1, kCurrent}, {2, "copy 2"}, {3, "copy 3"}}}),
    [](const auto& info) { return std::string(info.param.label); });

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

TEST_F(Rotation, ACurrentFileThatCannotBeDeletedStaysAndIsCopiedAgainAtEveryCall) {
    test::FixedLocalTime time;
    directory_.WriteIni("INFO", 3, 1);
    const std::string full(2000, 'x');
    directory_.Write("log.txt", full);
    // Made after the ini file and log.txt are written, because on POSIX it takes away the
    // directory's write permission and no new file could be created. Appending to the existing
    // log.txt still works.
    test::DeletionBlocker blocker(directory_.Path(), "log.txt");
    if (!blocker.Active()) {
        GTEST_SKIP() << "this platform and user cannot keep the file from being deleted";
    }
    auto logger = directory_.MakeLogger();
    logger->LogSizeBuffer(1);
    logger->LogSizeBuffer(2);
    const std::string stamp = std::string(test::kFixedStamp) + "INFO_LOG_LEVEL - SizeBuffer : ";
    // Both entries are appended although the file is over its limit: a rotation that fails must
    // not cost an entry.
    EXPECT_EQ(directory_.Read("log.txt"), full + stamp + "1\r\n" + stamp + "2\r\n");
    if (test::DeletionBlocker::kBlocksCopiesToo) {
        EXPECT_FALSE(directory_.Exists("log2.txt"));
    } else {
        // Each call rotates before it writes. The first copies the full text to log2.txt and then
        // adds entry 1; the second moves that copy to log3.txt, copies the file with entry 1 to
        // log2.txt and then adds entry 2, which is therefore in neither copy.
        EXPECT_EQ(directory_.Read("log2.txt"), full + stamp + "1\r\n");
        EXPECT_EQ(directory_.Read("log3.txt"), full);
    }
}

}  // namespace
}  // namespace qrv
