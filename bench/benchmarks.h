// The benchmarks of the run, registered by name, and the names by which the ratio table finds
// their results.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "bench_environment.h"

namespace qrv::bench {

void RegisterFloorBenchmarks();
void RegisterExportBenchmarks();
void RegisterEngineBenchmarks();
void RegisterThreadBenchmarks();
void RegisterRotationBenchmarks();

// Wall-clock time in microseconds, the same for every benchmark of the run.
benchmark::internal::Benchmark* Configure(benchmark::internal::Benchmark* benchmark);

// The floor at level 0 (with the log file absent or present) or at level 4 for an export's entries.
std::string FloorName(int level, LogFile logFile, const std::string& exportName = "");
// An export at level 0 (log file absent or present) or at level 4.
std::string ExportName(const std::string& exportName, int level, LogFile logFile);
// An export at level 0 or 4 while every rotation of its log is blocked.
std::string BlockedRotationName(const std::string& exportName, int level);
// A test run by RunTest alone, without logging.
std::string EngineName(const std::string& testName);
// Calls of the exports at level 4 from several threads at once.
inline constexpr const char* kThreadsName = "threads/level4";
// The counter of heap allocations per call of the engine benchmarks.
inline constexpr const char* kAllocationsCounter = "allocations_per_call";

}  // namespace qrv::bench
