// GoogleTest's hook for a platform's own pieces, used by the Windows build (win32 thread model).
// The C++ runtime of that build has no std::mutex and no std::condition_variable, with which
// GoogleTest makes the Notification that starts the threads of its own thread tests; this one
// waits by yielding instead. Everything else of GoogleTest's threading is Win32 already.
#pragma once

#include <atomic>
#include <thread>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
  public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { notified_.store(true, std::memory_order_release); }
    void WaitForNotification() const {
        while (!notified_.load(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }

  private:
    std::atomic<bool> notified_{false};
};

}  // namespace testing::internal
