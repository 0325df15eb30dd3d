/*
 * Supplies page-level memory through VirtualAlloc, with pages that can be made to fault on access.
 */
#include <windows.h>

#include "guarded_buffer.h"

namespace qrv::test::pages {

std::size_t Size() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwPageSize;
}

void* Map(std::size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void MakeInaccessible(void* page, std::size_t bytes) {
    // VirtualProtect fails without a place to store the old protection.
    DWORD previous = 0;
    VirtualProtect(page, bytes, PAGE_NOACCESS, &previous);
}

void Unmap(void* mapping, std::size_t /*bytes*/) {
    // MEM_RELEASE frees the whole reservation and requires a size of 0.
    VirtualFree(mapping, 0, MEM_RELEASE);
}

}  // namespace qrv::test::pages
