// Throughput of several host threads calling the three exports in turn at level 4, all of them
// on one loaded copy of the library and so on one log file and one named mutex.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_environment.h"
#include "benchmarks.h"

namespace qrv::bench {

namespace {

// Made before the threads of a run start and removed after they end.
std::unique_ptr<InstalledLibrary> g_library;

void InstallLibrary(const benchmark::State&) {
    g_library = std::make_unique<InstalledLibrary>("INFO", LogFile::Absent);
}

void RemoveLibrary(const benchmark::State&) {
    g_library.reset();
}

void ThreadCalls(benchmark::State& state) {
    if (!g_library->Loaded()) {
        state.SkipWithError(g_library->Error().c_str());
        return;
    }
    const auto& calls = test::SampleCalls();
    std::size_t next = static_cast<std::size_t>(state.thread_index());
    for (auto _ : state) {
        const test::SampleCall& call = calls[next++ % calls.size()];
        if (Call(g_library->Exports(), call) != call.code) {
            state.SkipWithError("an export gave another code");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

void RegisterThreadBenchmarks() {
    Configure(benchmark::RegisterBenchmark(kThreadsName, ThreadCalls))
        ->Setup(InstallLibrary)
        ->Teardown(RemoveLibrary)
        ->ThreadRange(1, 8);
}

}  // namespace qrv::bench
