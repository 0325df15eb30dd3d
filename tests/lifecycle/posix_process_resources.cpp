#include <dirent.h>
#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <vector>

#include "process_resources.h"

// Under a sanitizer, malloc is the sanitizer's, which keeps its own count of the bytes in use.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QRV_SANITIZER_ALLOCATOR 1
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace qrv::test {

namespace {

long FreePthreadKeys() {
    std::vector<pthread_key_t> keys;
    pthread_key_t key{};
    while (pthread_key_create(&key, nullptr) == 0) {
        keys.push_back(key);
    }
    for (const pthread_key_t taken : keys) {
        pthread_key_delete(taken);
    }
    return static_cast<long>(keys.size());
}

long OpenDescriptors() {
    DIR* directory = opendir("/proc/self/fd");
    if (directory == nullptr) {
        return -1;
    }
    long count = 0;
    while (const dirent* entry = readdir(directory)) {
        count += entry->d_name[0] != '.' ? 1 : 0;
    }
    closedir(directory);
    return count - 1;  // the directory's own descriptor
}

std::int64_t HeapBytesInUse() {
#if defined(QRV_SANITIZER_ALLOCATOR)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

// Under a sanitizer the mappings grow with its own books (the quarantine of freed blocks, the
// shadow of each load): not measured there (-1).
std::int64_t MappedBytes() {
#if defined(QRV_SANITIZER_ALLOCATOR)
    return -1;
#else
    std::int64_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * sysconf(_SC_PAGESIZE);
#endif
}

}  // namespace

ProcessResources MeasureProcessResources() {
    ProcessResources resources;
    resources.freeTlsSlots = FreePthreadKeys();
    resources.handles = OpenDescriptors();
    resources.heapBytes = HeapBytesInUse();
    resources.systemHeapBytes = -1;  // the C library's heap is the only one
    resources.committedBytes = MappedBytes();
    return resources;
}

bool LibraryIsLoaded(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return false;
    }
    dlclose(library);
    return true;
}

}  // namespace qrv::test
