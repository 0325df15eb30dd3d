/*
 * Supplies page-level memory through mmap: whole mappings, and a way to make pages in them fault
 * on access.
 */
#include <sys/mman.h>
#include <unistd.h>

#include "guarded_buffer.h"

namespace qrv::test::pages {

std::size_t Size() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void* Map(std::size_t bytes) {
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null.
    return mapping == MAP_FAILED ? nullptr : mapping;
}

void MakeInaccessible(void* page, std::size_t bytes) {
    mprotect(page, bytes, PROT_NONE);
}

void Unmap(void* mapping, std::size_t bytes) {
    munmap(mapping, bytes);
}

}  // namespace qrv::test::pages
