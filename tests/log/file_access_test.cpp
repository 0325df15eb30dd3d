// The file operations of the log, on both sides of the seam: measuring the log file, appending a
// line to it, inspecting, copying, moving, replacing and deleting it for rotation. Only the
// library's own files count; a write that does not go through whole is undone, a copy that does
// not complete leaves nothing, and a temporary name that something else holds is given up.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "host_thread.h"
#include "log_lines.h"
#include "log_test_support.h"
#include "platform/platform.h"
#include "special_files.h"

namespace qrv {
namespace {

// GoogleTest makes a new fixture object for each test, so no test works on the directory_ object
// of another.
class FileAccess : public testing::Test {
  protected:
    test::LogDirectory directory_;
};

// An empty file, a missing one, a directory and an empty path all measure 0, so a caller cannot
// tell them apart by size; InspectLogFile is the call that does distinguish an absent file from a
// blocked name.
TEST_F(FileAccess, MeasuresARegularFileAndNothingElse) {
    directory_.Write("log.txt", std::string(1999, 'x'));
    directory_.Write("empty.txt", "");
    std::filesystem::create_directory(directory_.Path() / "folder");
    EXPECT_EQ(platform::MeasureRegularFile(directory_.PathOf("log.txt")), 1999);
    EXPECT_EQ(platform::MeasureRegularFile(directory_.PathOf("empty.txt")), 0);
    EXPECT_EQ(platform::MeasureRegularFile(directory_.PathOf("absent.txt")), 0);
    EXPECT_EQ(platform::MeasureRegularFile(directory_.PathOf("folder")), 0);
    EXPECT_EQ(platform::MeasureRegularFile(""), 0);
}

TEST_F(FileAccess, AppendsBytesAsTheyAreAndCreatesTheFile) {
    const std::string first = "first\r\n";
    // The length is given because a string made from the literal alone would end at the null byte:
    // 6 letters, the null, a lone \n and \r\n make 10 bytes. The file must then hold 7 + 10 = 17
    // bytes, which also shows that the lone \n is not turned into \r\n.
    const std::string second("second\0\n\r\n", 10);
    EXPECT_TRUE(platform::AppendToFile(directory_.PathOf("log.txt"), first));
    EXPECT_TRUE(platform::AppendToFile(directory_.PathOf("log.txt"), second));
    EXPECT_EQ(directory_.Read("log.txt"), first + second);
    EXPECT_EQ(platform::MeasureRegularFile(directory_.PathOf("log.txt")),
              static_cast<std::int64_t>(first.size() + second.size()));
}

// Appending creates a missing file but not a missing directory: the last check shows that the
// failed call did not make the parent on its way.
TEST_F(FileAccess, AppendFailsWhereNoFileCanBeOpened) {
    std::filesystem::create_directory(directory_.Path() / "folder");
    EXPECT_FALSE(platform::AppendToFile(directory_.PathOf("missing/log.txt"), "x\r\n"));
    EXPECT_FALSE(platform::AppendToFile(directory_.PathOf("folder"), "x\r\n"));
    EXPECT_FALSE(directory_.Exists("missing"));
}

// Runs call on a thread of its own and waits for it for a bound that only a hang reaches (no
// file operation takes that long, not under a loaded sanitizer build), so that a call that
// waits on a pipe fails the test rather than hanging it (such a thread is left to its wait).
template <typename Result, typename Call>
std::optional<Result> UnlessItHangs(Call call) {
    // Shared by the waiting test and the thread. If the wait is given up, the thread still holds
    // its own reference and can write its result later without touching a stack frame that is
    // gone.
    struct Outcome {
        std::atomic<bool> done{false};
        Result result{};
    };
    auto outcome = std::make_shared<Outcome>();
    // Both captures are copies for the same reason: the thread may outlive this function. A call
    // passed in must likewise own what it uses, not refer to locals of the test.
    auto thread = std::make_unique<test::HostThread>([outcome, call] {
        outcome->result = call();
        // The result is a plain field, so it must be written before done is set. The release store
        // here and the acquire load in the loop make it visible to the waiter once it sees done.
        outcome->done.store(true, std::memory_order_release);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!outcome->done.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // The outcome is not read on this path, since the thread may still be writing it. The
            // empty optional tells the caller of the hang.
            thread.release();  // NOLINT(bugprone-unused-return-value): joining would hang the test
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    thread->Join();
    return outcome->result;
}

TEST_F(FileAccess, AWriteThatDoesNotGoThroughWholeIsUndone) {
    directory_.Write("log.txt", "first\r\n");
    // The line is 15 bytes long, so none of these amounts is enough: one lets nothing through, the
    // others a part of 1 or 7 bytes. In each case the file must be back at its first 7 bytes, with
    // no piece of the new line left.
    for (const std::int64_t room : {0, 1, 7}) {
        const test::FreeSpace space(room);
        EXPECT_FALSE(platform::AppendToFile(directory_.PathOf("log.txt"), "a second line\r\n")) << room;
        EXPECT_EQ(directory_.Read("log.txt"), "first\r\n") << room;
    }
    // The last FreeSpace object ended with the loop, so this append has room again. It must land
    // directly behind the first line, which shows that the failed attempts left neither bytes nor
    // a gap.
    EXPECT_TRUE(platform::AppendToFile(directory_.PathOf("log.txt"), "third\r\n"));
    EXPECT_EQ(directory_.Read("log.txt"), "first\r\nthird\r\n");
}

struct SpecialFileCase {
    const char* label;
    test::SpecialKind kind;
};

// Joins the fixture's directory with a parameter, so that the test below runs once for each kind
// of special file.
class SpecialFileAccess : public FileAccess, public testing::WithParamInterface<SpecialFileCase> {};

TEST_P(SpecialFileAccess, IsNeitherMeasuredWrittenCopiedNorDeleted) {
    const test::SpecialFile special(directory_.Path() / "log.txt", GetParam().kind);
    if (!special.Made()) {
        GTEST_SKIP() << "this platform or user cannot put such a file in a log file's place";
    }
    const std::string path = directory_.PathOf("log.txt");
    EXPECT_EQ(platform::MeasureRegularFile(path), 0);
    // The lambda copies path because a hanging thread would go on using it after the test has
    // ended. A hang gives an empty optional, which is not equal to false, so it fails this check
    // just as a successful write would.
    EXPECT_EQ(UnlessItHangs<bool>([path] { return platform::AppendToFile(path, "x\r\n"); }), false);
    const std::string temporary = directory_.PathOf("log2.tmp");
    // Blocked is expected whether the rotation wants to overwrite the name or to delete it.
    for (const platform::LogFileUse use : {platform::LogFileUse::Replace, platform::LogFileUse::Remove}) {
        EXPECT_EQ(platform::InspectLogFile(path, use).state, platform::LogFileState::Blocked);
    }
    EXPECT_EQ(
        UnlessItHangs<platform::TemporaryOutcome>([=] { return platform::CopyToTemporary(path, temporary); }),
        platform::TemporaryOutcome::Failed);
    // Moves are tried in both directions: first the special file as the source, then, below, as
    // the target.
    EXPECT_FALSE(platform::MoveReplacing(path, directory_.PathOf("log4.txt")));
    directory_.Write("log3.txt", "copy 3\r\n");
    // The temporary has to be a real, complete copy, so that the refusal of the next move can only
    // come from what stands at the target. A refused move leaves its source behind, which is why
    // the temporary is discarded by hand.
    ASSERT_EQ(platform::CopyToTemporary(directory_.PathOf("log3.txt"), directory_.PathOf("log.tmp")),
              platform::TemporaryOutcome::Made);
    EXPECT_FALSE(platform::MoveReplacing(directory_.PathOf("log.tmp"), path));
    platform::DiscardTemporary(directory_.PathOf("log.tmp"));
    EXPECT_FALSE(platform::RemoveRegularFile(path));
    // Checked after all the operations: the special file is still in place, no bytes reached it,
    // and neither temporary name is left over.
    EXPECT_TRUE(special.Intact());
    EXPECT_EQ(special.Received(), "");
    EXPECT_FALSE(directory_.Exists("log2.tmp"));
    EXPECT_FALSE(directory_.Exists("log.tmp"));
}

// The label becomes part of the test's name, where GoogleTest allows only letters, digits and
// underscores and wants each name once.
INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFileAccess,
                         testing::Values(SpecialFileCase{"Fifo", test::SpecialKind::Fifo},
                                         SpecialFileCase{"FifoWithAReader",
                                                         test::SpecialKind::FifoWithReader},
                                         SpecialFileCase{"Socket", test::SpecialKind::Socket},
                                         SpecialFileCase{"ZeroDevice", test::SpecialKind::ZeroDevice}),
                         [](const auto& info) { return std::string(info.param.label); });

// A symbolic link in a log file's place, to a private file elsewhere or to nothing: never
// followed, never replaced, never removed.
TEST_F(FileAccess, ALinkInALogFilesPlaceIsNeverFollowed) {
    const test::TempDirectory outside;
    const std::filesystem::path privateFile = outside / "private.txt";
    const std::string secret = "private\r\n";
    std::ofstream(privateFile, std::ios::binary) << secret;
    // The two links test different harm: following the first would change an existing file,
    // following the second would create planted.txt where nothing was.
    if (!test::MakeSymbolicLink(privateFile, directory_.Path() / "log.txt") ||
        !test::MakeSymbolicLink(outside / "planted.txt", directory_.Path() / "log2.txt")) {
        GTEST_SKIP() << "this platform or user cannot make symbolic links";
    }
    const std::string current = directory_.PathOf("log.txt");
    const std::string dangling = directory_.PathOf("log2.txt");
    directory_.Write("log3.txt", "copy 3\r\n");
    const std::string regular = directory_.PathOf("log3.txt");

    EXPECT_EQ(platform::MeasureRegularFile(current), 0);
    EXPECT_FALSE(platform::AppendToFile(current, "x\r\n"));
    EXPECT_FALSE(platform::AppendToFile(dangling, "x\r\n"));
    // Inspection and moving away treat both links alike, whether or not their target exists.
    for (const std::string& link : {current, dangling}) {
        EXPECT_EQ(platform::InspectLogFile(link, platform::LogFileUse::Replace).state,
                  platform::LogFileState::Blocked);
        EXPECT_FALSE(platform::MoveReplacing(link, directory_.PathOf("log4.txt")));
    }
    EXPECT_EQ(platform::CopyToTemporary(current, directory_.PathOf("log4.tmp")),
              platform::TemporaryOutcome::Failed);
    // One temporary serves both moves below, since a refused move leaves its source where it was.
    // It is copied from a regular file, so only the link at the target can be the reason for the
    // refusal.
    ASSERT_EQ(platform::CopyToTemporary(regular, directory_.PathOf("log2.tmp")),
              platform::TemporaryOutcome::Made);
    EXPECT_FALSE(platform::MoveReplacing(directory_.PathOf("log2.tmp"), dangling));
    EXPECT_FALSE(platform::MoveReplacing(directory_.PathOf("log2.tmp"), current));
    platform::DiscardTemporary(directory_.PathOf("log2.tmp"));
    EXPECT_FALSE(platform::RemoveRegularFile(current));
    EXPECT_FALSE(platform::RemoveRegularFile(dangling));

    // The private file has kept its bytes and planted.txt was not created, so neither link was
    // written through. Both names are still links, so they were not replaced by regular files
    // either.
    EXPECT_EQ(test::ReadWholeFile(privateFile), secret);
    EXPECT_FALSE(std::filesystem::exists(outside / "planted.txt"));
    EXPECT_TRUE(test::IsSymbolicLink(directory_.Path() / "log.txt"));
    EXPECT_TRUE(test::IsSymbolicLink(directory_.Path() / "log2.txt"));
    EXPECT_FALSE(directory_.Exists("log4.txt"));
}

// A second name in a log file's place of a private file elsewhere (a hard link): the file is not
// the library's own, so it is never written, copied from or over, moved or deleted.
TEST_F(FileAccess, AHardLinkInALogFilesPlaceIsNeverUsed) {
    const test::TempDirectory outside;
    const std::filesystem::path privateFile = outside / "private.txt";
    const std::string secret = "private\r\n";
    std::ofstream(privateFile, std::ios::binary) << secret;
    std::error_code error;
    // Both names are given to the same private file, which then has three names in all. Each is a
    // regular file by type, so a check of the type alone would take it for one of the log's own.
    for (const char* name : {"log.txt", "log2.txt"}) {
        std::filesystem::create_hard_link(privateFile, directory_.Path() / name, error);
        if (error) {
            GTEST_SKIP() << "this platform or file system cannot make hard links: " << error.message();
        }
    }
    const std::string current = directory_.PathOf("log.txt");
    const std::string copy = directory_.PathOf("log2.txt");
    directory_.Write("log3.txt", "copy 3\r\n");

    EXPECT_EQ(platform::MeasureRegularFile(current), 0);
    EXPECT_FALSE(platform::AppendToFile(current, "x\r\n"));
    for (const std::string& link : {current, copy}) {
        for (const platform::LogFileUse use : {platform::LogFileUse::Replace, platform::LogFileUse::Remove}) {
            EXPECT_EQ(platform::InspectLogFile(link, use).state, platform::LogFileState::Blocked);
        }
        EXPECT_EQ(platform::CopyToTemporary(link, directory_.PathOf("log4.tmp")),
                  platform::TemporaryOutcome::Failed);
        EXPECT_FALSE(platform::MoveReplacing(link, directory_.PathOf("log4.txt")));
        EXPECT_FALSE(platform::RemoveRegularFile(link));
    }
    // The other direction: a regular file must not take the place of a hard link, and it stays
    // under its old name, as the check of log3.txt shows.
    EXPECT_FALSE(platform::MoveReplacing(directory_.PathOf("log3.txt"), copy));

    EXPECT_EQ(test::ReadWholeFile(privateFile), secret);
    // Three names, the private one and the two links: had a link been moved over, replaced or
    // deleted, the count would be lower even with the contents unchanged.
    EXPECT_EQ(test::HardLinkCount(privateFile), 3u);
    EXPECT_EQ(directory_.Read("log3.txt"), "copy 3\r\n");
    EXPECT_FALSE(directory_.Exists("log4.txt"));
    EXPECT_FALSE(directory_.Exists("log4.tmp"));
}

// What a link or a stale file at the temporary name of a copy does: it goes, and the copy is made
// anew in its place; the file that the link names stays as it is.
TEST_F(FileAccess, AStaleTemporaryNameIsMadeAnew) {
    const test::TempDirectory outside;
    const std::filesystem::path privateFile = outside / "private.txt";
    std::ofstream(privateFile, std::ios::binary) << "private\r\n";
    directory_.Write("log.txt", "current\r\n");
    // The stale text is 32 bytes and the copy 9, so writing over it without emptying the file
    // first would leave 23 old bytes at the end, and the comparison would fail.
    directory_.Write("log2.tmp", "stale and longer than the copy\r\n");
    EXPECT_EQ(platform::CopyToTemporary(directory_.PathOf("log.txt"), directory_.PathOf("log2.tmp")),
              platform::TemporaryOutcome::Made);
    EXPECT_EQ(directory_.Read("log2.tmp"), "current\r\n");
    // The second half of making a copy: the finished temporary moves to its final name, and the
    // temporary name is free again, as checked at the end.
    EXPECT_TRUE(platform::MoveReplacing(directory_.PathOf("log2.tmp"), directory_.PathOf("log2.txt")));
    EXPECT_EQ(directory_.Read("log2.txt"), "current\r\n");
    // Where links cannot be made, only this part is left out; the checks on the stale file still
    // count, so the test is not skipped.
    if (test::MakeSymbolicLink(privateFile, directory_.Path() / "log3.tmp")) {
        EXPECT_EQ(platform::CopyToTemporary(directory_.PathOf("log2.txt"), directory_.PathOf("log3.tmp")),
                  platform::TemporaryOutcome::Made);
        // The name must now hold a regular file. Had the copy been written through the link, the
        // name would still be a link and the private file would hold the log's text.
        EXPECT_FALSE(test::IsSymbolicLink(directory_.Path() / "log3.tmp"));
        EXPECT_EQ(directory_.Read("log3.tmp"), "current\r\n");
        EXPECT_EQ(test::ReadWholeFile(privateFile), "private\r\n");
        platform::DiscardTemporary(directory_.PathOf("log3.tmp"));
    }
    EXPECT_FALSE(directory_.Exists("log2.tmp"));
    EXPECT_FALSE(directory_.Exists("log3.tmp"));
}

// A directory at a temporary name is not the library's to remove: the name is taken, the
// directory and what it holds stay, and nothing else changes.
TEST_F(FileAccess, ATemporaryNameThatADirectoryHoldsIsTaken) {
    directory_.Write("log.txt", "current\r\n");
    std::filesystem::create_directory(directory_.Path() / "log2.tmp");
    // A file inside shows whether the directory was emptied or made anew, which its mere existence
    // would not.
    directory_.Write("log2.tmp/kept", "kept");
    EXPECT_EQ(platform::CopyToTemporary(directory_.PathOf("log.txt"), directory_.PathOf("log2.tmp")),
              platform::TemporaryOutcome::NameTaken);
    // A move onto the directory is refused too, and log.txt must survive both calls unchanged.
    EXPECT_FALSE(platform::MoveReplacing(directory_.PathOf("log.txt"), directory_.PathOf("log2.tmp")));
    EXPECT_EQ(directory_.Read("log.txt"), "current\r\n");
    EXPECT_EQ(directory_.Read("log2.tmp/kept"), "kept");
}

TEST_F(FileAccess, MovesTheFileOntoItsNewName) {
    directory_.Write("log.txt", "current\r\n");
    directory_.Write("log2.txt", "older\r\n");
    EXPECT_TRUE(platform::MoveReplacing(directory_.PathOf("log.txt"), directory_.PathOf("log2.txt")));
    EXPECT_FALSE(directory_.Exists("log.txt"));
    EXPECT_EQ(directory_.Read("log2.txt"), "current\r\n");
    // log.txt is gone after the first move, so this one has no source: it reports failure and
    // creates nothing at the new name.
    EXPECT_FALSE(platform::MoveReplacing(directory_.PathOf("log.txt"), directory_.PathOf("log3.txt")));
    EXPECT_FALSE(directory_.Exists("log3.txt"));
}

TEST_F(FileAccess, InspectsWhatARotationWouldReplaceOrRemove) {
    directory_.Write("log.txt", std::string(1999, 'x'));
    std::filesystem::create_directory(directory_.Path() / "log2.txt");
    // The three states side by side: a regular file is Own and comes with its size, a directory is
    // Blocked, a free name is Absent. For these the intended use makes no difference.
    for (const platform::LogFileUse use : {platform::LogFileUse::Replace, platform::LogFileUse::Remove}) {
        const platform::LogFileFacts current = platform::InspectLogFile(directory_.PathOf("log.txt"), use);
        EXPECT_EQ(current.state, platform::LogFileState::Own);
        EXPECT_EQ(current.size, 1999);
        EXPECT_EQ(platform::InspectLogFile(directory_.PathOf("log2.txt"), use).state,
                  platform::LogFileState::Blocked);
        EXPECT_EQ(platform::InspectLogFile(directory_.PathOf("log3.txt"), use).state,
                  platform::LogFileState::Absent);
    }
}

// One row of the table below: the state of the directory before the copy and the outcome expected
// of it.
struct CopyCase {
    const char* label;
    bool sourceThere;
    bool temporaryIsADirectory;
    std::int64_t room;  // free space for the copy, or -1 for the file system's own
    platform::TemporaryOutcome outcome;
};

class CopyOutcomes : public FileAccess, public testing::WithParamInterface<CopyCase> {};

TEST_P(CopyOutcomes, LeaveACompleteCopyOrNothing) {
    const CopyCase& row = GetParam();
    // The rows' amounts of room relate to this size: 3000 is exactly enough, 2999 is one byte
    // short and must fail as a whole.
    const std::string source(3000, 's');
    if (row.sourceThere) {
        directory_.Write("log.txt", source);
    }
    if (row.temporaryIsADirectory) {
        std::filesystem::create_directory(directory_.Path() / "log2.tmp");
    }
    {
        // The limit holds only in this block, so it is lifted before the results are examined.
        const test::FreeSpace space(row.room);
        EXPECT_EQ(platform::CopyToTemporary(directory_.PathOf("log.txt"), directory_.PathOf("log2.tmp")),
                  row.outcome);
    }
    // The directory case comes first because there the name still exists although no copy was
    // made; the last branch, which wants the name free, would wrongly fail it.
    if (row.temporaryIsADirectory) {
        EXPECT_TRUE(std::filesystem::is_directory(directory_.Path() / "log2.tmp"));
    } else if (row.outcome == platform::TemporaryOutcome::Made) {
        EXPECT_EQ(directory_.Read("log2.tmp"), source);
    } else {
        EXPECT_FALSE(directory_.Exists("log2.tmp"));
    }
    // Whatever the outcome, the source keeps its bytes. In the row without a source, the empty
    // text stands for a file that is not there.
    EXPECT_EQ(directory_.Read("log.txt"), row.sourceThere ? source : "");
}

// Failed and NameTaken are kept apart: with too little room the started copy is removed again,
// while a directory at the temporary name is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyOutcomes,
    testing::Values(CopyCase{"Copied", true, false, -1, platform::TemporaryOutcome::Made},
                    CopyCase{"ExactlyEnoughRoom", true, false, 3000, platform::TemporaryOutcome::Made},
                    CopyCase{"SourceMissing", false, false, -1, platform::TemporaryOutcome::SourceMissing},
                    CopyCase{"NoRoom", true, false, 0, platform::TemporaryOutcome::Failed},
                    CopyCase{"RoomForPartOfIt", true, false, 2999, platform::TemporaryOutcome::Failed},
                    CopyCase{"TemporaryIsADirectory", true, true, -1, platform::TemporaryOutcome::NameTaken}),
    [](const auto& info) { return std::string(info.param.label); });

// A file moves into the place of the library's own file or of nothing; a directory there stays,
// and so does the file.
TEST_F(FileAccess, AMoveReplacesOnlyTheLibrarysOwnFile) {
    directory_.Write("log2.txt", "older copy\r\n");
    std::filesystem::create_directory(directory_.Path() / "log3.txt");
    for (const char* target : {"log2.txt", "log3.txt", "log4.txt"}) {
        // Written anew in each round, because a successful move takes it away. After the refused
        // move onto log3.txt it is still there and is simply overwritten for log4.txt.
        directory_.Write("log.tmp", "newer copy\r\n");
        const bool replaced =
            platform::MoveReplacing(directory_.PathOf("log.tmp"), directory_.PathOf(target));
        EXPECT_EQ(replaced, std::string(target) != "log3.txt") << target;
        // The source is gone exactly when the move succeeded: a refusal must not cost the newer
        // copy.
        EXPECT_EQ(directory_.Exists("log.tmp"), !replaced) << target;
    }
    EXPECT_EQ(directory_.Read("log2.txt"), "newer copy\r\n");
    EXPECT_EQ(directory_.Read("log4.txt"), "newer copy\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(directory_.Path() / "log3.txt"));
}

TEST_F(FileAccess, ACopyIsNoMoreReadableThanItsSource) {
    directory_.Write("log.txt", "current\r\n");
    test::SetPermissionBits(directory_.Path() / "log.txt", 0600);
    // Reading the bits back shows whether the platform really keeps them; where it does not, the
    // comparison below would say nothing.
    if (test::PermissionBits(directory_.Path() / "log.txt") != 0600) {
        GTEST_SKIP() << "this platform has no such permission bits";
    }
    ASSERT_EQ(platform::CopyToTemporary(directory_.PathOf("log.txt"), directory_.PathOf("log2.tmp")),
              platform::TemporaryOutcome::Made);
    // The mask 0077 picks the bits of group and others. A copy made with 0644 would give 0044 here
    // and fail; one with 0600 gives 0.
    EXPECT_EQ(test::PermissionBits(directory_.Path() / "log2.tmp") & 0077, 0);
}

TEST_F(FileAccess, RemovesOnlyARegularFile) {
    directory_.Write("log.txt", "current\r\n");
    std::filesystem::create_directory(directory_.Path() / "log2.txt");
    EXPECT_TRUE(platform::RemoveRegularFile(directory_.PathOf("log.txt")));
    EXPECT_FALSE(platform::RemoveRegularFile(directory_.PathOf("log2.txt")));
    // A file that is already absent counts as removed, so the result says that the name is free
    // rather than that something was deleted. The directory gives false because it still holds its
    // name.
    EXPECT_TRUE(platform::RemoveRegularFile(directory_.PathOf("absent.txt")));
    EXPECT_FALSE(directory_.Exists("log.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(directory_.Path() / "log2.txt"));
}

}  // namespace
}  // namespace qrv
