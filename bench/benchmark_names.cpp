/*
 * Builds the name strings that serve both to register a benchmark and to look up its result, so a
 * change of format here reaches both sides at once.
 */
#include "benchmarks.h"

namespace qrv::bench {

namespace {

std::string LogFileName(LogFile logFile) {
    return logFile == LogFile::Absent ? "absent" : "present";
}

}  // namespace

benchmark::internal::Benchmark* Configure(benchmark::internal::Benchmark* benchmark) {
    return benchmark->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// Only level 0 is told apart: there exportName is ignored, while any other level gives a level4
// name and ignores logFile.
std::string FloorName(int level, LogFile logFile, const std::string& exportName) {
    return level == 0 ? "floor/level0/" + LogFileName(logFile) : "floor/level4/" + exportName;
}

std::string ExportName(const std::string& exportName, int level, LogFile logFile) {
    return level == 0 ? exportName + "/level0/" + LogFileName(logFile) : exportName + "/level4";
}

std::string BlockedRotationName(const std::string& exportName, int level) {
    return exportName + "/level" + std::to_string(level) + "/rotation-blocked";
}

std::string EngineName(const std::string& testName) {
    return "engine/" + testName;
}

}  // namespace qrv::bench
