/*
 * Keeps the simulated disk room in one atomic counter, which writes take from and give back to
 * without a lock, so two threads cannot take the same bytes. A negative counter means no limit:
 * takes then grant everything and give-backs change nothing. Partial and whole takes share one
 * compare-and-exchange loop.
 */
#include "free_space_limit.h"

#include <atomic>

#include "platform_test_hooks.h"

namespace qrv::test {

namespace {

constexpr std::int64_t kNoLimit = -1;

std::atomic<std::int64_t> g_freeSpace{kNoLimit};

// Takes up to wanted bytes of the limit and returns how many were taken.
std::uint64_t Take(std::uint64_t wanted, bool wholeOnly) {
    std::int64_t left = g_freeSpace.load();
    for (;;) {
        if (left < 0) {
            return wanted;
        }
        const auto room = static_cast<std::uint64_t>(left);
        if (wholeOnly && room < wanted) {
            return 0;
        }
        const std::uint64_t taken = room < wanted ? room : wanted;
        // A failed exchange reloads left, so the next round recomputes room and taken. With 10
        // left and 25 wanted, a partial take stores 0 and returns 10.
        if (g_freeSpace.compare_exchange_weak(left, static_cast<std::int64_t>(room - taken))) {
            return taken;
        }
    }
}

}  // namespace

void SetFreeSpaceForTesting(std::int64_t bytes) {
    g_freeSpace.store(bytes < 0 ? kNoLimit : bytes);
}

std::size_t TakeFreeSpace(std::size_t wanted) {
    return static_cast<std::size_t>(Take(wanted, false));
}

bool TakeFreeSpaceForWhole(std::uint64_t bytes) {
    return bytes == 0 || Take(bytes, true) == bytes;
}

std::optional<std::uint64_t> FreeSpaceLeft() {
    const std::int64_t left = g_freeSpace.load();
    return left < 0 ? std::nullopt : std::optional<std::uint64_t>(static_cast<std::uint64_t>(left));
}

void GiveBackFreeSpace(std::uint64_t bytes) {
    std::int64_t left = g_freeSpace.load();
    while (left >= 0 && !g_freeSpace.compare_exchange_weak(left, left + static_cast<std::int64_t>(bytes))) {
    }
}

}  // namespace qrv::test
