// A child made by fork() is a process of its own for the log's named mutex: it shares no lock
// with its parent and inherits none of the locks that the parent's threads held at the fork; and
// no lock that the library takes, its own or the C library's, is held in a child because another
// thread of the parent was in the middle of an entry at the fork.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "environment.h"
#include "export_round.h"
#include "host_thread.h"
#include "library_copy.h"
#include "log_lines.h"
#include "platform/platform.h"
#include "platform/thread_lock.h"
#include "posix_forked_child.h"
#include "support/constant_initialization.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

// Runs body in a forked child, which ends with body's result as its exit status; the child runs
// nothing of the parent's clean-up.
pid_t ForkRunning(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::_Exit(body());
    }
    return pid;
}

// The exit status of the child, or -1 when it did not exit normally.
int StatusOf(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool StillRunning(pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) == 0;
}

// Whether something can be read from fd within that time.
bool ReadableWithin(int fd, int milliseconds) {
    pollfd poll_fd{fd, POLLIN, 0};
    return poll(&poll_fd, 1, milliseconds) == 1;
}

// The tests' named mutexes have a private runtime directory of their own, so that no other test
// shares their lock files.
class Fork : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
        SetEnvironmentValue("XDG_RUNTIME_DIR", runtime_.string());
    }
    void TearDown() override { SetEnvironmentValue("XDG_RUNTIME_DIR", ""); }

    TempDirectory directory_;
    const fs::path runtime_ = directory_ / "runtime";
};

TEST_F(Fork, ChildrenCallingAlongsideTheirParentKeepEveryEntry) {
    constexpr int kChildren = 3;
    constexpr int kRounds = 100;
    // Enough copies that rotation loses nothing: every entry of every call stays.
    const std::string library = InstallLibraryCopy(directory_.Path(), IniText("TRACE", 99, 10));
    const LoadedLibrary loaded(library);
    ASSERT_TRUE(loaded.Complete()) << loaded.error();
    // The first call makes the logger and opens the mutex, which the children inherit.
    ASSERT_EQ(CallEveryExport(loaded.exports()), "");

    std::vector<pid_t> children;
    for (int child = 0; child < kChildren; ++child) {
        children.push_back(ForkRunning([&loaded] {
            for (int round = 0; round < kRounds; ++round) {
                if (!CallEveryExport(loaded.exports()).empty()) {
                    return 1;
                }
            }
            return 0;
        }));
        ASSERT_GT(children.back(), 0);
    }
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_EQ(CallEveryExport(loaded.exports()), "") << "round " << round;
    }
    for (const pid_t child : children) {
        EXPECT_EQ(StatusOf(child), 0) << "a child's call gave a wrong result";
    }

    std::size_t lines = 0;
    const std::vector<fs::path> files = LogFiles(directory_.Path());
    for (const fs::path& file : files) {
        const LogEntries entries = SplitEntries(ReadWholeFile(file));
        EXPECT_EQ(entries.malformed, 0u) << file;
        EXPECT_FALSE(entries.unterminated) << file;
        lines += entries.lines.size();
    }
    EXPECT_GT(files.size(), 1u) << "the log should have been rotated";
    EXPECT_LT(files.size(), 99u) << "the oldest copies may have been dropped";
    EXPECT_EQ(lines, static_cast<std::size_t>(1 + (kChildren + 1) * kRounds) * kEntriesOfOneRound);
}

