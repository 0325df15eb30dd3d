// Helper process of the lifecycle tests: a host that ends while other threads of it are inside
// the library. It ends with exit(), as a host's main does when it returns, without waiting for
// those threads.
//   qrv_lifecycle_host wait-for-mutex LIBRARY
//       one thread holds the log's named mutex (through the platform seam, as another user of
//       the mutex would), another calls the library and waits for that mutex inside its call;
//       then the process ends.
//   qrv_lifecycle_host end-while-calling LIBRARY THREADS WHEN [END_MARK]
//       THREADS threads call every export without pause; after WHEN (a number of milliseconds,
//       or "after-a-round": once every thread has made each call once) the process ends, with
//       the threads in the middle of their calls (log entries, rotations, first use).
//       Windows: with END_MARK, the test's event of that name is set once the library's unload
//       step at the process end has returned (qrv_end_mark.dll, loaded before the library).
// Exit status 0 when every call that returned gave its normal result, 1 when one did not, 2
// when the library could not be used.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host_platform/host_platform.h"
#include "host_thread.h"
#include "library_copy.h"
#include "platform/platform.h"
#include "sample_calls.h"
#include "test_paths.h"

namespace {

using qrv::test::HostThread;
using qrv::test::SampleCall;

std::atomic<bool> g_callFailed{false};
std::atomic<int> g_roundsMade{0};

// What the threads use lives until the very end: nothing of it has a destructor that exit()
// would run while they still call (and a leak checker finds it all reachable).
struct Caller {
    const qrv::test::Exports* exports;
    std::vector<SampleCall> calls;
};
constexpr int kMostThreads = 16;
Caller* g_caller = nullptr;
HostThread* g_threads[kMostThreads + 1] = {};
int g_threadCount = 0;

void Start(std::function<void()> body) {
    if (g_threadCount < kMostThreads + 1) {
        g_threads[g_threadCount++] = new HostThread(std::move(body));
    }
}

// Ends the process as returning from main would, while the threads still run: they are never
// joined.
[[noreturn]] void EndProcess() {
    std::exit(g_callFailed.load() ? 1 : 0);
}

[[noreturn]] void CallForEver() {
    int reserved = 0;
    char version[16];
    for (;;) {
        for (const SampleCall& call : g_caller->calls) {
            g_callFailed =
                g_callFailed.load() || call.FunctionIn(*g_caller->exports)(
                                           call.frame.data(), static_cast<std::int32_t>(call.frame.size()),
                                           &reserved, qrv::test::kSampleCalibration,
                                           qrv::test::kSampleVehicle, qrv::test::kSampleEcu) != call.code;
        }
        g_callFailed = g_callFailed.load() || g_caller->exports->version(version, sizeof version) != 1;
        ++g_roundsMade;
    }
}

int WaitForMutex() {
    static std::atomic<bool> holding{false};
    Start([] {
        const qrv::platform::MutexHandle mutex = qrv::platform::CreateNamedMutex(L"ConcurrentAccessMutex");
        qrv::platform::WaitNamedMutex(mutex);
        holding = true;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    while (!holding) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Start(CallForEver);
    // Long enough for the caller to be waiting inside its first log entry.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EndProcess();
}

int EndWhileCalling(int threads, const char* when) {
    for (int t = 0; t < threads && t < kMostThreads; ++t) {
        Start(CallForEver);
    }
    if (std::strcmp(when, "after-a-round") == 0) {
        // However slowly the threads start, the calls have then run in full.
        while (g_roundsMade.load() < threads) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(when)));
    }
    EndProcess();
}

}  // namespace

// Loads the library that marks the end of the product's unload step, before the product's
// library, so that the system unloads it after that one. True when the mark's event is open.
bool LoadEndMark(const char* eventName) {
    using OpenEndMark = int (*)(const char*);
    const qrv::platform::LibraryHandle marker =
        qrv::platform::LoadDynamicLibrary(qrv::test::ExecutableDirectory() + "qrv_end_mark.dll");
    const auto open = reinterpret_cast<OpenEndMark>(qrv::platform::FindExport(marker, "OpenEndMark"));
    return open != nullptr && open(eventName) != 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr
            << "usage: qrv_lifecycle_host wait-for-mutex LIBRARY | end-while-calling LIBRARY THREADS WHEN"
               " [END_MARK]\n";
        return 2;
    }
    const bool marked = std::strcmp(argv[1], "end-while-calling") == 0 && argc == 6;
    if (marked && !LoadEndMark(argv[5])) {
        std::cerr << "the end mark cannot be set up\n";
        return 2;
    }
    // Never unloaded: the process ends with the library loaded, as a host does that keeps it.
    static const qrv::test::LoadedLibrary* library = new qrv::test::LoadedLibrary(argv[2]);
    if (!library->Complete()) {
        std::cerr << library->error() << "\n";
        return 2;
    }
    g_caller = new Caller{&library->exports(), qrv::test::SampleCalls()};
    if (std::strcmp(argv[1], "wait-for-mutex") == 0 && argc == 3) {
        return WaitForMutex();
    }
    if (std::strcmp(argv[1], "end-while-calling") == 0 && (argc == 5 || marked)) {
        return EndWhileCalling(std::atoi(argv[3]), argv[4]);
    }
    std::cerr << "unknown mode " << argv[1] << "\n";
    return 2;
}
