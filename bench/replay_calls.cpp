// The calls behind the replay ratio of scripts/bench: a fixed mix of calls of every test, with
// their example frames (most with a verdict, some refused, some of an unsupported configuration),
// made through a copy of the library either to write a field log or to time the calls alone.
//   qrv_replay_calls make-log LIBRARY COUNT [THREADS]   makes the calls (the library's ini sets its
//                                                       log), from THREADS host threads at once (1)
//   qrv_replay_calls time LIBRARY COUNT                 makes the same calls and prints their seconds
//   qrv_replay_calls open-at-once LOG OUT K             writes the calls of LOG again into OUT, K open
//                                                       at once: the names of K calls, then their
//                                                       frames, and so on, K by K (a hostile log)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine_tests/engine_tests.h"
#include "example_frames.h"
#include "library_copy.h"

namespace {

struct Call {
    std::size_t test;  // in the engine's list and in Exports::tests
    std::vector<std::uint8_t> frame;
    std::int32_t size;
    const char* vehicle;
};

// The example frames of every test in turn, each a little different (its last byte counts the
// calls); now and then one byte short (refused) or of a vehicle without limits.
Call CallNumber(int index, const std::vector<const qrv::test::ExampleFrame*>& examples) {
    const qrv::test::ExampleFrame& example = *examples[static_cast<std::size_t>(index) % examples.size()];
    Call call{};
    for (std::size_t i = 0; i < qrv::kEngineTestCount; ++i) {
        if (qrv::kEngineTestDescriptions[i]->commandName == example.test) {
            call.test = i;
        }
    }
    call.frame = example.bytes;
    call.frame.back() = static_cast<std::uint8_t>(call.frame.back() + index / examples.size());
    call.size = static_cast<std::int32_t>(call.frame.size()) - (index % 50 == 7 ? 1 : 0);
    call.vehicle = index % 73 == 5 ? "Q9" : "P12";
    return call;
}

// The example frames that a test accepts.
std::vector<const qrv::test::ExampleFrame*> GoodExamples() {
    std::vector<const qrv::test::ExampleFrame*> examples;
    for (const qrv::test::ExampleFrame& example : qrv::test::ExampleFrames()) {
        if (example.code >= 0) {
            examples.push_back(&example);
        }
    }
    return examples;
}

// The calls first, thread, thread + threads, ... of calls, made in turn.
void MakeCalls(const qrv::test::Exports& exports, const std::vector<Call>& calls, std::size_t first,
               std::size_t threads) {
    int reserved = 0;
    for (std::size_t i = first; i < calls.size(); i += threads) {
        const Call& call = calls[i];
        exports.tests[call.test](call.frame.data(), call.size, &reserved, "01", call.vehicle, "KR5M");
    }
}

// Whether the entry line opens a call: the name of a test export.
bool IsCallName(const std::string& line) {
    const std::size_t text = line.find(" - ", line.find(" - ") + 3);
    return text != std::string::npos && line.compare(text + 3, 9, "fnGetCode") == 0 &&
           line.find("Param Error", text) == std::string::npos;
}

// The lines of each call (and of what comes between calls), K calls dealt out position by
// position: the same lines and bytes, read as K calls open at once.
int OpenAtOnce(const char* in, const char* out, std::size_t open) {
    std::ifstream log(in, std::ios::binary);
    if (!log) {
        std::fprintf(stderr, "qrv_replay_calls: %s cannot be read\n", in);
        return 1;
    }
    std::vector<std::vector<std::string>> calls(1);
    std::string line;
    while (std::getline(log, line)) {
        if (IsCallName(line)) {
            calls.emplace_back();
        }
        calls.back().push_back(line + "\n");
    }
    std::ofstream hostile(out, std::ios::binary | std::ios::trunc);
    for (std::size_t first = 0; first < calls.size(); first += open) {
        const std::size_t last = std::min(calls.size(), first + open);
        for (std::size_t position = 0, written = 1; written > 0; ++position) {
            written = 0;
            for (std::size_t call = first; call < last; ++call) {
                if (position < calls[call].size()) {
                    hostile << calls[call][position];
                    ++written;
                }
            }
        }
    }
    return hostile ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "open-at-once") {
        return OpenAtOnce(argv[2], argv[3], static_cast<std::size_t>(std::max(1, std::atoi(argv[4]))));
    }
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "usage: qrv_replay_calls make-log|time LIBRARY COUNT [THREADS]\n"
                     "       qrv_replay_calls open-at-once LOG OUT K\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int count = std::atoi(argv[3]);
    const auto threads = static_cast<std::size_t>(argc == 5 ? std::max(1, std::atoi(argv[4])) : 1);
    std::vector<Call> calls;
    calls.reserve(static_cast<std::size_t>(count));
    const std::vector<const qrv::test::ExampleFrame*> examples = GoodExamples();
    for (int i = 0; i < count; ++i) {
        calls.push_back(CallNumber(i, examples));
    }
    qrv::test::LoadedLibrary library(argv[2]);
    if (!library.Complete()) {
        std::fprintf(stderr, "qrv_replay_calls: %s\n", library.error().c_str());
        return 1;
    }
    char version[32];
    library.exports().version(version, sizeof version);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> hosts;
    for (std::size_t thread = 1; thread < threads; ++thread) {
        hosts.emplace_back(MakeCalls, std::cref(library.exports()), std::cref(calls), thread, threads);
    }
    MakeCalls(library.exports(), calls, 0, threads);
    for (std::thread& host : hosts) {
        host.join();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (mode == "time") {
        std::printf("%.6f\n", elapsed.count());
    }
    return 0;
}
