// Each test export as a host calls it, at level 0 (nothing written; the log file absent or
// present) and at level 4 (seven entries written), from a copy of the library loaded from a
// temporary directory with its own ini file.
#include <benchmark/benchmark.h>

#include "bench_environment.h"
#include "benchmarks.h"

namespace qrv::bench {

namespace {

void ExportCalls(benchmark::State& state, const test::SampleCall* call, const char* logLevel,
                 LogFile logFile) {
    const InstalledLibrary library(logLevel, logFile);
    if (!library.Loaded()) {
        state.SkipWithError(library.Error().c_str());
        return;
    }
    for (auto _ : state) {
        if (Call(library.Exports(), *call) != call->code) {
            state.SkipWithError("the export gave another code");
            break;
        }
    }
}

}  // namespace

void RegisterExportBenchmarks() {
    for (const test::SampleCall& call : test::SampleCalls()) {
        for (const LogFile logFile : {LogFile::Absent, LogFile::Present}) {
            Configure(benchmark::RegisterBenchmark(ExportName(call.exportName, 0, logFile).c_str(),
                                                   ExportCalls, &call, "UNDEFINED", logFile));
        }
        Configure(benchmark::RegisterBenchmark(ExportName(call.exportName, 4, LogFile::Absent).c_str(),
                                               ExportCalls, &call, "INFO", LogFile::Absent));
    }
}

}  // namespace qrv::bench
