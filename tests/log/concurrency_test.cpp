// Several writers at once, in threads and in processes: every line well formed, none split or
// lost, also across rotations; first use of the logger from racing threads; and a process killed
// while it holds the mutex does not stop the others.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "host_thread.h"
#include "log/c_lock.h"
#include "log/c_logger.h"
#include "log_lines.h"
#include "log_test_support.h"

namespace qrv {
namespace {

// Enough copies of small files to keep every entry of a test: rotation then loses nothing.
constexpr int kKeptFiles = 99;
// Kept this small so that the 600 or 1200 entries of the larger tests cross the limit many times.
constexpr int kFileSizeThousands = 1;

// Must match the text that LogParameter(tag, n) leaves in a line after its prefix:
// EntryOf("Thread3", 17) is "Thread3 : 17".
std::string EntryOf(const std::string& tag, int n) {
    return tag + " : " + std::to_string(n);
}

// Checks every log file of the directory and returns how often each entry text occurs.
std::map<std::string, int> CountEntries(const test::LogDirectory& directory) {
    // Counts rather than a set: a lost entry is missing from the map and one written twice has the
    // value 2, so a single comparison with EachEntryOnce finds both.
    std::map<std::string, int> counts;
    for (const std::filesystem::path& file : test::LogFiles(directory.Path())) {
        const test::LogEntries entries = test::SplitEntries(test::ReadWholeFile(file));
        EXPECT_EQ(entries.malformed, 0u) << file;
        EXPECT_FALSE(entries.unterminated) << file;
        for (const std::string& line : entries.lines) {
            ++counts[std::string(test::EntryText(line))];
        }
    }
    return counts;
}

// Each entry "<tag> : <n>" of the tags, n = 0 .. count - 1, once.
std::map<std::string, int> EachEntryOnce(const std::vector<std::string>& tags, int count) {
    std::map<std::string, int> expected;
    for (const std::string& tag : tags) {
        for (int n = 0; n < count; ++n) {
            expected[EntryOf(tag, n)] = 1;
        }
    }
    return expected;
}

// Tags("Thread", 8) gives Thread0 to Thread7. The tags must differ, since equal ones would fall
// together in the expected map.
std::vector<std::string> Tags(const std::string& prefix, int count) {
    std::vector<std::string> tags;
    for (int i = 0; i < count; ++i) {
        tags.push_back(prefix + std::to_string(i));
    }
    return tags;
}

TEST(ConcurrentWriters, EightThreadsSplitAndLoseNoLine) {
    constexpr int kEntries = 150;
    test::LogDirectory directory;
    directory.WriteIni("TRACE", kKeptFiles, kFileSizeThousands);
    const std::unique_ptr<C_Logger> logger = directory.MakeLogger();
    const std::vector<std::string> tags = Tags("Thread", 8);
    std::atomic<bool> go{false};
    std::vector<test::HostThread> threads;
    for (const std::string& tag : tags) {
        // The tag is copied into the thread; the logger and the flag are used by reference, so
        // both must live until the threads are joined.
        threads.emplace_back([&, tag] {
            // Holds each thread until all are made. Otherwise the first could finish its 150
            // entries before the last one starts, and the writers would hardly overlap.
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int n = 0; n < kEntries; ++n) {
                logger->LogParameter(tag.c_str(), std::to_string(n).c_str());
            }
        });
    }
    go = true;
    for (test::HostThread& thread : threads) {
        thread.Join();
    }
    // Without a rotation the count below would say nothing about lines written while files are
    // being moved on.
    EXPECT_GT(test::LogFiles(directory.Path()).size(), 1u) << "the entries should have been rotated";
    EXPECT_EQ(CountEntries(directory), EachEntryOnce(tags, kEntries));
}

TEST(ConcurrentWriters, ThreadsRacingForFirstUseGetOneLoggerAndOneLock) {
    constexpr int kThreads = 8;
    for (int round = 0; round < 20; ++round) {
        // Each round begins without a logger and without a lock, so that the threads race to make
        // them and do not just find those of the round before.
        C_Logger::DeleteInstance();
        C_Lock::DeleteInstance();
        std::atomic<bool> go{false};
        // Sized in advance, with one slot for each thread: the threads write to different elements
        // and need no lock for it.
        std::vector<C_Logger*> loggers(kThreads);
        std::vector<C_Lock*> locks(kThreads);
        std::vector<test::HostThread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                while (!go.load()) {
                    std::this_thread::yield();
                }
                loggers[t] = C_Logger::GetInstance();
                locks[t] = C_Lock::GetInstance();
            });
        }
        go = true;
        for (test::HostThread& thread : threads) {
            thread.Join();
        }
        // The set folds equal pointers into one. A second instance handed to any of the eight
        // threads would leave two elements and fail the comparison.
        EXPECT_EQ(std::set<C_Logger*>(loggers.begin(), loggers.end()),
                  std::set<C_Logger*>{C_Logger::PeekInstance()});
        EXPECT_EQ(std::set<C_Lock*>(locks.begin(), locks.end()), std::set<C_Lock*>{C_Lock::PeekInstance()});
    }
    C_Logger::DeleteInstance();
    // Only the logger was deleted just before, so this expects its deletion to take the lock
    // along.
    EXPECT_EQ(C_Lock::PeekInstance(), nullptr);
}

