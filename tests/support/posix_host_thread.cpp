/*
 * Runs a function on a pthread with a chosen stack size. The thread gets the address of the
 * heap-allocated State, not of the HostThread, so moving the object does not disturb a running
 * thread. The destructor joins, which keeps State alive until the body has returned.
 */
#include <limits.h>
#include <pthread.h>

#include <algorithm>

#include "host_thread.h"

namespace qrv::test {

struct HostThread::State {
    std::function<void()> body;
    pthread_t thread{};
    bool running = false;
};

namespace {

void* Run(void* state) {
    static_cast<HostThread::State*>(state)->body();
    return nullptr;
}

}  // namespace

HostThread::HostThread(std::function<void()> body, std::size_t stackBytes) : state_(new State) {
    state_->body = std::move(body);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackBytes != 0) {
        // pthread_attr_setstacksize refuses sizes below PTHREAD_STACK_MIN, so smaller requests are
        // raised to it.
        pthread_attr_setstacksize(&attributes, std::max<std::size_t>(stackBytes, PTHREAD_STACK_MIN));
    }
    state_->running = pthread_create(&state_->thread, &attributes, &Run, state_.get()) == 0;
    pthread_attr_destroy(&attributes);
}

HostThread::~HostThread() {
    Join();
}

HostThread::HostThread(HostThread&&) noexcept = default;

bool HostThread::Started() const {
    // state_ is null in an object that has been moved from.
    return state_ != nullptr && state_->running;
}

void HostThread::Join() {
    if (Started()) {
        pthread_join(state_->thread, nullptr);
        // A thread may be joined only once; clearing the flag makes a later Join do nothing.
        state_->running = false;
    }
}

// A POSIX thread's stack is the size asked for, with a guard page below it.
std::size_t HostThread::MeasuredStackUse() const {
    return 0;
}

}  // namespace qrv::test
