// A host may load and unload the library for every session, thousands of times in one process:
// each load and unload must cost nothing that stays. 2,000 cycles, each calling every export at
// TRACE with rotation; afterwards the process has as many free thread-local storage slots, as few
// handles and as little memory as after the first cycles, and every call gave its normal result.
// The same for a library of the build's C++ runtime that throws an exception at each load, as the
// library does when memory runs out: the runtime's exception state is given back too.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <string>

#include "export_round.h"
#include "host_platform/host_platform.h"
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
// The system's own heap is counted apart from the C runtime's: a load calls no system function
// that keeps memory there (the library reads its version from its own image, not with the file
// version functions, which load the file as a library). The committed memory also holds what the
// system keeps for itself.
constexpr long kHandleAllowance = 8;
constexpr std::int64_t kHeapAllowance = 64 * 1024;
constexpr std::int64_t kCommittedAllowance = 1024 * 1024;

std::string Describe(const ProcessResources& resources) {
    return "free TLS slots " + std::to_string(resources.freeTlsSlots) + ", handles " +
           std::to_string(resources.handles) + ", heap " + std::to_string(resources.heapBytes) +
           " B, system heap " + std::to_string(resources.systemHeapBytes) + " B, committed " +
           std::to_string(resources.committedBytes) + " B";
}

// Loads the library at path, lets use call it (empty result: every call right, else what went
// wrong) and unloads it, kCycles times; then checks that nothing stayed.
void ExpectCyclesLeaveNothingBehind(const std::string& path,
                                    const std::function<std::string(platform::LibraryHandle)>& use) {
    ProcessResources settled;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (cycle == kSettlingCycles) {
            settled = MeasureProcessResources();
        }
        const platform::LibraryHandle library = platform::LoadDynamicLibrary(path);
        ASSERT_NE(library, nullptr) << "cycle " << cycle << ": " << platform::LastLoadError();
        const std::string failure = use(library);
        platform::FreeDynamicLibrary(library);
        ASSERT_EQ(failure, "") << "cycle " << cycle;
        ASSERT_FALSE(LibraryIsLoaded(path)) << "cycle " << cycle << ": the unload did not unload";
    }
    const ProcessResources end = MeasureProcessResources();
    std::cout << "after " << kSettlingCycles << " cycles: " << Describe(settled) << "\nafter " << kCycles
              << " cycles: " << Describe(end) << "\n";

    EXPECT_GE(end.freeTlsSlots, settled.freeTlsSlots) << "thread-local storage slots taken for good";
    EXPECT_LE(end.handles, settled.handles + kHandleAllowance) << "handles left open";
    EXPECT_LE(end.heapBytes, settled.heapBytes + kHeapAllowance) << "heap memory left behind";
    if (settled.systemHeapBytes >= 0) {
        EXPECT_LE(end.systemHeapBytes, settled.systemHeapBytes + kHeapAllowance)
            << "memory of the system's heap left behind";
    }
    if (settled.committedBytes >= 0) {
        EXPECT_LE(end.committedBytes, settled.committedBytes + kCommittedAllowance)
            << "memory left committed";
    }
}

template <typename Function>
Function Resolve(platform::LibraryHandle library, const char* name) {
    return reinterpret_cast<Function>(platform::FindExport(library, name));
}

std::string CallEveryExportOf(platform::LibraryHandle library) {
    Exports exports;
    exports.compression = Resolve<QrvTestFunction>(library, "fnGetCodeForQRVCompTestII");
    exports.highPressure = Resolve<QrvTestFunction>(library, "fnGetCodeForQRVHighPressureTest");
    exports.runUp = Resolve<QrvTestFunction>(library, "fnGetCodeForQRVRunUpTest");
    exports.version = Resolve<QrvVersionFunction>(library, "fnGetVersion");
    if (exports.compression == nullptr || exports.highPressure == nullptr || exports.runUp == nullptr ||
        exports.version == nullptr) {
        return "an export is missing";
    }
    return CallEveryExport(exports);
}

TEST(LoadCycles, TwoThousandLoadsAndUnloadsLeaveNothingBehind) {
    const TempDirectory directory;
    ExpectCyclesLeaveNothingBehind(InstallLibraryCopy(directory.Path(), IniText("TRACE", 3, 20)),
                                   &CallEveryExportOf);
}

TEST(LoadCycles, AnExceptionAtEachLoadLeavesNothingBehind) {
    ExpectCyclesLeaveNothingBehind(ExecutableDirectory() + QRV_THROWING_LIBRARY_FILE_NAME,
                                   [](platform::LibraryHandle library) -> std::string {
                                       const auto throwAndCatch =
                                           Resolve<int (*)()>(library, "QrvThrowAndCatch");
                                       if (throwAndCatch == nullptr) {
                                           return "the export is missing";
                                       }
                                       return throwAndCatch() == 1 ? "" : "the exception was not caught";
                                   });
}

}  // namespace
}  // namespace qrv::test
