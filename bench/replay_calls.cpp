// The calls behind the replay ratio of scripts/bench: a fixed mix of calls of every test, with
// their example frames (most with a verdict, some refused, some of an unsupported configuration),
// made through a copy of the library either to write a field log or to time the calls alone.
//   qrv_replay_calls make-log LIBRARY COUNT   makes the calls (the library's ini sets its log)
//   qrv_replay_calls time LIBRARY COUNT       makes the same calls and prints their seconds
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qrv_replay_calls make-log|time LIBRARY COUNT\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int count = std::atoi(argv[3]);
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
    int reserved = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Call& call : calls) {
        library.exports().tests[call.test](call.frame.data(), call.size, &reserved, "01", call.vehicle,
                                           "KR5M");
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (mode == "time") {
        std::printf("%.6f\n", elapsed.count());
    }
    return 0;
}
