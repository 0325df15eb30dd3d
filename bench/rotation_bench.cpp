// An export at level 0 and at level 4 while the rotation of the log cannot go through: log.txt is
// due for rotation at every logging operation of the call, and a directory takes the place of
// log3.txt, which no rotation may replace. Copies log2.txt and log4.txt to log6.txt hold earlier
// entries. The ratio table sets each against the same export at the same level with no rotation
// due.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench_environment.h"
#include "benchmarks.h"

namespace qrv::bench {

namespace {

constexpr int kLogFilesKept = 6;
constexpr int kSizeLimitThousands = 1;  // rotation due once log.txt holds 2000 bytes
constexpr int kBlockedCopy = 3;

void WriteEntries(const std::filesystem::path& path, std::size_t bytes) {
    std::ofstream file(path, std::ios::binary);
    for (std::size_t written = 0; written < bytes;) {
        const std::string line = InfoLine("SizeBuffer : 44");
        file << line;
        written += line.size();
    }
}

// A copy of the library whose log.txt is due for rotation that the directory at log3.txt blocks.
class BlockedRotation {
  public:
    explicit BlockedRotation(const std::string& logLevel) {
        const std::string path = test::InstallLibraryCopy(
            directory_.Path(), test::IniText(logLevel, kLogFilesKept, kSizeLimitThousands));
        WriteEntries(directory_ / "log.txt", 2500);
        for (int n = 2; n <= kLogFilesKept; ++n) {
            const std::filesystem::path copy = directory_ / ("log" + std::to_string(n) + ".txt");
            if (n == kBlockedCopy) {
                std::filesystem::create_directory(copy);
            } else {
                WriteEntries(copy, 2100);
            }
        }
        library_ = std::make_unique<test::LoadedLibrary>(path);
    }

    const test::LoadedLibrary& Library() const { return *library_; }

  private:
    test::TempDirectory directory_;
    std::unique_ptr<test::LoadedLibrary> library_;
};

void BlockedRotationCalls(benchmark::State& state, const test::SampleCall* call, const char* logLevel) {
    const BlockedRotation files(logLevel);
    if (!files.Library().Complete()) {
        state.SkipWithError(files.Library().error().c_str());
        return;
    }
    for (auto _ : state) {
        if (Call(files.Library().exports(), *call) != call->code) {
            state.SkipWithError("the export gave another code");
            break;
        }
    }
}

}  // namespace

void RegisterRotationBenchmarks() {
    const test::SampleCall& call = test::SampleCalls().front();
    for (const int level : {0, 4}) {
        Configure(benchmark::RegisterBenchmark(BlockedRotationName(call.exportName, level).c_str(),
                                               BlockedRotationCalls, &call,
                                               level == 0 ? "UNDEFINED" : "INFO"));
    }
}

}  // namespace qrv::bench
