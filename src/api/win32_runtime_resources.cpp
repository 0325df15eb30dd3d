// The C++ runtime of the Windows build (GCC 12, win32 thread model, linked in statically) keeps,
// at each load of the DLL, things that no code of it ever gives back, so that every load and unload
// would cost the host process for good:
// - a semaphore, the lock of the unwinder's list of unwind tables, made when the DLL's tables
//   are registered at load (i686, whose exceptions unwind with DWARF tables);
// - a thread-local storage index and a semaphore that hold the threads' exception state, made at
//   the first exception of a load;
// - the emergency memory for exceptions thrown when the heap is exhausted.
// The runtime makes the first two through the DLL's imports of CreateSemaphoreW and TlsAlloc.
// This file is those imports for the whole DLL: each call goes on to the system, and what is
// made inside the two runtime steps above is noted, so that the unload step closes and frees
// exactly that. The runtime's own locks that it does close (its other mutexes) are never touched.
#include "api/win32_runtime_resources.h"

#include <windows.h>

#include <atomic>
#include <cstddef>

#include "platform/thread_lock.h"
#include "support/constant_initialization.h"

namespace __gnu_cxx {
// The runtime's release of its emergency exception memory (libstdc++ provides it for this).
void __freeres() noexcept;  // NOLINT(bugprone-reserved-identifier): the runtime's own name
}  // namespace __gnu_cxx

namespace qrv {

namespace {

constexpr std::size_t kMostNoted = 8;

// What the two runtime steps made during this load.
struct Noted {
    HANDLE semaphores[kMostNoted] = {};
    std::size_t semaphoreCount = 0;
    DWORD tlsIndices[kMostNoted] = {};
    std::size_t tlsIndexCount = 0;
};

QRV_CONSTINIT platform::ThreadLock g_notedLock;
QRV_CONSTINIT Noted g_noted;
// The thread inside one of the two runtime steps (0: none). Only what that thread makes there is
// noted, never what other threads make meanwhile.
QRV_CONSTINIT std::atomic<DWORD> g_notingThread{0};

bool NotingOnThisThread() {
    return g_notingThread.load(std::memory_order_acquire) == GetCurrentThreadId();
}

template <typename Function>
Function SystemFunction(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// Runs step with what this thread makes noted, unless another thread is noting already.
template <typename Step>
void Noting(Step step) {
    DWORD none = 0;
    const bool noting = g_notingThread.compare_exchange_strong(none, GetCurrentThreadId());
    step();
    if (noting) {
        g_notingThread.store(0, std::memory_order_release);
    }
}

}  // namespace

}  // namespace qrv

extern "C" {

HANDLE WINAPI QrvCreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum,
                                  LPCWSTR name) {
    using Create = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LONG, LONG, LPCWSTR);
    const HANDLE semaphore =
        qrv::SystemFunction<Create>("CreateSemaphoreW")(attributes, initial, maximum, name);
    if (semaphore != nullptr && qrv::NotingOnThisThread()) {
        const qrv::platform::ThreadLockGuard guard(qrv::g_notedLock);
        if (qrv::g_noted.semaphoreCount < qrv::kMostNoted) {
            qrv::g_noted.semaphores[qrv::g_noted.semaphoreCount++] = semaphore;
        }
    }
    return semaphore;
}

DWORD WINAPI QrvTlsAlloc() {
    using Allocate = DWORD(WINAPI*)();
    const DWORD index = qrv::SystemFunction<Allocate>("TlsAlloc")();
    if (index != TLS_OUT_OF_INDEXES && qrv::NotingOnThisThread()) {
        const qrv::platform::ThreadLockGuard guard(qrv::g_notedLock);
        if (qrv::g_noted.tlsIndexCount < qrv::kMostNoted) {
            qrv::g_noted.tlsIndices[qrv::g_noted.tlsIndexCount++] = index;
        }
    }
    return index;
}

// The DLL's import slots of the two calls: every call of them in the DLL, the runtime's included,
// comes here.
#if defined(__i386__)
#define QRV_IMPORT_SLOT(name, bytes) __asm__("__imp__" #name "@" #bytes)
#else
#define QRV_IMPORT_SLOT(name, bytes) __asm__("__imp_" #name)
#endif
// Filled when the DLL is compiled: the runtime calls through them before any initialiser runs.
extern decltype(&QrvCreateSemaphoreW) const qrvCreateSemaphoreSlot QRV_IMPORT_SLOT(CreateSemaphoreW, 16);
QRV_CONSTINIT decltype(&QrvCreateSemaphoreW) const qrvCreateSemaphoreSlot = &QrvCreateSemaphoreW;
extern decltype(&QrvTlsAlloc) const qrvTlsAllocSlot QRV_IMPORT_SLOT(TlsAlloc, 0);
QRV_CONSTINIT decltype(&QrvTlsAlloc) const qrvTlsAllocSlot = &QrvTlsAlloc;

// The two runtime steps, reached through the linker's --wrap of their names (see
// src/api/CMakeLists.txt), which dictates these reserved names.
// NOLINTBEGIN(bugprone-reserved-identifier)
struct object;
void* __real___emutls_get_address(void* control);
void* __wrap___emutls_get_address(void* control) {
    void* address = nullptr;
    qrv::Noting([&] { address = __real___emutls_get_address(control); });
    return address;
}
#if defined(__i386__)
void __real___register_frame_info(const void* begin, object* registered);
void __wrap___register_frame_info(const void* begin, object* registered) {
    qrv::Noting([&] { __real___register_frame_info(begin, registered); });
}
#endif
// NOLINTEND(bugprone-reserved-identifier)

}  // extern "C"

namespace qrv {

void ReleaseRuntimeResources() noexcept {
    __gnu_cxx::__freeres();
    const platform::ThreadLockGuard guard(g_notedLock);
    // The runtime goes on locking these uncontended while it finishes the unload, which never
    // reaches the semaphores themselves.
    for (std::size_t i = 0; i < g_noted.semaphoreCount; ++i) {
        CloseHandle(g_noted.semaphores[i]);
    }
    for (std::size_t i = 0; i < g_noted.tlsIndexCount; ++i) {
        TlsFree(g_noted.tlsIndices[i]);
    }
    g_noted = Noted{};
}

}  // namespace qrv
