// The benchmark program: runs every benchmark in one process and prints the table of ratios;
// --qrv_json=PATH also writes it as JSON. Other options are Google Benchmark's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "benchmarks.h"
#include "ratio_table.h"
#include "result_collector.h"

namespace {

constexpr const char* kJsonOption = "--qrv_json=";

// Removes --qrv_json=PATH from the arguments and returns PATH, or empty.
std::string TakeJsonPath(int& argc, char** argv) {
    std::string path;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], kJsonOption, std::strlen(kJsonOption)) == 0) {
            path = argv[i] + std::strlen(kJsonOption);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string jsonPath = TakeJsonPath(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    qrv::bench::RegisterFloorBenchmarks();
    qrv::bench::RegisterExportBenchmarks();
    qrv::bench::RegisterEngineBenchmarks();
    qrv::bench::RegisterThreadBenchmarks();
    qrv::bench::RegisterRotationBenchmarks();

    qrv::bench::ResultCollector results;
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();

    const qrv::bench::RatioTable table = qrv::bench::MakeRatioTable(results, QRV_BENCH_BUILD);
    std::cout << '\n';
    qrv::bench::PrintMarkdown(table, std::cout);
    if (!jsonPath.empty()) {
        std::ofstream json(jsonPath, std::ios::binary);
        qrv::bench::WriteJson(table, json);
        if (!json) {
            std::cerr << "cannot write " << jsonPath << '\n';
            return 1;
        }
    }
    return 0;
}
