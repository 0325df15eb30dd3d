// One process of the stress test: loads the library from the path given, then several threads
// call all four exports for a number of rounds. Exit status 0 when every call gave its known
// result, 1 when one did not, 2 when the library could not be used.
//   qrv_stress_worker LIBRARY THREADS ROUNDS
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "host_thread.h"
#include "library_copy.h"
#include "sample_calls.h"

namespace {

using qrv::test::Exports;
using qrv::test::SampleCall;

// One round: every test export once with its sample frame, then the version.
bool CallEveryExport(const Exports& exports) {
    bool ok = true;
    int reserved = 0;
    for (const SampleCall& call : qrv::test::SampleCalls()) {
        const std::uint8_t code = call.FunctionIn(exports)(
            call.frame.data(), static_cast<std::int32_t>(call.frame.size()), &reserved,
            qrv::test::kSampleCalibration, qrv::test::kSampleVehicle, qrv::test::kSampleEcu);
        ok = ok && code == call.code;
    }
    char version[32] = {};
    return ok && exports.version(version, sizeof version) == 1 && version[0] == 'v';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: qrv_stress_worker LIBRARY THREADS ROUNDS\n";
        return 2;
    }
    const qrv::test::LoadedLibrary library(argv[1]);
    if (!library.Complete()) {
        std::cerr << library.error() << "\n";
        return 2;
    }
    const int threads = std::atoi(argv[2]);
    const int rounds = std::atoi(argv[3]);

    std::atomic<bool> allOk{true};
    std::vector<qrv::test::HostThread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int round = 0; round < rounds; ++round) {
                if (!CallEveryExport(library.exports())) {
                    allOk = false;
                }
            }
        });
    }
    for (qrv::test::HostThread& worker : workers) {
        worker.Join();
    }
    return allOk ? 0 : 1;
}
