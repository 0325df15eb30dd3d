// <windows.h> first: the other system headers build on it.
#include <windows.h>

#include <malloc.h>
#include <psapi.h>
#include <winternl.h>

#include <vector>

#include "process_resources.h"

namespace qrv::test {

namespace {

// Counts by taking indices until TlsAlloc has none left, then frees each one. They must all stay
// taken until the loop ends: an index freed at once could be handed out again, and the loop would
// not finish. Until they are freed, a TlsAlloc elsewhere in the process fails.
long FreeTlsIndices() {
    std::vector<DWORD> indices;
    for (DWORD index = TlsAlloc(); index != TLS_OUT_OF_INDEXES; index = TlsAlloc()) {
        indices.push_back(index);
    }
    for (const DWORD index : indices) {
        TlsFree(index);
    }
    return static_cast<long>(indices.size());
}

// Wine answers 0 to GetProcessHandleCount; its list of the system's handles is complete, though.
long HandlesInSystemList() {
    std::vector<unsigned char> buffer(1 << 20);
    ULONG needed = 0;
    constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
    NTSTATUS status = 0;
    // The list covers the whole system and can grow between calls, so the buffer doubles from 1
    // MiB (then 2, 4 and so on) for as long as the system calls it too short.
    while ((status = NtQuerySystemInformation(SystemHandleInformation, buffer.data(),
                                              static_cast<ULONG>(buffer.size()), &needed)) ==
           kInfoLengthMismatch) {
        buffer.resize(buffer.size() * 2);
    }
    if (status != 0) {
        return -1;
    }
    const auto* list = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(buffer.data());
    const DWORD self = GetCurrentProcessId();
    long count = 0;
    for (ULONG i = 0; i < list->Count; ++i) {
        // Entries of other processes are in the list too; the owner's process id picks out this
        // one's.
        count += list->Handle[i].OwnerPid == self ? 1 : 0;
    }
    return count;
}

long OpenHandles() {
    DWORD count = 0;
    // A count of 0 is taken as no answer, just like a failed call, and leads to the system's list.
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count != 0) {
        return static_cast<long>(count);
    }
    return HandlesInSystemList();
}

// The bytes of the busy blocks of a heap.
std::int64_t BusyBytes(HANDLE heap) {
    // The lock keeps other threads from changing the heap during the walk; a heap that is missing
    // or cannot be locked gives -1.
    if (heap == nullptr || !HeapLock(heap)) {
        return -1;
    }
    std::int64_t busy = 0;
    // HeapWalk starts at the first block only when the entry's data pointer is null, hence the
    // zeroed entry.
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry)) {
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
            busy += entry.cbData;
        }
    }
    HeapUnlock(heap);
    return busy;
}

// The C runtime's heap, which malloc and new use.
std::int64_t HeapBytesInUse() {
    return BusyBytes(reinterpret_cast<HANDLE>(_get_heap_handle()));
}

std::int64_t CommittedBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)
               ? static_cast<std::int64_t>(counters.PagefileUsage)
               : -1;
}

}  // namespace

ProcessResources MeasureProcessResources() {
    ProcessResources resources;
    // The vectors that the TLS and handle counts use are gone again before the heaps are walked
    // below, so they do not add to the bytes measured.
    resources.freeTlsSlots = FreeTlsIndices();
    resources.handles = OpenHandles();
    resources.heapBytes = HeapBytesInUse();
    resources.systemHeapBytes = BusyBytes(GetProcessHeap());
    resources.committedBytes = CommittedBytes();
    return resources;
}

// GetModuleHandleA does not raise the module's reference count, so asking does not itself keep the
// library loaded.
bool LibraryIsLoaded(const std::string& path) {
    return GetModuleHandleA(path.c_str()) != nullptr;
}

}  // namespace qrv::test
