// The engine alone: a test object made and run by RunTest on a sample frame, without logging, with
// the heap allocations of one call counted.
#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "bench_environment.h"
#include "benchmarks.h"
#include "engine_tests/engine_tests.h"

namespace qrv::bench {

namespace {

template <typename Test>
void EngineCalls(benchmark::State& state, const test::SampleCall* call) {
    static int reserved = 0;
    // The counter covers the whole process, so only the difference across the loop belongs to this
    // benchmark.
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        // Made anew in each iteration, so the time and allocations of construction count as part
        // of the call.
        Test test(SilentEngineLog());
        const ResultCode code =
            test.RunTest(call->frame.data(), static_cast<std::int32_t>(call->frame.size()), &reserved,
                         test::kSampleCalibration, test::kSampleVehicle, test::kSampleEcu);
        // A wrong code marks the run as failed, which keeps its time out of the ratio table.
        if (code != call->code) {
            state.SkipWithError("the test gave another code");
            break;
        }
    }
    // For example, 3000 allocations in 1000 iterations give 3.0. The guard avoids dividing by zero
    // when no iteration ran.
    const double calls = static_cast<double>(state.iterations());
    state.counters[kAllocationsCounter] =
        calls > 0 ? static_cast<double>(AllocationCount() - allocationsBefore) / calls : 0.0;
}

// One benchmark per test of the engine's list, named by its class, on its sample call.
template <typename... Tests>
struct EngineBenchmarks {
    static void Register() {
        std::size_t index = 0;
        (Configure(
             benchmark::RegisterBenchmark(EngineName(std::string(Tests::kDescription.className)).c_str(),
                                          EngineCalls<Tests>, &test::SampleCalls().at(index++))),
         ...);
    }
};

}  // namespace

void RegisterEngineBenchmarks() {
    EngineTests::Apply<EngineBenchmarks>::Register();
}

}  // namespace qrv::bench
