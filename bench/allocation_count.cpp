// Replaces the global operator new and delete of the benchmark program: every allocation is
// counted, then served by malloc.
#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace qrv::bench {

namespace {

// Constant-initialized, so it is ready before static initializers elsewhere in the program make
// their first allocations. Relaxed order suffices because the number guards no other data.
std::atomic<std::uint64_t> g_allocations{0};

// The count rises before malloc is tried, so a failed request is counted too. Zero bytes become
// one, since malloc(0) may return null, which would be mistaken here for exhausted memory.
void* CountedAllocation(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* const memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

}  // namespace

std::uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace qrv::bench

void* operator new(std::size_t size) {
    return qrv::bench::CountedAllocation(size);
}

void* operator new[](std::size_t size) {
    return qrv::bench::CountedAllocation(size);
}

// The exception must be caught here: leaving a noexcept function, it would end the program instead
// of giving null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return qrv::bench::CountedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return qrv::bench::CountedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

// The size is ignored because free needs only the pointer.
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
