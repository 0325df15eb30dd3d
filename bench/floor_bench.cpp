// The floor of one export call: what the log's rules make it do on disk, done with the same calls
// of the platform seam that the log makes, and nothing else. At level 0 the seven rotation checks
// of a call, each with the named mutex taken and released around it (the log file opened for
// reading, measured and closed). At level 4 each check is followed by the append of a line as
// long as the real entry (opened for appending, one write, closed).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_environment.h"
#include "benchmarks.h"
#include "log/log_names.h"
#include "platform/platform.h"

namespace qrv::bench {

namespace {

constexpr int kEntriesPerCall = 7;

// The log's mutex and a log file in a directory of its own.
class FloorFiles {
  public:
    explicit FloorFiles(LogFile logFile)
        : logPath_((directory_ / "log.txt").string()), mutex_(platform::CreateNamedMutex(kLogMutexName)) {
        if (logFile == LogFile::Present) {
            WritePresentLogFile(logPath_);
        }
    }
    ~FloorFiles() { platform::CloseNamedMutex(mutex_); }
    FloorFiles(const FloorFiles&) = delete;
    FloorFiles& operator=(const FloorFiles&) = delete;

    // One logging operation: the mutex around the rotation check and, when line is given, the
    // append of the entry.
    void Entry(const std::string* line) const {
        platform::WaitNamedMutex(mutex_);
        benchmark::DoNotOptimize(platform::MeasureRegularFile(logPath_));
        if (line != nullptr) {
            platform::AppendToFile(logPath_, *line);
        }
        platform::ReleaseNamedMutex(mutex_);
    }

  private:
    test::TempDirectory directory_;
    std::string logPath_;
    platform::MutexHandle mutex_;
};

void RotationChecksOfOneCall(benchmark::State& state, LogFile logFile) {
    const FloorFiles files(logFile);
    for (auto _ : state) {
        for (int entry = 0; entry < kEntriesPerCall; ++entry) {
            files.Entry(nullptr);
        }
    }
}

void EntriesOfOneCall(benchmark::State& state, const test::SampleCall* call) {
    const FloorFiles files(LogFile::Present);
    std::vector<std::string> lines;
    for (const std::string& text : test::TraceOfValidCall(*call)) {
        lines.push_back(InfoLine(text));
    }
    for (auto _ : state) {
        for (const std::string& line : lines) {
            files.Entry(&line);
        }
    }
}

}  // namespace

void RegisterFloorBenchmarks() {
    Configure(benchmark::RegisterBenchmark(FloorName(0, LogFile::Absent).c_str(), RotationChecksOfOneCall,
                                           LogFile::Absent));
    Configure(benchmark::RegisterBenchmark(FloorName(0, LogFile::Present).c_str(), RotationChecksOfOneCall,
                                           LogFile::Present));
    for (const test::SampleCall& call : test::SampleCalls()) {
        Configure(benchmark::RegisterBenchmark(FloorName(4, LogFile::Present, call.exportName).c_str(),
                                               EntriesOfOneCall, &call));
    }
}

}  // namespace qrv::bench
