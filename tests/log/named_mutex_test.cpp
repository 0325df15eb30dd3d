// The named mutex of the platform seam, within one process: handles of the same name exclude each
// other across threads, the owner may wait again, and null handles are harmless.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "host_thread.h"
#include "platform/platform.h"

namespace qrv {
namespace {

// A name of this test's own, so that other programs using the log's mutex are not disturbed.
constexpr wchar_t kTestMutexName[] = L"QrvNamedMutexTest";

TEST(NamedMutex, HandlesOfTheSameNameExcludeEachOtherAcrossThreads) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    // Read and written in two steps: without exclusion, increments get lost. (Atomic only so that
    // the thread sanitizer, which does not see the lock file, has no access to complain about.)
    std::atomic<long> counter{0};
    std::vector<test::HostThread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&counter] {
            platform::MutexHandle mutex = platform::CreateNamedMutex(kTestMutexName);
            ASSERT_NE(mutex, nullptr);
            for (int round = 0; round < kRounds; ++round) {
                platform::WaitNamedMutex(mutex);
                const long seen = counter.load(std::memory_order_relaxed);
                std::this_thread::yield();
                counter.store(seen + 1, std::memory_order_relaxed);
                platform::ReleaseNamedMutex(mutex);
            }
            platform::CloseNamedMutex(mutex);
        });
    }
    for (test::HostThread& thread : threads) {
        thread.Join();
    }
    EXPECT_EQ(counter, kThreads * kRounds);
}

TEST(NamedMutex, TheOwnerMayWaitAgainAndReleasesOncePerWait) {
    platform::MutexHandle mutex = platform::CreateNamedMutex(kTestMutexName);
    ASSERT_NE(mutex, nullptr);
    platform::WaitNamedMutex(mutex);
    platform::WaitNamedMutex(mutex);
    platform::ReleaseNamedMutex(mutex);
    platform::ReleaseNamedMutex(mutex);
    // Another thread now gets it (it would wait for ever if a wait were left unreleased).
    test::HostThread other([] {
        platform::MutexHandle own = platform::CreateNamedMutex(kTestMutexName);
        platform::WaitNamedMutex(own);
        platform::ReleaseNamedMutex(own);
        platform::CloseNamedMutex(own);
    });
    other.Join();
    platform::CloseNamedMutex(mutex);
}

TEST(NamedMutex, NullHandlesDoNothing) {
    platform::WaitNamedMutex(nullptr);
    platform::ReleaseNamedMutex(nullptr);
    platform::CloseNamedMutex(nullptr);
}

}  // namespace
}  // namespace qrv
