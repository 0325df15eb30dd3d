#include <process.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "host_thread.h"

namespace qrv::test {

struct HostThread::State {
    std::function<void()> body;
    std::size_t stackBytes = 0;
    HANDLE thread = nullptr;
    std::size_t measured = 0;
};

namespace {

constexpr unsigned char kPaint = 0xA5;
constexpr std::size_t kPaintFrameBytes = 1024;
// Room left below the painted part, for what the system itself puts on the stack.
constexpr std::size_t kReserveMargin = 64 * 1024;
// Left unpainted below the start of the measure: the frames of Run and Paint themselves.
constexpr std::size_t kRunFrameBytes = 1024;

// The size of this thread's stack reservation: the regions of the one allocation that holds it.
std::size_t StackReservation() {
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(&region, &region, sizeof region);
    const void* allocation = region.AllocationBase;
    std::size_t size = 0;
    const char* address = static_cast<const char*>(allocation);
    while (VirtualQuery(address, &region, sizeof region) == sizeof region &&
           region.AllocationBase == allocation) {
        size += region.RegionSize;
        address += region.RegionSize;
    }
    return size;
}

// Goes `frames` frames of kPaintFrameBytes deep, one after the other downwards, so that the
// system commits the stack page by page; returns the lowest address reached.
__attribute__((noinline)) std::uintptr_t ReachDown(std::size_t frames) {
    volatile unsigned char block[kPaintFrameBytes];
    block[0] = 0;
    block[kPaintFrameBytes - 1] = 0;
    const std::uintptr_t lowest =
        frames > 1 ? ReachDown(frames - 1) : reinterpret_cast<std::uintptr_t>(&block[0]);
    block[0] = 1;  // the frame stays in use until the deeper ones have returned
    return lowest;
}

// Paints the stack from lowest up to below the caller's frame.
void Paint(std::uintptr_t lowest, std::uintptr_t below) {
    for (std::uintptr_t address = lowest; address < below; ++address) {
        *reinterpret_cast<volatile unsigned char*>(address) = kPaint;
    }
}

// The bytes below top that something wrote since they were painted, from the lowest such byte.
std::size_t UsedBelow(std::uintptr_t top, std::uintptr_t lowestPainted) {
    std::uintptr_t address = lowestPainted;
    while (address < top && *reinterpret_cast<const volatile unsigned char*>(address) == kPaint) {
        ++address;
    }
    return top - address;
}

unsigned __stdcall Run(void* argument) {
    auto& state = *static_cast<HostThread::State*>(argument);
    const std::size_t reservation = StackReservation();
    // The platform gave more than was asked (Wine does): the body's use is measured instead.
    if (state.stackBytes != 0 && reservation > 2 * state.stackBytes + kReserveMargin) {
        volatile unsigned char top = 0;
        const std::uintptr_t topAddress = reinterpret_cast<std::uintptr_t>(&top);
        const std::uintptr_t lowest = ReachDown(2 * state.stackBytes / kPaintFrameBytes);
        Paint(lowest, topAddress - kRunFrameBytes);
        state.body();
        state.measured = UsedBelow(topAddress, lowest);
        return 0;
    }
    state.body();
    return 0;
}

}  // namespace

HostThread::HostThread(std::function<void()> body, std::size_t stackBytes) : state_(new State) {
    state_->body = std::move(body);
    state_->stackBytes = stackBytes;
    // The size is the stack's reservation, as a host asks for a small stack.
    const unsigned flags = stackBytes != 0 ? STACK_SIZE_PARAM_IS_A_RESERVATION : 0;
    state_->thread = reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, static_cast<unsigned>(stackBytes), &Run, state_.get(), flags, nullptr));
}

HostThread::~HostThread() {
    Join();
}

HostThread::HostThread(HostThread&&) noexcept = default;

bool HostThread::Started() const {
    return state_ != nullptr && state_->thread != nullptr;
}

void HostThread::Join() {
    if (Started()) {
        WaitForSingleObject(state_->thread, INFINITE);
        CloseHandle(state_->thread);
        state_->thread = nullptr;
    }
}

std::size_t HostThread::MeasuredStackUse() const {
    return state_ != nullptr ? state_->measured : 0;
}

}  // namespace qrv::test
