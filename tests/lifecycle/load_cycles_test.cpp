// A host may load and unload the library for every session, thousands of times in one process:
// each load and unload must cost nothing that stays. 2,000 cycles, each calling every export at
// TRACE with rotation; afterwards the process has as many free thread-local storage slots, as few
// handles and as little memory as after the first cycles, and every call gave its normal result.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>

#include "export_round.h"
#include "library_copy.h"
#include "process_resources.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

constexpr int kCycles = 2000;
// The first loads fill what the system and the C++ runtime keep for the process once (the
// loader's caches, the first heap blocks); the comparison starts after them.
constexpr int kSettlingCycles = 50;
// Allowances over the 1,950 compared cycles, far below one handle or one heap block per cycle.
// The committed memory also holds what the system keeps: under Wine the file version calls that
// each load makes keep some 200 bytes of the process heap each time.
constexpr long kHandleAllowance = 8;
constexpr std::int64_t kHeapAllowance = 64 * 1024;
constexpr std::int64_t kCommittedAllowance = 1024 * 1024;

std::string Describe(const ProcessResources& resources) {
    return "free TLS slots " + std::to_string(resources.freeTlsSlots) + ", handles " +
           std::to_string(resources.handles) + ", heap " + std::to_string(resources.heapBytes) +
           " B, committed " + std::to_string(resources.committedBytes) + " B";
}

TEST(LoadCycles, TwoThousandLoadsAndUnloadsLeaveNothingBehind) {
    const TempDirectory directory;
    const std::string library = InstallLibraryCopy(directory.Path(), IniText("TRACE", 3, 20));
    ProcessResources settled;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (cycle == kSettlingCycles) {
            settled = MeasureProcessResources();
        }
        {
            const LoadedLibrary loaded(library);
            ASSERT_TRUE(loaded.Complete()) << "cycle " << cycle << ": " << loaded.error();
            const std::string failure = CallEveryExport(loaded.exports());
            ASSERT_EQ(failure, "") << "cycle " << cycle;
        }
        ASSERT_FALSE(LibraryIsLoaded(library)) << "cycle " << cycle << ": the unload did not unload";
    }
    const ProcessResources end = MeasureProcessResources();
    RecordProperty("settled", Describe(settled));
    RecordProperty("end", Describe(end));
    std::cout << "after " << kSettlingCycles << " cycles: " << Describe(settled) << "\nafter " << kCycles
              << " cycles: " << Describe(end) << "\n";

    EXPECT_GE(end.freeTlsSlots, settled.freeTlsSlots) << "thread-local storage slots taken for good";
    EXPECT_LE(end.handles, settled.handles + kHandleAllowance) << "handles left open";
    EXPECT_LE(end.heapBytes, settled.heapBytes + kHeapAllowance) << "heap memory left behind";
    EXPECT_LE(end.committedBytes, settled.committedBytes + kCommittedAllowance) << "memory left committed";
}

}  // namespace
}  // namespace qrv::test
