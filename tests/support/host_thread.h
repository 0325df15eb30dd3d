// Threads as a host starts them, on both builds (the Windows build's C++ runtime has no
// std::thread): any body, and a stack of the size the host asks for.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace qrv::test {

class HostThread {
  public:
    // Starts body on a new thread with a stack of stackBytes (0: the platform's default size);
    // Started() tells whether that worked.
    explicit HostThread(std::function<void()> body, std::size_t stackBytes = 0);
    // Waits for the thread, unless it was joined.
    ~HostThread();
    HostThread(HostThread&&) noexcept;
    HostThread& operator=(HostThread&&) = delete;
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    bool Started() const;
    // Waits for the end of the thread.
    void Join();

    // After Join: the most stack that the body used, in bytes, measured where the platform gives
    // the thread more stack than asked for (Wine reserves at least 1 MiB, whatever the size
    // asked); 0 where the thread has exactly the stack asked for, so that going beyond it ends the
    // process.
    std::size_t MeasuredStackUse() const;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace qrv::test