std::unique_ptr<test::ChildProcess> StartWriter(const test::LogDirectory& directory, const std::string& tag,
                                                int count) {
    auto child = std::make_unique<test::ChildProcess>(
        test::SiblingProgram("log_writer_child"),
        std::vector<std::string>{"write", directory.WithSeparator(), tag, std::to_string(count)});
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(child->Started());
    return child;
}

void RunWriters(const test::LogDirectory& directory, const std::vector<std::string>& tags, int count) {
    std::vector<std::unique_ptr<test::ChildProcess>> children;
    for (const std::string& tag : tags) {
        children.push_back(StartWriter(directory, tag, count));
    }
    // The processes' counterpart of the threads' flag: the file appears only after every child was
    // started.
    directory.Write("go", "");
    for (const auto& child : children) {
        EXPECT_EQ(child->Wait(), 0);
    }
}

TEST(ConcurrentWriters, FourProcessesSplitAndLoseNoLine) {
    constexpr int kEntries = 150;
    test::LogDirectory directory;
    directory.WriteIni("TRACE", kKeptFiles, kFileSizeThousands);
    const std::vector<std::string> tags = Tags("Process", 4);
    RunWriters(directory, tags, kEntries);
    EXPECT_GT(test::LogFiles(directory.Path()).size(), 1u) << "the entries should have been rotated";
    EXPECT_EQ(CountEntries(directory), EachEntryOnce(tags, kEntries));
}

// Waits (without a time limit of its own) until the file exists or the child has gone.
bool WaitForFile(const std::filesystem::path& file) {
    // The wait is bounded: 120000 pauses of at least 1 ms each, so the result is false after two
    // minutes or somewhat more without the file.
    for (int polls = 0; polls < 120000; ++polls) {
        if (std::filesystem::exists(file)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(ConcurrentWriters, AProcessKilledWhileHoldingTheMutexDoesNotStopTheOthers) {
    constexpr int kEntries = 20;
    test::LogDirectory directory;
    directory.WriteIni("TRACE", kKeptFiles, kFileSizeThousands);
    test::ChildProcess holder(test::SiblingProgram("log_writer_child"), {"hold", directory.WithSeparator()});
    ASSERT_TRUE(holder.Started());
    // The kill must come after the child has reported through this file that it is holding; an
    // earlier one would leave no abandoned mutex to test.
    ASSERT_TRUE(WaitForFile(directory.Path() / "holding"));
    holder.Kill();

    // This process writes first and alone, so it is the one that has to get past the mutex of the
    // killed holder before the two children start.
    directory.MakeLogger()->LogParameter("Parent", "0");
    const std::vector<std::string> tags = Tags("Process", 2);
    RunWriters(directory, tags, kEntries);
    std::map<std::string, int> expected = EachEntryOnce(tags, kEntries);
    // 2 x 20 entries of the children and this one of the parent: 41 in all.
    expected[EntryOf("Parent", 0)] = 1;
    EXPECT_EQ(CountEntries(directory), expected);
}

}  // namespace
}  // namespace qrv