// Forks, again and again, while three threads of the parent call the library at TRACE, and each
// child makes a call of its own: no child may hang (a child that does has not ended long after
// its call would have), whatever the other threads were doing at the fork.
TEST_F(Fork, ChildrenForkedWhileThreadsCallNeverHangInTheirOwnCall) {
    constexpr int kCallingThreads = 3;
    // A fork costs a sanitizer's books many times what it costs the process: fewer there, where
    // the run looks for races rather than for the rare fork that would hang.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr int kForks = 300;
#else
    constexpr int kForks = 2000;
#endif
    constexpr std::chrono::seconds kHangBound{20};
    const std::string library = InstallLibraryCopy(directory_.Path(), IniText("TRACE", 2, 4));
    const LoadedLibrary loaded(library);
    ASSERT_TRUE(loaded.Complete()) << loaded.error();
    std::atomic<bool> stop{false};
    std::vector<HostThread> threads;
    for (int t = 0; t < kCallingThreads; ++t) {
        threads.emplace_back([&] {
            while (!stop) {
                (void)CallEveryExport(loaded.exports());
            }
        });
    }

    int hung = 0;
    int failed = 0;
    int forks = 0;
    for (; forks < kForks && hung == 0; ++forks) {
        const std::optional<int> status = RunInForkedChild(
            [&loaded] {
                char version[16] = {};
                return loaded.exports().version(version, sizeof version) == 1 ? 0 : 1;
            },
            kHangBound);
        hung += status.has_value() ? 0 : 1;
        failed += status.value_or(0) != 0 ? 1 : 0;
    }
    stop = true;
    for (HostThread& thread : threads) {
        thread.Join();
    }
    EXPECT_EQ(hung, 0) << "a child hung in its first call, at fork " << forks;
    EXPECT_EQ(failed, 0) << "a child's call failed";
}

std::wstring OwnMutexName() {
    const std::string name = std::string("QrvForkTest-") +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                             std::to_string(getpid());
    return std::wstring(name.begin(), name.end());
}

TEST_F(Fork, AChildWaitsForTheMutexThatItsParentHolds) {
    const std::wstring name = OwnMutexName();
    const platform::MutexHandle mutex = platform::CreateNamedMutex(name.c_str());
    ASSERT_NE(mutex, nullptr);
    platform::WaitNamedMutex(mutex);
    int acquired[2];
    ASSERT_EQ(pipe(acquired), 0);
    const pid_t child = ForkRunning([&] {
        close(acquired[0]);
        platform::WaitNamedMutex(mutex);
        const bool told = write(acquired[1], "a", 1) == 1;
        platform::ReleaseNamedMutex(mutex);
        return told ? 0 : 1;
    });
    ASSERT_GT(child, 0);
    close(acquired[1]);

    EXPECT_FALSE(ReadableWithin(acquired[0], 500)) << "the child got the mutex while its parent held it";
    platform::ReleaseNamedMutex(mutex);
    EXPECT_TRUE(ReadableWithin(acquired[0], 10000)) << "the child never got the mutex once it was free";
    EXPECT_EQ(StatusOf(child), 0);
    close(acquired[0]);
    platform::CloseNamedMutex(mutex);
}

TEST_F(Fork, AChildForkedWhileAnotherThreadHoldsTheMutexGetsItOnceReleased) {
    const std::wstring name = OwnMutexName();
    const platform::MutexHandle mutex = platform::CreateNamedMutex(name.c_str());
    ASSERT_NE(mutex, nullptr);
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    HostThread holder([&] {
        platform::WaitNamedMutex(mutex);
        holding = true;
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        platform::ReleaseNamedMutex(mutex);
    });
    while (!holding) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The holding thread does not exist in the child: the child must wait for the parent's
    // release of the lock file only, not for a thread lock that nobody there could free.
    const pid_t child = ForkRunning([&] {
        platform::WaitNamedMutex(mutex);
        platform::ReleaseNamedMutex(mutex);
        return 0;
    });
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(StillRunning(child)) << "the child got the mutex while a thread of its parent held it";
    release = true;
    holder.Join();
    EXPECT_EQ(StatusOf(child), 0);
    platform::CloseNamedMutex(mutex);
}

QRV_CONSTINIT platform::ThreadLock g_heldAtFork;

TEST_F(Fork, AThreadLockHeldByAnotherThreadAtTheForkIsFreeInTheChild) {
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    HostThread holder([&] {
        g_heldAtFork.Lock();
        holding = true;
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        g_heldAtFork.Unlock();
    });
    while (!holding) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const pid_t child = ForkRunning([] {
        if (!g_heldAtFork.TryLock()) {
            return 1;
        }
        g_heldAtFork.Unlock();
        return 0;
    });
    ASSERT_GT(child, 0);
    EXPECT_EQ(StatusOf(child), 0) << "the child found the lock taken by a thread it does not have";
    EXPECT_FALSE(g_heldAtFork.TryLock()) << "the parent's lock is still held by its thread";
    release = true;
    holder.Join();
}

}  // namespace
}  // namespace qrv::test
