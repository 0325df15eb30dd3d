// What a process holds of the system's limited resources, measured so that a test can show that
// loading and unloading a library costs none of them for good.
#pragma once

#include <cstdint>
#include <string>

namespace qrv::test {

struct ProcessResources {
    // Thread-local storage slots that the process can still take: TLS indices (Windows),
    // pthread keys (POSIX). A library that takes one at each load and never gives it back ends the
    // process after some thousand loads.
    long freeTlsSlots = 0;
    // Open handles (Windows) or file descriptors (POSIX).
    long handles = 0;
    // Bytes in use on the C runtime's heap: what malloc and new hold.
    std::int64_t heapBytes = 0;
    // Bytes in use on the system's own heap of the process (Windows: the process heap, where the
    // system's libraries keep what they make); -1 where there is none apart from the C runtime's.
    std::int64_t systemHeapBytes = 0;
    // Memory committed to the process (Windows) or mapped into it (POSIX), in bytes: the
    // system's own heaps and everything else; -1 where it is not measured (under a sanitizer).
    std::int64_t committedBytes = 0;
};

ProcessResources MeasureProcessResources();

// Whether the library file at path is loaded in this process (after an unload: whether the
// system really unloaded it).
bool LibraryIsLoaded(const std::string& path);

}  // namespace qrv::test
