// The floor of one export call: what the log's rules make it do on disk, done with the platform's
// own calls and nothing else. At level 0 the seven rotation checks of a call, each with the named
// mutex taken and released around it (the log file measured by open, seek to its end, tell,
// close). At level 4 each check is followed by the append of a line as long as the real entry
// (open for append, one write, close).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_environment.h"
#include "benchmarks.h"
#include "log/log_names.h"
#include "platform/platform.h"

namespace qrv::bench {

namespace {

constexpr int kEntriesPerCall = 7;

long MeasureFile(const std::string& path) {
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    return size;
}

void AppendLine(const std::string& path, const std::string& line) {
    std::FILE* const file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        return;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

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
        benchmark::DoNotOptimize(MeasureFile(logPath_));
        if (line != nullptr) {
            AppendLine(logPath_, *line);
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
